#pragma once

#include "connection/SettingsFileSaver.h"
#include "connection/UnitDownload.h"
#include "connection/UnitUpload.h"
#include "controls/OneShotTimer.h"

class ConversationStateHost;
class ConversationViewHost;
class ConversationWindowsHost;
class ExchangeHost;
class FileDevice;
class LUnitControl;
class PresetCommandsHost;

// The whole-unit transfer between the processor and a unit file (".unt"): the Upload and
// Download commands. The upload reads every preset the processor holds into the parameter model
// and saves them as a unit file; the download writes a unit file's DeviceInfo and stored presets
// into the processor, which is then restarted and the connection closed. The commands send the
// first request; the conversation's UnitUpload and UnitDownload exchanges carry them on.
class UnitTransfer final {
public:
    static constexpr int kNoPreset = UnitUpload::kNoPreset;
    static constexpr int kUploadDone = UnitUpload::kUploadDone;
    static constexpr int kLastSlot = UnitDownload::kLastSlot;
    static constexpr int kDownloadDone = UnitDownload::kDownloadDone;
    static constexpr int kSaveDelayMs = 300; // tmUpload
    static constexpr int kSavePauseMs = 300; // the pause after saving the unit file

    UnitTransfer(ExchangeHost& conversation, LUnitControl& model, PresetCommandsHost& host,
                 FileDevice& files);
    ~UnitTransfer();
    UnitTransfer(const UnitTransfer&) = delete;
    UnitTransfer& operator=(const UnitTransfer&) = delete;

    // The Upload command: reads every stored preset, then saves a unit file.
    void UploadUnit();
    // tmUpload's handler: saves the unit file from the presets read; the level poll starts again
    // after the pause (tmSavePause), while the window goes on handling events.
    void tmUploadTimer();
    void tmSavePauseTimer();
    // The Download command: reads a unit file and writes it into the processor.
    void DownloadUnitFile();

    int GetUploadPreset() const { return m_upload.GetUploadPreset(); }
    int GetDownloadSlot() const { return m_download.GetDownloadSlot(); }
    bool IsUploading() const { return m_upload.IsUploading(); }
    bool IsDownloading() const { return m_download.IsDownloading(); }
    OneShotTimer& UploadTimer() { return m_tmUpload; }
    OneShotTimer& SavePauseTimer() { return m_tmSavePause; }
    // The level poll waits this long after the unit file is saved; tests shorten it.
    void SetSavePauseMs(int ms);

private:
    void ShowInformationKey(const char16_t* key);

    ExchangeHost& m_conversation;
    UnitUpload& m_upload;
    UnitDownload& m_download;
    ConversationStateHost& m_state;
    ConversationViewHost& m_view;
    ConversationWindowsHost& m_windows;
    LUnitControl& m_model;
    PresetCommandsHost& m_host;
    FileDevice& m_files;
    SettingsFileSaver m_saver;
    OneShotTimer m_tmUpload;
    OneShotTimer m_tmSavePause;
};
