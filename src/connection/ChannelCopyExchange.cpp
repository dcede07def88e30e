/*
 * Any acknowledge returns the state to Idle; only Reread restarts the read chain from the preset
 * flags.
 */
#include "connection/ChannelCopyExchange.h"

#include "connection/ExchangeLink.h"
#include "connection/ReadChain.h"

void ChannelCopyExchange::OnAcknowledge(AckState state) {
    m_conversation.SetAckState(AckState::Idle);
    if (state == AckState::Reread) {
        m_chain.ReadFromPresetFlags();
    }
}
