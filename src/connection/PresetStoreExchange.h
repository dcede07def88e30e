#pragma once

#include "connection/Exchange.h"

class ExchangeHost;
class ReadChain;

// The acknowledges of the preset commands (PresetExchange sends their first requests): a store
// takes two (the name, then the settings), a recall and a factory default one each, after which
// the read chain reads the result back.
class PresetStoreExchange final : public Exchange {
public:
    PresetStoreExchange(ExchangeHost& conversation, ReadChain& chain)
        : m_conversation(conversation), m_chain(chain) {}

    // Exchange: Recall, StoreName, StoreSettings and FactoryDefault; it takes no reply but the
    // acknowledge.
    void OnAcknowledge(AckState state) override;
    ReplyVerdict OnReply(const LCmd&, ReplyAnswers) override { return ReplyVerdict::Ignored; }
    void OnStall() override {}

private:
    ExchangeHost& m_conversation;
    ReadChain& m_chain;
};
