#pragma once

#include "connection/AwaitedReply.h"
#include "connection/Exchange.h"

#include <functional>

class ExchangeHost;

// The exchange of a unit upload (UnitTransfer sends its first request): the DeviceInfo reply
// selects the first stored preset, its acknowledge (PresetUpload) asks for the preset's first
// chunk, each chunk for the next, and the last chunk selects the next stored preset, until all
// are read into the model. Only the reply to the request sent last moves it on (a chunk reply
// must carry the chunk number asked); while it runs, a chunk that breaks its layout ends the
// connection rather than leave a preset in the unit file that the processor never sent.
class UnitUpload final : public Exchange {
public:
    static constexpr int kNoPreset = 255;  // UploadPreset before a preset is chosen
    static constexpr int kUploadDone = 21; // UploadPreset once the last preset is read

    explicit UnitUpload(ExchangeHost& conversation) : m_conversation(conversation) {}

    // The preset to read first (1 to 20, or kNoPreset).
    void SetUploadPreset(int preset) { m_uploadPreset = preset; }
    // The DeviceInfo request has gone: the replies move the upload on from here.
    void Begin();
    // Runs once every stored preset is read (the unit file is saved from there).
    void SetOnFinished(std::function<void()> onFinished) { m_onFinished = std::move(onFinished); }

    int GetUploadPreset() const { return m_uploadPreset; }
    bool IsUploading() const { return m_uploading; }

    // Exchange: PresetUpload; the DeviceInfo (0x19) and preset chunk (0x28) replies.
    void OnAcknowledge(AckState state) override;
    ReplyVerdict OnReply(const LCmd& reply, ReplyAnswers answers) override;
    void OnStall() override { m_awaited.Clear(); }
    // The link is gone: the transfer ends where it stood.
    void Abandon() {
        m_uploading = false;
        m_awaited.Clear();
    }

private:
    ReplyVerdict OnDeviceInfoReply(const LCmd& reply, ReplyAnswers answers);
    ReplyVerdict OnPresetChunkReply(const LCmd& reply, ReplyAnswers answers);
    void SelectPreset(int preset);

    ExchangeHost& m_conversation;
    std::function<void()> m_onFinished;
    int m_uploadPreset = 0;
    bool m_uploading = false;
    AwaitedReply m_awaited;
};
