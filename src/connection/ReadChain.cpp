#include "connection/ReadChain.h"

#include "connection/Conversation.h"
#include "connection/windows/TfmProcess.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"

namespace {

constexpr size_t kPresetFlagBytes = LUnitControl::kPresetCount;
constexpr size_t kLockStatusByte = 5;
constexpr size_t kPresetNameReplyBytes = 1 + layout::kPresetNameBytes;
constexpr size_t kChunkReplyBytes = 1 + LUnitControl::kChunkBytes;
constexpr int kLastChunk = static_cast<int>(LUnitControl::kChunkCount) - 1;
constexpr int kPresetCount = LUnitControl::kPresetCount;
// A preset name reply may carry index 20 (it only asks for the image); more is out of range.
constexpr int kLastNameIndex = kPresetCount;

} // namespace

void ReadChain::ReadImage() {
    m_active = true;
    m_conversation.SetLinkTimeout(m_conversation.Timings().rereadMs);
    m_conversation.Request(cmd::kReadImageChunk, 0, true);
    m_conversation.ArmChainWatchdog();
}

void ReadChain::ReadFromPresetFlags() {
    m_active = true;
    m_conversation.SetLinkTimeout(m_conversation.Timings().rereadMs);
    m_conversation.Request(cmd::kPresetFlags, true);
    m_conversation.ArmChainWatchdog();
}

void ReadChain::OnAcknowledge(AckState /*state*/) {
    // A locked processor acknowledges nothing the chain waits for.
    m_conversation.SetAckState(AckState::Idle);
}

ReplyVerdict ReadChain::OnReply(const LCmd& reply) {
    switch (reply.GetCommand()) {
    case cmd::kLockStatus:
        return OnLockStatusReply(reply);
    case cmd::kPresetFlags:
        return OnPresetFlagsReply(reply);
    case cmd::kCurrentPreset:
        return OnPresetNumberReply(reply);
    case cmd::kReadPresetName:
        return OnPresetNameReply(reply);
    case cmd::kImageChunkReply:
        return OnImageChunkReply(reply);
    default:
        return ReplyVerdict::Ignored;
    }
}

ReplyVerdict ReadChain::OnLockStatusReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    if (data.size() <= kLockStatusByte) {
        return ReplyVerdict::Rejected;
    }
    if (data[kLockStatusByte] != 0) {
        // The user has the word now: the chain waits for the unlock dialog, however long.
        m_conversation.SetAckState(AckState::Locked);
        m_active = false;
        m_conversation.StopChainWatchdog();
        m_conversation.LockPromptTimer().SetEnabled(true);
        return ReplyVerdict::Taken;
    }
    m_conversation.Request(cmd::kPresetFlags, false);
    m_conversation.ArmChainWatchdog();
    return ReplyVerdict::Taken;
}

ReplyVerdict ReadChain::OnPresetFlagsReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    if (data.size() < kPresetFlagBytes) {
        return ReplyVerdict::Rejected;
    }
    m_active = true;
    m_conversation.Request(cmd::kCurrentPreset, true);
    if (LUnitControl* model = m_conversation.UnitControl()) {
        model->ApplyPresetFlagsReply(data);
        model->ResetPresetNames();
    }
    const ConversationHosts& hosts = m_conversation.Hosts();
    if (TfmProcess* process = hosts.windows.ProcessWindow()) {
        process->SetStatusText(hosts.state.GetLangText(u"SID_UPLOAD_PARAMETER"));
        m_conversation.SetProgressMaximum(kLastChunk + 1);
        m_conversation.SetProgress(0);
        process->RequestShow();
        m_conversation.ProcessShowTimer().SetEnabled(true);
    }
    m_conversation.ArmChainWatchdog();
    return ReplyVerdict::Taken;
}

ReplyVerdict ReadChain::OnPresetNumberReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    if (data.empty()) {
        return ReplyVerdict::Rejected;
    }
    m_conversation.Hosts().state.SetPresetNumber(data[0]);
    m_conversation.Request(cmd::kReadPresetName, 0, true);
    m_conversation.ArmChainWatchdog();
    return ReplyVerdict::Taken;
}

ReplyVerdict ReadChain::OnPresetNameReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    if (data.empty() || data[0] > kLastNameIndex) {
        return ReplyVerdict::Rejected;
    }
    const int n = data[0];
    if (n < kPresetCount) {
        if (data.size() < kPresetNameReplyBytes) {
            return ReplyVerdict::Rejected;
        }
        if (LUnitControl* model = m_conversation.UnitControl()) {
            model->ApplyPresetNameReply(n + 1, data);
        }
    }
    if (n + 1 < kPresetCount) {
        m_conversation.Request(cmd::kReadPresetName, static_cast<uint8_t>(n + 1), true);
    } else {
        m_conversation.Request(cmd::kReadImageChunk, 0, true);
    }
    m_conversation.ArmChainWatchdog();
    return ReplyVerdict::Taken;
}

ReplyVerdict ReadChain::OnImageChunkReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    // A chunk past the last would end the read with an image the processor never sent.
    if (data.size() < kChunkReplyBytes || data[0] > kLastChunk) {
        return ReplyVerdict::Rejected;
    }
    const int chunk = data[0];
    if (LUnitControl* model = m_conversation.UnitControl()) {
        model->ReceiveCurrentChunk(data);
    }
    if (chunk < kLastChunk) {
        m_conversation.Request(cmd::kReadImageChunk, static_cast<uint8_t>(chunk + 1), true);
        m_conversation.SetProgress(chunk);
        m_conversation.ArmChainWatchdog();
        return ReplyVerdict::Taken;
    }
    FinishImageRead();
    return ReplyVerdict::Taken;
}

void ReadChain::FinishImageRead() {
    m_conversation.SetProgress(kLastChunk + 1);
    m_conversation.Request(cmd::kKeepAlive, true);
    // Also withdraws a show still pending: a read done within the timer's interval leaves no
    // modal window behind.
    m_conversation.ProcessShowTimer().SetEnabled(false);
    m_conversation.CloseProgress();
    m_active = false;
    m_conversation.StopChainWatchdog();
    Conversation::RestoreWorkingFolder();
    const ConversationHosts& hosts = m_conversation.Hosts();
    hosts.state.HideSectionParameter();
    hosts.state.ShowUnitImage();
    m_conversation.StartLevelPoll();
    hosts.view.SetLinkControlsEnabled(true);
    hosts.view.SetLinkButtonDown(false);
    hosts.view.SetLinkButtonDown(true);
}
