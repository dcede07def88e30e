/*
 * Carries each preset command on from its acknowledge, which arrives with the ack state its sender
 * set. A recall and a factory default each hand over to the read chain at once. A store takes two
 * steps: the name's acknowledge sends the settings store, and the settings' acknowledge closes the
 * progress window and resumes the level poll.
 */
#include "connection/PresetStoreExchange.h"

#include "connection/ConversationHosts.h"
#include "connection/ConversationTimings.h"
#include "connection/ExchangeHost.h"
#include "connection/ReadChain.h"
#include "model/LCmd.h"

void PresetStoreExchange::OnAcknowledge(AckState state) {
    switch (state) {
    case AckState::Recall:
        m_conversation.SetAckState(AckState::Idle);
        m_chain.ReadImage();
        break;
    case AckState::StoreName:
        // The state moves to StoreSettings before the request goes, so that request's acknowledge
        // lands in the next case.
        m_conversation.SetAckState(AckState::StoreSettings);
        m_conversation.SetLinkTimeout(m_conversation.Timings().exchangeMs);
        m_conversation.Request(cmd::kStore,
                               static_cast<uint8_t>(m_conversation.Hosts().state.GetPresetNumber()), true);
        m_conversation.SetProgress(1);
        m_conversation.ArmChainWatchdog();
        break;
    case AckState::StoreSettings:
        m_conversation.SetAckState(AckState::Idle);
        m_conversation.SetProgress(m_conversation.ProgressMaximum());
        m_conversation.Request(cmd::kKeepAlive, false);
        m_conversation.CloseProgress();
        m_conversation.StartLevelPoll();
        m_conversation.StopChainWatchdog();
        break;
    case AckState::FactoryDefault:
        m_conversation.SetAckState(AckState::Idle);
        m_chain.ReadFromPresetFlags();
        break;
    default:
        m_conversation.SetAckState(AckState::Idle);
        break;
    }
}
