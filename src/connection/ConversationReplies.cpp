// The reply dispatcher of the conversation: the handshake, the read chain and the acknowledged
// exchanges (AckState).
#include "connection/Conversation.h"
#include "connection/TfmProcess.h"
#include "connection/UnitTransferHooks.h"
#include "model/LUnitControl.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::string_view kUnitName = "Narvo";
constexpr std::string_view kUnitVersion = "Narvo V020";
constexpr size_t kPresetFlagBytes = LUnitControl::kPresetCount;
constexpr size_t kLockStatusByte = 5;
constexpr size_t kPresetNameReplyBytes = 1 + layout::kPresetNameBytes;
constexpr size_t kChunkReplyBytes = 1 + LUnitControl::kChunkBytes;
constexpr int kLastChunk = static_cast<int>(LUnitControl::kChunkCount) - 1;
constexpr int kPresetCount = LUnitControl::kPresetCount;
// A preset name reply may carry index 20 (it only asks for the image); more is out of range.
constexpr int kLastNameIndex = kPresetCount;
constexpr uint16_t kDeviceInfoWriteAddress = 1;
constexpr uint8_t kDeviceInfoWriteCount = 17;

bool StartsWith(const std::vector<uint8_t>& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

} // namespace

void Conversation::OnDeviceReply(std::span<const uint8_t> frame) {
    const LCmd reply(frame);
    if (!reply.IsFramed()) {
        return;
    }
    if (reply.GetAddress() != m_state.GetDeviceId()) {
        // Another processor answers: during a scan that candidate is dropped.
        m_tmComScan.SetEnabled(true);
        return;
    }
    m_replyRejected = false;
    Dispatch(reply);
    if (m_replyRejected) {
        m_replyRejected = false;
        // A reply that breaks its layout leaves the exchange nowhere to go: end the connection as
        // for a lost link rather than leave the progress window (and the editor) waiting.
        if (m_linkUp != 0) {
            LinkLost();
        } else {
            CloseLink();
        }
    }
}

void Conversation::Dispatch(const LCmd& reply) {
    switch (reply.GetCommand()) {
    case cmd::kAck:
        OnAcknowledge();
        break;
    case cmd::kHello:
        OnHelloReply();
        break;
    case cmd::kIdentity:
        m_connect->ConnectResult(1);
        OnIdentityReply(reply);
        break;
    case cmd::kCurrentPreset:
        OnPresetNumberReply(reply);
        break;
    case cmd::kReadEeprom:
        OnDeviceInfoReply(reply);
        break;
    case cmd::kPresetFlags:
        OnPresetFlagsReply(reply);
        break;
    case cmd::kImageChunkReply:
        OnImageChunkReply(reply);
        break;
    case cmd::kDownload:
        if (m_hooks != nullptr) {
            ArmChainWatchdog();
            m_hooks->OnDownloadAck(reply);
        }
        break;
    case cmd::kReadPresetChunk:
        if (m_hooks != nullptr) {
            ArmChainWatchdog();
            m_hooks->OnPresetChunkReply(reply);
        }
        break;
    case cmd::kReadPresetName:
        OnPresetNameReply(reply);
        break;
    case cmd::kLockStatus:
        OnLockStatusReply(reply);
        break;
    case cmd::kPassSubmit:
        if (reply.GetData().size() < 2) {
            RejectReply();
            break;
        }
        m_windows.SetUnlockResult(reply.GetData()[1]);
        break;
    case cmd::kLevels:
        OnLevelReply(reply);
        break;
    default:
        break;
    }
}

void Conversation::OnAcknowledge() {
    const int state = m_ackState;
    switch (state) {
    case 1: // recall: read the recalled image
        m_ackState = 0;
        m_readChainActive = true;
        SetLinkTimeout(m_timings.rereadMs);
        Request(cmd::kReadImageChunk, 0, true);
        ArmChainWatchdog();
        break;
    case 2: // store, name taken: store the settings as the preset
        m_ackState = 9;
        SetLinkTimeout(m_timings.exchangeMs);
        Request(cmd::kStore, static_cast<uint8_t>(m_state.GetPresetNumber()), true);
        SetProgress(1);
        ArmChainWatchdog();
        break;
    case 9: // store done
        m_ackState = 0;
        SetProgress(ProgressMaximum());
        Request(cmd::kKeepAlive, false);
        CloseProgress();
        StartLevelPoll();
        StopChainWatchdog();
        break;
    case 3: // factory default, or
    case 6: // re-read after a channel copy or a link change: the read chain from the preset flags on
        m_ackState = 0;
        m_readChainActive = true;
        SetLinkTimeout(m_timings.rereadMs);
        Request(cmd::kPresetFlags, true);
        ArmChainWatchdog();
        break;
    case 4: // preset selected for the upload: its first chunk
        m_ackState = 0;
        SetLinkTimeout(m_timings.rereadMs);
        Request(cmd::kReadPresetChunk, 0, true);
        ArmChainWatchdog();
        break;
    case 10: { // unit download started: the unit file's DeviceInfo
        m_ackState = 5;
        std::array<uint8_t, kDeviceInfoWriteCount> info{};
        if (m_hooks != nullptr) {
            const std::span<const uint8_t> all = m_hooks->GetUnitFileDeviceInfo();
            if (all.size() > 1) {
                const size_t n = std::min(info.size(), all.size() - 1);
                std::copy_n(all.begin() + 1, n, info.begin());
            }
        }
        SendCmd(CM_MCS_WRITE_EEPROM(static_cast<uint8_t>(m_state.GetDeviceId()), kDeviceInfoWriteAddress,
                                    kDeviceInfoWriteCount, info.data()),
                true);
        ArmChainWatchdog();
        break;
    }
    case 5: // DeviceInfo written: the first stored preset of the unit file
        m_ackState = 0;
        if (m_hooks != nullptr) {
            ArmChainWatchdog();
            m_hooks->DownloadNextPreset();
        }
        break;
    default: // 0, 8 (a locked processor) and anything else
        m_ackState = 0;
        break;
    }
}

void Conversation::OnHelloReply() {
    m_helloPending = 0;
    m_linkUp = 1;
    m_readChainActive = true;
    Request(cmd::kIdentity, true);
    SuspendKeepAlive(0);
    SetLinkRetries(m_timings.retries);
    SetLinkTimeout(m_timings.identityMs);
    ArmChainWatchdog();
}

void Conversation::OnIdentityReply(const LCmd& reply) {
    const std::vector<uint8_t>& identity = reply.GetData();
    const char16_t* error = nullptr;
    if (!StartsWith(identity, kUnitName)) {
        error = u"SID_INFO_ERROR_UNIT";
    } else if (!StartsWith(identity, kUnitVersion)) {
        error = u"SID_INFO_ERROR_VERSION";
    }
    if (error != nullptr) {
        SendCmd(CM_MCS_CMD(255, cmd::kFarewell), true);
        SuspendKeepAlive(1);
        m_readChainActive = false;
        StopChainWatchdog();
        m_connect->HideConnectWindow();
        m_linkUp = 0;
        m_windows.ShowInformation(Text(error));
        m_tmDisconnect.SetEnabled(true);
        return;
    }
    m_view.SetLinkButtonText(Text(u"SID_ONLINE"));
    m_view.SetConnectMenuCaption(Text(u"SID_DISCONNECT"));
    QString interfaceName;
    switch (m_link ? m_link->Kind() : LinkKind::Serial) {
    case LinkKind::Serial:
        interfaceName = QString::fromStdString(m_comPortName);
        break;
    case LinkKind::Usb:
        interfaceName = QStringLiteral("USB");
        break;
    case LinkKind::Net:
        interfaceName = QStringLiteral("NET");
        break;
    }
    m_view.SetInterfaceText(interfaceName);
    m_view.SetLinkButtonDown(true);
    m_online = 1;
    SetLinkTimeout(OnlineTimeout());
    Request(cmd::kLockStatus, true);
    ArmChainWatchdog();
}

uint32_t Conversation::OnlineTimeout() const {
    return m_link && m_link->Kind() == LinkKind::Usb ? m_timings.onlineUsbMs : m_timings.onlineOtherMs;
}

void Conversation::OnLockStatusReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    if (data.size() <= kLockStatusByte) {
        RejectReply();
        return;
    }
    if (data[kLockStatusByte] != 0) {
        // The user has the word now: the chain waits for the unlock dialog, however long.
        m_ackState = kLockedAckState;
        m_readChainActive = false;
        StopChainWatchdog();
        m_tmLockPrompt.SetEnabled(true);
        return;
    }
    Request(cmd::kPresetFlags, false);
    ArmChainWatchdog();
}

void Conversation::OnPresetFlagsReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    if (data.size() < kPresetFlagBytes) {
        RejectReply();
        return;
    }
    m_readChainActive = true;
    Request(cmd::kCurrentPreset, true);
    if (m_model != nullptr) {
        m_model->ApplyPresetFlagsReply(data);
        m_model->ResetPresetNames();
    }
    if (TfmProcess* process = m_windows.ProcessWindow()) {
        process->SetStatusText(Text(u"SID_UPLOAD_PARAMETER"));
        SetProgressMaximum(kLastChunk + 1);
        SetProgress(0);
        process->RequestShow();
        m_tmProcessShow.SetEnabled(true);
    }
    ArmChainWatchdog();
}

void Conversation::OnPresetNumberReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    if (data.empty()) {
        RejectReply();
        return;
    }
    m_state.SetPresetNumber(data[0]);
    Request(cmd::kReadPresetName, 0, true);
    ArmChainWatchdog();
}

void Conversation::OnPresetNameReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    if (data.empty() || data[0] > kLastNameIndex) {
        RejectReply();
        return;
    }
    const int n = data[0];
    if (n < kPresetCount) {
        if (data.size() < kPresetNameReplyBytes) {
            RejectReply();
            return;
        }
        if (m_model != nullptr) {
            m_model->ApplyPresetNameReply(n + 1, data);
        }
    }
    if (n + 1 < kPresetCount) {
        Request(cmd::kReadPresetName, static_cast<uint8_t>(n + 1), true);
    } else {
        Request(cmd::kReadImageChunk, 0, true);
    }
    ArmChainWatchdog();
}

void Conversation::OnImageChunkReply(const LCmd& reply) {
    const std::vector<uint8_t>& data = reply.GetData();
    // A chunk past the last would end the read with an image the processor never sent.
    if (data.size() < kChunkReplyBytes || data[0] > kLastChunk) {
        RejectReply();
        return;
    }
    const int chunk = data[0];
    if (m_model != nullptr) {
        m_model->ReceiveCurrentChunk(data);
    }
    if (chunk < kLastChunk) {
        Request(cmd::kReadImageChunk, static_cast<uint8_t>(chunk + 1), true);
        SetProgress(chunk);
        ArmChainWatchdog();
        return;
    }
    FinishImageRead();
}

void Conversation::FinishImageRead() {
    SetProgress(kLastChunk + 1);
    Request(cmd::kKeepAlive, true);
    // Also withdraws a show still pending: a read done within the timer's interval leaves no
    // modal window behind.
    m_tmProcessShow.SetEnabled(false);
    CloseProgress();
    m_readChainActive = false;
    StopChainWatchdog();
    RestoreWorkingFolder();
    m_state.HideSectionParameter();
    m_state.ShowUnitImage();
    StartLevelPoll();
    m_view.SetLinkControlsEnabled(true);
    m_view.SetLinkButtonDown(false);
    m_view.SetLinkButtonDown(true);
}

void Conversation::OnDeviceInfoReply(const LCmd& reply) {
    if (m_model == nullptr || m_model->StoreDeviceInfo(reply.GetData()) != ReplyStatus::Applied) {
        RejectReply();
        return;
    }
    if (m_hooks != nullptr) {
        ArmChainWatchdog();
        m_hooks->SelectPresetForUpload();
    }
}

void Conversation::OnLevelReply(const LCmd& reply) {
    m_levels.OnLevelReply(reply.GetData());
    if (m_closeOnLevelReply == kCloseOnLevelReply) {
        m_closeOnLevelReply = 0;
        Request(cmd::kKeepAlive, false);
        CloseProgress();
    }
}
