#pragma once

#include "connection/Exchange.h"

class Conversation;
class ReadChain;

// A channel copy or a link change that asks for the image again: its acknowledge (Reread) starts
// the read chain from the preset flags on.
class ChannelCopyExchange final : public Exchange {
public:
    ChannelCopyExchange(Conversation& conversation, ReadChain& chain)
        : m_conversation(conversation), m_chain(chain) {}

    void OnAcknowledge(AckState state) override;
    ReplyVerdict OnReply(const LCmd&) override { return ReplyVerdict::Ignored; }
    void OnStall() override {}

private:
    Conversation& m_conversation;
    ReadChain& m_chain;
};
