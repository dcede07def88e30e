/*
 * Starts the three preset exchanges: each sets the acknowledge state that routes the processor's
 * next acknowledge, pauses and darkens the level meters, gives the link the exchange time-out,
 * sends the first request and arms the chain watchdog. Store and recall also prepare the progress
 * window with their step count and show it modally once the caller returns.
 */
#include "connection/PresetExchange.h"

#include "connection/ConversationHosts.h"
#include "connection/ConversationTimings.h"
#include "connection/ExchangeHost.h"
#include "connection/PresetCommandsHost.h"
#include "connection/ProgressDisplay.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"

namespace {

// The store's two acknowledges, the recall's 19 image chunks.
constexpr int kStoreSteps = 2;
constexpr int kRecallSteps = static_cast<int>(LUnitControl::kChunkCount);

} // namespace

PresetExchange::PresetExchange(ExchangeHost& conversation, LUnitControl& model, PresetCommandsHost& host)
    : m_conversation(conversation), m_state(conversation.Hosts().state),
      m_windows(conversation.Hosts().windows), m_model(model), m_host(host) {}

// Stopping the poll keeps level requests from going out while the exchange runs.
void PresetExchange::BeginExchange(AckState ackState) {
    m_conversation.SetAckState(ackState);
    m_conversation.StopLevelPoll();
    m_conversation.ClearMeters();
}

void PresetExchange::SendRequest(uint8_t code, uint8_t data0) {
    m_conversation.SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_state.GetDeviceId()), code, data0), true);
}

void PresetExchange::StorePreset(int index, const PresetNameBytes& name) {
    if (!m_conversation.IsLinkUp()) {
        return;
    }
    BeginExchange(AckState::StoreName);

    // Number, used flag, name and labels change before the processor confirms anything; index 3
    // becomes preset 4, labelled U04.
    m_state.SetPresetNumber(index + 1);
    m_model.SetPresetUsed(index);
    m_model.ApplyCurrentNameReply(name);
    m_host.SetPresetLabels(QString::fromStdString(PresetNumberText(index + 1)), name);

    m_conversation.SetLinkTimeout(m_conversation.Timings().exchangeMs);
    // The name goes as the image now holds it; the acknowledge then sends the store request.
    m_conversation.SendCmd(
        CM_MCS_PRESETNAME(static_cast<uint8_t>(m_state.GetDeviceId()), m_model.GetPresetName().data()), true);

    ProgressDisplay progress(m_conversation, m_windows);
    progress.Prepare(m_state.GetLangText(u"SID_STORE_PRESET"), kStoreSteps);
    progress.ShowModalLater();
    m_conversation.ArmChainWatchdog();
}

void PresetExchange::RecallPreset(int n) {
    // Unlike the store, the state changes before the link check, so it is set even when nothing is
    // sent.
    m_conversation.SetAckState(AckState::Recall);
    if (!m_conversation.IsLinkUp()) {
        return;
    }
    BeginExchange(AckState::Recall);
    m_conversation.SetLinkTimeout(m_conversation.Timings().exchangeMs);
    m_state.SetPresetNumber(n);
    SendRequest(cmd::kRecall, static_cast<uint8_t>(n));

    ProgressDisplay progress(m_conversation, m_windows);
    progress.Prepare(m_state.GetLangText(u"SID_LOAD_PRESET"), kRecallSteps);
    progress.ShowModalLater();
    m_conversation.ArmChainWatchdog();
}

// No link check here: without a link the request goes nowhere, but the meters are still stopped
// and cleared.
void PresetExchange::StartFactoryDefault() {
    BeginExchange(AckState::FactoryDefault);
    m_conversation.SetLinkTimeout(m_conversation.Timings().exchangeMs);
    m_conversation.SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_state.GetDeviceId()), cmd::kFactoryDefault),
                           true);
    m_conversation.ArmChainWatchdog();
}
