#include "connection/UnitTransfer.h"

#include "connection/Conversation.h"
#include "connection/ConversationHost.h"
#include "connection/PresetCommandsHost.h"
#include "connection/ProgressDisplay.h"
#include "model/SettingsFiles.h"

#include <chrono>
#include <thread>

#include <QtGlobal>

namespace {

constexpr int kPresetCount = LUnitControl::kPresetCount;
constexpr int kLastChunk = static_cast<int>(filefmt::kDownloadChunks) - 1;
constexpr uint16_t kDeviceInfoAddress = 0;
constexpr uint8_t kDeviceInfoCount = static_cast<uint8_t>(LUnitControl::kDeviceInfoBytes);
constexpr int kUploadAckState = 4;
constexpr int kDownloadAckState = 10;

} // namespace

UnitTransfer::UnitTransfer(Conversation& conversation, ConversationHost& window, PresetCommandsHost& host,
                           FileDevice& files)
    : m_conversation(conversation), m_window(window), m_host(host), m_files(files),
      m_saver(host, window, files) {
    m_tmUpload.setObjectName(QStringLiteral("tmUpload"));
    m_tmUpload.SetInterval(kSaveDelayMs);
    m_tmUpload.SetOnTimer([this](OneShotTimer&) { tmUploadTimer(); });
}

void UnitTransfer::Request(uint8_t code, bool append) {
    m_conversation.SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_window.GetDeviceId()), code), append);
}

void UnitTransfer::Request(uint8_t code, uint8_t data0, bool append) {
    m_conversation.SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_window.GetDeviceId()), code, data0), append);
}

void UnitTransfer::ShowInformationKey(const char16_t* key) {
    m_window.ShowInformation(m_window.GetLangText(QStringView(key)));
}

// --- upload ---

void UnitTransfer::UploadUnit() {
    if (!m_conversation.IsLinkUp()) {
        ShowInformationKey(u"SID_INFO_CON_FIRST");
        return;
    }
    const LUnitControl& model = m_window.UnitControl();
    m_uploadPreset = kNoPreset;
    int stored = 0;
    for (int k = 0; k < kPresetCount; ++k) {
        if (model.IsPresetUsed(k)) {
            ++stored;
            if (m_uploadPreset == kNoPreset) {
                m_uploadPreset = k + 1;
            }
        }
    }
    if (stored == 0) {
        ShowInformationKey(u"SID_INFO_NO_SAVE_EXIST");
        return;
    }
    m_conversation.StopLevelPoll();
    m_conversation.ClearMeters();
    m_uploading = true;
    m_conversation.SendCmd(CM_MCS_READ_EEPROM(static_cast<uint8_t>(m_window.GetDeviceId()),
                                              kDeviceInfoAddress, kDeviceInfoCount),
                           true);

    ProgressDisplay progress(m_conversation, m_window);
    progress.Prepare(m_window.GetLangText(u"SID_UPLOAD_PRESET"), stored);
    progress.ShowModalLater();
    m_conversation.ArmChainWatchdog();
}

void UnitTransfer::SelectPresetForUpload() {
    // A DeviceInfo reply outside an upload asks for nothing.
    if (m_uploading) {
        SelectPreset(m_uploadPreset);
    }
}

void UnitTransfer::SelectPreset(int preset) {
    m_conversation.SetAckState(kUploadAckState);
    Request(cmd::kSelectPreset, static_cast<uint8_t>(preset), true);
}

void UnitTransfer::OnPresetChunkReply(const LCmd& reply) {
    if (!m_uploading) {
        return;
    }
    LUnitControl& model = m_window.UnitControl();
    const std::vector<uint8_t>& data = reply.GetData();
    // Only a whole chunk of a known number is taken: anything else would leave a preset in the
    // unit file that the processor never sent.
    if (model.ReceivePresetChunk(m_uploadPreset, data) != ReplyStatus::Applied) {
        // The connection ends with it: no later chunk reply may carry this upload on.
        m_uploading = false;
        m_conversation.RejectReply();
        return;
    }
    const int chunk = data[0];
    if (chunk < kLastChunk) {
        Request(cmd::kReadPresetChunk, static_cast<uint8_t>(chunk + 1), true);
        return;
    }
    do {
        ++m_uploadPreset;
    } while (m_uploadPreset < kUploadDone && !model.IsPresetUsed(m_uploadPreset - 1));

    ProgressDisplay progress(m_conversation, m_window);
    if (m_uploadPreset < kUploadDone) {
        SelectPreset(m_uploadPreset);
        progress.SetPosition(progress.Position() + 1);
        return;
    }
    m_uploading = false;
    m_conversation.StopChainWatchdog();
    Request(cmd::kKeepAlive, false);
    progress.Close();
    m_tmUpload.SetEnabled(true);
    m_conversation.StartLevelPoll();
}

void UnitTransfer::tmUploadTimer() {
    m_tmUpload.SetEnabled(false);
    m_saver.Save(SettingsFileKind::Unit, BuildUnitFile(m_window.UnitControl()));
    SettingsFileSaver::RestoreWorkingFolder();
    if (m_savePauseMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(m_savePauseMs));
    }
    // A link lost while the dialog was open has stopped the poll for good.
    if (m_conversation.IsLinkUp()) {
        m_conversation.StartLevelPoll();
    }
}

// --- download ---

void UnitTransfer::DownloadUnitFile() {
    if (!m_conversation.IsLinkUp()) {
        ShowInformationKey(u"SID_INFO_CON_FIRST");
        return;
    }
    const std::optional<std::string> path = m_host.ChooseOpenFile(SettingsFileKind::Unit);
    if (!path) {
        return;
    }
    // Every check runs before the first request: the download begins by resetting the
    // processor's presets, so a file refused half-way would leave it emptied.
    const UnitFileRead file = ReadUnitFile(m_files, *path);
    if (file.status != UnitFileStatus::Ok) {
        if (!file.badField.empty()) {
            qWarning("Unit file %s refused: preset %d: %s", path->c_str(), file.badRecord,
                     file.badField.c_str());
        }
        ShowInformationKey(u"SID_INFO_ERROR_DOWNLAOD");
        return;
    }
    m_deviceInfo = file.deviceInfo;
    m_records = file.records;
    m_downloadSlot = 1;
    m_downloading = true;

    m_conversation.StopLevelPoll();
    m_conversation.ClearMeters();
    m_conversation.SetLinkTimeout(m_conversation.Timings().exchangeMs);
    m_conversation.SetAckState(kDownloadAckState);
    Request(cmd::kFactoryDefault, true);

    m_window.SetMainWindowEnabled(false);
    ProgressDisplay progress(m_conversation, m_window);
    progress.Prepare(m_window.GetLangText(u"SID_DOWNLOAD_PRESET"), StoredRecordCount(m_records));
    progress.ShowModeless();
    m_conversation.ArmChainWatchdog();
}

void UnitTransfer::DownloadNextPreset() {
    if (!m_downloading) {
        return;
    }
    ProgressDisplay progress(m_conversation, m_window);
    while (m_downloadSlot < kDownloadDone) {
        if (m_downloadSlot <= kPresetCount) {
            const PresetRecord& record = m_records[static_cast<size_t>(m_downloadSlot - 1)];
            if (IsStoredRecord(record)) {
                m_chunks = DownloadChunks(m_records, m_downloadSlot);
                SendChunk(0, record[0] - 1);
                return;
            }
        }
        ++m_downloadSlot;
        progress.SetPosition(m_downloadSlot);
    }
    FinishDownload();
}

void UnitTransfer::OnDownloadAck(const LCmd& reply) {
    if (!m_downloading) {
        return;
    }
    const std::vector<uint8_t>& data = reply.GetData();
    if (data.empty()) {
        m_conversation.RejectReply();
        return;
    }
    const int chunk = data[0];
    if (chunk < kLastChunk) {
        SendChunk(chunk + 1, m_downloadSlot - 1);
        return;
    }
    ++m_downloadSlot;
    ProgressDisplay(m_conversation, m_window).SetPosition(m_downloadSlot);
    if (m_downloadSlot > kLastSlot) {
        FinishDownload();
    } else {
        DownloadNextPreset();
    }
}

void UnitTransfer::SendChunk(int chunk, int presetIndex) {
    m_conversation.SendCmd(CM_MCS_DOWNLOAD(static_cast<uint8_t>(m_window.GetDeviceId()),
                                           static_cast<uint8_t>(chunk), static_cast<uint8_t>(presetIndex),
                                           m_chunks[static_cast<size_t>(chunk)].data()),
                           true);
}

void UnitTransfer::FinishDownload() {
    m_downloading = false;
    m_conversation.StopChainWatchdog();
    ProgressDisplay progress(m_conversation, m_window);
    progress.Close();
    progress.ClearStatus();
    m_window.SetMainWindowEnabled(true);
    m_host.FocusMainWindow();
    m_conversation.SendCmd(CM_MCS_MCU_RESET(static_cast<uint8_t>(m_window.GetDeviceId())), true);
    // The processor restarts: the connection ends 300 ms from now.
    m_conversation.StartDisconnectTimer();
}
