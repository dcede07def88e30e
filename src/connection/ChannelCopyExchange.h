#pragma once

#include "connection/Exchange.h"

class ExchangeLink;
class ReadChain;

// A channel copy or a link change that asks for the image again: its acknowledge (Reread) starts
// the read chain from the preset flags on.
class ChannelCopyExchange final : public Exchange {
public:
    ChannelCopyExchange(ExchangeLink& conversation, ReadChain& chain)
        : m_conversation(conversation), m_chain(chain) {}

    void OnAcknowledge(AckState state) override;
    ReplyVerdict OnReply(const LCmd&, ReplyAnswers) override { return ReplyVerdict::Ignored; }
    void OnStall() override {}

private:
    ExchangeLink& m_conversation;
    ReadChain& m_chain;
};
