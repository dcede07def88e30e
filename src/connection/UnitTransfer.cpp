/*
 * Starts the whole-unit Upload and Download commands and finishes the upload's save, while the
 * UnitUpload and UnitDownload exchanges carry each transfer on between those ends. The upload
 * checks the link, finds the first stored preset and the number stored, pauses the level poll and
 * asks for the DeviceInfo. When the upload exchange finishes it enables tmUpload, which saves the
 * unit file and then arms tmSavePause, and that timer restarts the level poll. The download reads
 * and checks the whole file first, then hands it to the download exchange and sends the factory
 * default whose acknowledge starts the writing.
 */
#include "connection/UnitTransfer.h"

#include "connection/ConversationHosts.h"
#include "connection/ConversationTimings.h"
#include "connection/ExchangeHost.h"
#include "connection/PresetCommandsHost.h"
#include "connection/ProgressDisplay.h"
#include "connection/RangeNotice.h"
#include "model/LCmd.h"
#include "model/SettingsFiles.h"

#include <algorithm>

#include <QtGlobal>

namespace {

constexpr uint16_t kDeviceInfoAddress = 0;
// The DeviceInfo read starts at EEPROM address 0 and spans the model's DeviceInfo size, narrowed
// to uint8_t for the request's count.
constexpr uint8_t kDeviceInfoCount = static_cast<uint8_t>(LUnitControl::kDeviceInfoBytes);

} // namespace

UnitTransfer::UnitTransfer(ExchangeHost& conversation, LUnitControl& model, PresetCommandsHost& host,
                           FileDevice& files)
    : m_conversation(conversation), m_upload(conversation.Upload()), m_download(conversation.Download()),
      m_state(conversation.Hosts().state), m_view(conversation.Hosts().view),
      m_windows(conversation.Hosts().windows), m_model(model), m_host(host), m_files(files),
      m_saver(host, m_state, m_windows, files) {
    m_tmUpload.setObjectName(QStringLiteral("tmUpload"));
    m_tmUpload.SetInterval(kSaveDelayMs);
    m_tmUpload.SetOnTimer([this](OneShotTimer&) { tmUploadTimer(); });
    m_tmSavePause.setObjectName(QStringLiteral("tmSavePause"));
    m_tmSavePause.SetInterval(kSavePauseMs);
    m_tmSavePause.SetOnTimer([this](OneShotTimer&) { tmSavePauseTimer(); });
    // Both finish handlers capture this, which is why the destructor clears them again.
    m_upload.SetOnFinished([this] { m_tmUpload.SetEnabled(true); });
    m_download.SetOnFinished([this] { m_host.FocusMainWindow(); });
}

UnitTransfer::~UnitTransfer() {
    // The exchanges are held by reference and may still fire their handlers, so these are emptied
    // before this transfer is gone.
    m_upload.SetOnFinished(nullptr);
    m_download.SetOnFinished(nullptr);
}

void UnitTransfer::ShowInformationKey(const char16_t* key) {
    m_windows.ShowInformation(m_state.GetLangText(QStringView(key)));
}

// --- upload ---

void UnitTransfer::UploadUnit() {
    if (!m_conversation.IsLinkUp()) {
        ShowInformationKey(u"SID_INFO_CON_FIRST");
        return;
    }
    // first becomes the 1-based number of the lowest used slot: with slots 0 and 1 empty and slot
    // 2 used it is 3; with none used it stays kNoPreset.
    int first = kNoPreset;
    int stored = 0;
    for (int k = 0; k < LUnitControl::kPresetCount; ++k) {
        if (m_model.IsPresetUsed(k)) {
            ++stored;
            if (first == kNoPreset) {
                first = k + 1;
            }
        }
    }
    // Set even when nothing is stored, so the upload exchange then reports kNoPreset.
    m_upload.SetUploadPreset(first);
    if (stored == 0) {
        ShowInformationKey(u"SID_INFO_NO_SAVE_EXIST");
        return;
    }
    // The poll is paused and the meters cleared before the first request goes out;
    // tmSavePauseTimer starts the poll again after the save.
    m_conversation.StopLevelPoll();
    m_conversation.ClearMeters();
    m_upload.Begin();
    m_conversation.SendCmd(
        CM_MCS_READ_EEPROM(static_cast<uint8_t>(m_state.GetDeviceId()), kDeviceInfoAddress, kDeviceInfoCount),
        true);

    ProgressDisplay progress(m_conversation, m_windows);
    // The progress range is the count of stored presets; the upload exchange steps it by one for
    // each preset after the first.
    progress.Prepare(m_state.GetLangText(u"SID_UPLOAD_PRESET"), stored);
    progress.ShowModalLater();
    m_conversation.ArmChainWatchdog();
}

void UnitTransfer::SetSavePauseMs(int ms) {
    // A timer of no interval would never run.
    m_tmSavePause.SetInterval(std::max(ms, 1));
}

void UnitTransfer::tmUploadTimer() {
    m_tmUpload.SetEnabled(false);
    // Runs once the upload exchange has read every stored preset into the model.
    m_saver.Save(SettingsFileKind::Unit, BuildUnitFile(m_model));
    // The pause after the save is waited for with a timer, never by holding the window's thread.
    m_tmSavePause.SetEnabled(true);
}

void UnitTransfer::tmSavePauseTimer() {
    m_tmSavePause.SetEnabled(false);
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
    // No path means the file choice was cancelled: nothing is sent.
    const std::optional<std::string> path = m_host.ChooseOpenFile(SettingsFileKind::Unit);
    if (!path) {
        return;
    }
    // Every check runs before the first request: the download begins by resetting the
    // processor's presets, so a file refused half-way would leave it emptied.
    const UnitFileRead file = ReadUnitFile(m_files, *path);
    if (file.status != UnitFileStatus::Ok) {
        // A badRecord of 0 names no single preset, so only a nonzero one is logged.
        if (file.badRecord != 0) {
            qWarning("Unit file %s refused: preset %d", path->c_str(), file.badRecord);
        }
        m_windows.ShowInformation(
            SettingsFileSaver::FileMessage(m_state.GetLangText(u"SID_INFO_ERROR_DOWNLAOD"), *path));
        return;
    }
    // Records brought into range are still written: each fix is logged and the user is shown one
    // notice listing them.
    if (!file.mended.empty()) {
        for (const RecordRangeFault& m : file.mended) {
            qWarning("Unit file %s: preset %d: brought into range: %s", path->c_str(), m.preset,
                     m.fault.Describe().c_str());
        }
        m_windows.ShowInformation(RangeNotice::UnitFileText(m_state, file.mended));
        // The message waits for the user; the link may have gone meanwhile.
        if (!m_conversation.IsLinkUp()) {
            return;
        }
    }
    // The file's content goes to the exchange before the first request, since the acknowledge of
    // that request writes the DeviceInfo from it.
    m_download.Begin(file.deviceInfo, file.records);

    m_conversation.StopLevelPoll();
    m_conversation.ClearMeters();
    m_conversation.SetLinkTimeout(m_conversation.Timings().exchangeMs);
    // The state is set before the request so its acknowledge is handled as DownloadStart.
    m_conversation.SetAckState(AckState::DownloadStart);
    m_conversation.Request(cmd::kFactoryDefault, true);

    // The main window stays disabled for the whole download; the download enables it again at the
    // end, after which its finish handler focuses it.
    m_view.SetMainWindowEnabled(false);
    ProgressDisplay progress(m_conversation, m_windows);
    // The range is the number of stored records in the file; unlike the upload's modal display,
    // this one is modeless.
    progress.Prepare(m_state.GetLangText(u"SID_DOWNLOAD_PRESET"), StoredRecordCount(file.records));
    progress.ShowModeless();
    m_conversation.ArmChainWatchdog();
}
