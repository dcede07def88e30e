#include "connection/UnitUpload.h"

#include "connection/ConversationHosts.h"
#include "connection/ConversationTimings.h"
#include "connection/ExchangeHost.h"
#include "connection/ProgressDisplay.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/PresetFiles.h"

void UnitUpload::Begin() {
    m_uploading = true;
    m_awaited.Expect(cmd::kReadEeprom);
}

void UnitUpload::OnAcknowledge(AckState /*state*/) {
    // The preset is selected: its first chunk.
    m_conversation.SetAckState(AckState::Idle);
    m_conversation.SetLinkTimeout(m_conversation.Timings().rereadMs);
    m_awaited.Expect(cmd::kReadPresetChunk, 0);
    m_conversation.Request(cmd::kReadPresetChunk, 0, true);
    m_conversation.ArmChainWatchdog();
}

ReplyVerdict UnitUpload::OnReply(const LCmd& reply, ReplyAnswers answers) {
    switch (reply.GetCommand()) {
    case cmd::kReadEeprom:
        return OnDeviceInfoReply(reply, answers);
    case cmd::kReadPresetChunk:
        return OnPresetChunkReply(reply, answers);
    default:
        return ReplyVerdict::Ignored;
    }
}

ReplyVerdict UnitUpload::OnDeviceInfoReply(const LCmd& reply, ReplyAnswers answers) {
    // Outside an upload, or once its DeviceInfo is in: nobody asked for it.
    if (!m_uploading || !m_awaited.Awaits(cmd::kReadEeprom)) {
        return ReplyVerdict::Ignored;
    }
    LUnitControl* model = m_conversation.UnitControl();
    if (model == nullptr) {
        return ReplyVerdict::Rejected;
    }
    if (model->StoreDeviceInfo(reply.GetData()) != ReplyStatus::Applied) {
        return Broken(answers);
    }
    m_conversation.ArmChainWatchdog();
    SelectPreset(m_uploadPreset);
    return ReplyVerdict::Taken;
}

void UnitUpload::SelectPreset(int preset) {
    // Its acknowledge comes next; no reply of a code of ours is awaited until then.
    m_awaited.Clear();
    m_conversation.SetAckState(AckState::PresetUpload);
    m_conversation.Request(cmd::kSelectPreset, static_cast<uint8_t>(preset), true);
}

ReplyVerdict UnitUpload::OnPresetChunkReply(const LCmd& reply, ReplyAnswers answers) {
    LUnitControl* model = m_conversation.UnitControl();
    if (!m_uploading || model == nullptr) {
        return ReplyVerdict::Ignored;
    }
    const std::vector<uint8_t>& data = reply.GetData();
    const bool keepsLayout =
        data.size() == LUnitControl::kChunkReplyBytes && data[0] <= filefmt::kLastDownloadChunk;
    if (keepsLayout ? !m_awaited.Awaits(cmd::kReadPresetChunk, data[0]) : answers.Nothing()) {
        return ReplyVerdict::Ignored; // a duplicate, a chunk nobody asked for, a frame of its own
    }
    // Only a whole chunk of a known number is taken: anything else would leave a preset in the
    // unit file that the processor never sent.
    if (!keepsLayout || model->ReceivePresetChunk(m_uploadPreset, data) != ReplyStatus::Applied) {
        // The connection ends with it, and no later chunk reply may carry this upload on; the
        // upload stays under way until then, so the user is told that no unit file was saved.
        m_awaited.Clear();
        return ReplyVerdict::Rejected;
    }
    m_conversation.ArmChainWatchdog();
    const int chunk = data[0];
    if (chunk < filefmt::kLastDownloadChunk) {
        m_awaited.Expect(cmd::kReadPresetChunk, static_cast<uint8_t>(chunk + 1));
        m_conversation.Request(cmd::kReadPresetChunk, static_cast<uint8_t>(chunk + 1), true);
        return ReplyVerdict::Taken;
    }
    do {
        ++m_uploadPreset;
    } while (m_uploadPreset < kUploadDone && !model->IsPresetUsed(m_uploadPreset - 1));

    ProgressDisplay progress(m_conversation, m_conversation.Hosts().windows);
    if (m_uploadPreset < kUploadDone) {
        SelectPreset(m_uploadPreset);
        progress.SetPosition(progress.Position() + 1);
        return ReplyVerdict::Taken;
    }
    m_uploading = false;
    m_awaited.Clear();
    m_conversation.StopChainWatchdog();
    m_conversation.Request(cmd::kKeepAlive, false);
    progress.Close();
    if (m_onFinished) {
        m_onFinished();
    }
    m_conversation.StartLevelPoll();
    return ReplyVerdict::Taken;
}
