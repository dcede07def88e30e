#include "connection/ReadChain.h"

#include "connection/ConversationHosts.h"
#include "connection/ConversationTimings.h"
#include "connection/ExchangeHost.h"
#include "connection/RangeNotice.h"
#include "connection/windows/TfmProcess.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"

#include <QtGlobal>

namespace {

constexpr size_t kPresetFlagBytes = LUnitControl::kPresetCount;
constexpr size_t kLockStatusByte = 5;
constexpr size_t kPresetNameReplyBytes = 1 + layout::kPresetNameBytes;
constexpr int kLastChunk = static_cast<int>(LUnitControl::kChunkCount) - 1;
constexpr int kPresetCount = LUnitControl::kPresetCount;
// A preset name reply may carry index 20 (it only asks for the image); more is out of range.
constexpr int kLastNameIndex = kPresetCount;

} // namespace

void ReadChain::Stop() {
    m_active = false;
    m_awaited.Clear();
}

void ReadChain::Ask(uint8_t requestCode, uint8_t replyCode, bool append) {
    m_awaited.Expect(replyCode);
    m_conversation.Request(requestCode, append);
}

void ReadChain::AskNumbered(uint8_t requestCode, uint8_t data0, uint8_t replyCode, bool append) {
    m_awaited.Expect(replyCode, data0);
    m_conversation.Request(requestCode, data0, append);
}

void ReadChain::ReadLockStatus() {
    Ask(cmd::kLockStatus, cmd::kLockStatus, true);
}

void ReadChain::AwaitPresetFlags() {
    m_awaited.Expect(cmd::kPresetFlags);
    if (m_conversation.GetAckState() == AckState::Locked) {
        // The unlock dialog carries the read on: from here the chain runs, and is watched, again.
        m_conversation.SetAckState(AckState::Idle);
        m_active = true;
        m_conversation.ArmChainWatchdog();
    }
}

void ReadChain::ReadImage() {
    m_active = true;
    m_conversation.SetLinkTimeout(m_conversation.Timings().rereadMs);
    AskNumbered(cmd::kReadImageChunk, 0, cmd::kImageChunkReply, true);
    m_conversation.ArmChainWatchdog();
}

void ReadChain::ReadFromPresetFlags() {
    m_active = true;
    m_conversation.SetLinkTimeout(m_conversation.Timings().rereadMs);
    Ask(cmd::kPresetFlags, cmd::kPresetFlags, true);
    m_conversation.ArmChainWatchdog();
}

void ReadChain::OnAcknowledge(AckState /*state*/) {
    // An acknowledge while locked answers something else (a keep-alive, a request resent before
    // the lock answer came): the lock check holds until the unlock dialog carries the read on or
    // the connection ends, so the unlock dialog cannot be lost.
}

namespace {

// Whether a reply of one of the chain's codes keeps to its layout (lengths, index ranges).
bool KeepsLayout(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    switch (reply.GetCommand()) {
    case cmd::kLockStatus:
        return data.size() > kLockStatusByte;
    case cmd::kPresetFlags:
        return data.size() >= kPresetFlagBytes;
    case cmd::kCurrentPreset:
        return !data.empty();
    case cmd::kReadPresetName:
        return !data.empty() && data[0] <= kLastNameIndex &&
               (data[0] == kLastNameIndex || data.size() >= kPresetNameReplyBytes);
    case cmd::kImageChunkReply:
        // A chunk past the last would end the read with an image the processor never sent, and
        // the model takes a whole chunk only.
        return data.size() == LUnitControl::kChunkReplyBytes && data[0] <= kLastChunk;
    default:
        return true;
    }
}

} // namespace

ReplyVerdict ReadChain::OnReply(const LCmd& reply, ReplyAnswers answers) {
    if (!KeepsLayout(reply)) {
        // While the chain runs, the answer it waits for breaks its layout: the connection ends.
        return m_active || m_awaited.Awaits(reply.GetCommand()) ? Broken(answers) : ReplyVerdict::Ignored;
    }
    const std::vector<uint8_t>& data = reply.GetData();
    if (reply.GetCommand() == cmd::kReadPresetName && data[0] == kLastNameIndex &&
        m_awaited.Awaits(cmd::kReadPresetName)) {
        // Index 20 names no preset: it closes the list, whichever name's request it answers, and
        // the image read follows (a processor that ends its list early has no more names to give).
        m_awaited.Clear();
        return OnPresetNameReply(reply);
    }
    const bool numbered =
        reply.GetCommand() == cmd::kReadPresetName || reply.GetCommand() == cmd::kImageChunkReply;
    if (numbered ? !m_awaited.Awaits(reply.GetCommand(), data[0]) : !m_awaited.Awaits(reply.GetCommand())) {
        return ReplyVerdict::Ignored; // a duplicate, or a frame nobody asked for
    }
    m_awaited.Clear();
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
    if (reply.GetData()[kLockStatusByte] != 0) {
        // The user has the word now: the chain waits for the unlock dialog, however long.
        m_conversation.SetAckState(AckState::Locked);
        m_active = false;
        m_conversation.StopChainWatchdog();
        m_conversation.PromptUnlockLater();
        return ReplyVerdict::Taken;
    }
    Ask(cmd::kPresetFlags, cmd::kPresetFlags, false);
    m_conversation.ArmChainWatchdog();
    return ReplyVerdict::Taken;
}

ReplyVerdict ReadChain::OnPresetFlagsReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    m_active = true;
    Ask(cmd::kCurrentPreset, cmd::kCurrentPreset, true);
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
        m_conversation.ShowProgressLater();
    }
    m_conversation.ArmChainWatchdog();
    return ReplyVerdict::Taken;
}

ReplyVerdict ReadChain::OnPresetNumberReply(const LCmd& reply) {
    m_conversation.Hosts().state.SetPresetNumber(reply.GetData()[0]);
    AskNumbered(cmd::kReadPresetName, 0, cmd::kReadPresetName, true);
    m_conversation.ArmChainWatchdog();
    return ReplyVerdict::Taken;
}

ReplyVerdict ReadChain::OnPresetNameReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    const int n = data[0];
    if (n < kPresetCount) {
        if (LUnitControl* model = m_conversation.UnitControl()) {
            model->ApplyPresetNameReply(n + 1, data);
        }
    }
    if (n + 1 < kPresetCount) {
        AskNumbered(cmd::kReadPresetName, static_cast<uint8_t>(n + 1), cmd::kReadPresetName, true);
    } else {
        AskNumbered(cmd::kReadImageChunk, 0, cmd::kImageChunkReply, true);
    }
    m_conversation.ArmChainWatchdog();
    return ReplyVerdict::Taken;
}

ReplyVerdict ReadChain::OnImageChunkReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    const int chunk = data[0];
    if (LUnitControl* model = m_conversation.UnitControl()) {
        // More than a chunk's bytes: the model cannot take it, and a read that went on without it
        // would show an image the processor never sent.
        if (model->ReceiveCurrentChunk(data) != ReplyStatus::Applied) {
            return ReplyVerdict::Rejected;
        }
    }
    if (chunk < kLastChunk) {
        AskNumbered(cmd::kReadImageChunk, static_cast<uint8_t>(chunk + 1), cmd::kImageChunkReply, true);
        m_conversation.SetProgress(chunk);
        m_conversation.ArmChainWatchdog();
        return ReplyVerdict::Taken;
    }
    FinishImageRead();
    return ReplyVerdict::Taken;
}

void ReadChain::FinishImageRead() {
    m_awaited.Clear();
    m_conversation.SetImageRead();
    m_conversation.SetProgress(kLastChunk + 1);
    m_conversation.Request(cmd::kKeepAlive, true);
    // Also withdraws a show still pending: a read done within the timer's interval leaves no
    // modal window behind.
    m_conversation.CancelProgressShow();
    m_conversation.CloseProgress();
    m_active = false;
    m_conversation.StopChainWatchdog();
    const ConversationHosts& hosts = m_conversation.Hosts();
    hosts.state.HideSectionParameter();
    hosts.state.ShowUnitImage();
    m_conversation.StartLevelPoll();
    hosts.view.SetLinkControlsEnabled(true);
    hosts.view.SetLinkButtonDown(false);
    hosts.view.SetLinkButtonDown(true);
    // The controls show the values in range, and an edit sends them: the user is told that the
    // processor held others.
    const LUnitControl* model = m_conversation.UnitControl();
    if (model != nullptr && !model->MendedOnArrival().empty()) {
        for (const ImageRangeFault& fault : model->MendedOnArrival()) {
            qWarning("Processor image: brought into range: %s", fault.Describe().c_str());
        }
        m_conversation.ShowInformationLater(
            RangeNotice::PresetFileText(hosts.state, model->MendedOnArrival()));
    }
}
