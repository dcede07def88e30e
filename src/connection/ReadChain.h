#pragma once

#include "connection/AwaitedReply.h"
#include "connection/Exchange.h"

class ExchangeHost;

// The read chain: once the processor is identified, its lock status, its preset flags, the
// current preset number and the 20 preset names, then the 19 chunks of its parameter image into
// the model, with the progress window; at the end the image is shown and the level poll starts.
// A recall reads the image alone; a factory default, a channel copy and a link change read again
// from the preset flags on. A locked processor holds the chain until the unlock dialog sends the
// preset-flags request itself.
//
// The chain moves on only on the reply to the request it sent last (the same code, and the name
// index or chunk number it asked for); any other reply is left to the dispatcher, which drops it.
// While the chain runs, the answer to one of its requests that breaks its layout ends the
// connection; a frame that answers no request never does. The reply the chain waits for, whole,
// moves it on also where the link judged that it answers nothing: a stray frame of the awaited
// code may have been taken for the answer before it.
class ReadChain final : public Exchange {
public:
    explicit ReadChain(ExchangeHost& conversation) : m_conversation(conversation) {}

    // From the hello reply to the end of the image read (not while the unlock dialog is awaited).
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    // The chain stops where it is and waits for no reply.
    void Stop();

    // The lock status, once the identity is accepted.
    void ReadLockStatus();
    // Someone asked for the preset flags (the unlock dialog does so itself): their reply goes on
    // with the chain.
    void AwaitPresetFlags();

    // The recalled preset's image, from chunk 0.
    void ReadImage();
    // Everything again, from the preset flags on.
    void ReadFromPresetFlags();

    // Exchange: the acknowledge in Locked; the lock status, preset flags, current preset, preset
    // name and image chunk replies.
    void OnAcknowledge(AckState state) override;
    ReplyVerdict OnReply(const LCmd& reply, ReplyAnswers answers) override;
    void OnStall() override { Stop(); }

private:
    ReplyVerdict OnLockStatusReply(const LCmd& reply);
    ReplyVerdict OnPresetFlagsReply(const LCmd& reply);
    ReplyVerdict OnPresetNumberReply(const LCmd& reply);
    ReplyVerdict OnPresetNameReply(const LCmd& reply);
    ReplyVerdict OnImageChunkReply(const LCmd& reply);
    void FinishImageRead();
    // Sends the request and waits for its reply (of `replyCode`; a numbered read's reply carries
    // the number asked, data0).
    void Ask(uint8_t requestCode, uint8_t replyCode, bool append);
    void AskNumbered(uint8_t requestCode, uint8_t data0, uint8_t replyCode, bool append);

    ExchangeHost& m_conversation;
    bool m_active = false;
    AwaitedReply m_awaited;
};
