#pragma once

#include "connection/SettingsFileSaver.h"
#include "connection/UnitTransferHooks.h"
#include "controls/OneShotTimer.h"
#include "model/LUnitControl.h"
#include "model/PresetFiles.h"

#include <array>
#include <cstdint>
#include <span>

class Conversation;
class ConversationStateHost;
class ConversationViewHost;
class ConversationWindowsHost;
class FileDevice;
class PresetCommandsHost;

// The whole-unit transfer between the processor and a unit file (".unt"). The upload reads
// every preset the processor holds into the parameter model and saves them as a unit file; the
// download writes a unit file's DeviceInfo and stored presets into the processor, which is then
// restarted and the connection closed. Both move on the processor's replies, which the
// conversation's dispatcher hands on through UnitTransferHooks: the owner registers this object
// with Conversation::SetTransferHooks and clears it before this object goes.
class UnitTransfer final : public UnitTransferHooks {
public:
    static constexpr int kNoPreset = 255;    // UploadPreset before a preset is chosen
    static constexpr int kUploadDone = 21;   // UploadPreset once the last preset is read
    static constexpr int kLastSlot = 21;     // a slot of zeros behind the twentieth record
    static constexpr int kDownloadDone = 22; // DownloadSlot once every slot is sent
    static constexpr int kSaveDelayMs = 300; // tmUpload
    static constexpr int kSavePauseMs = 300; // the pause after saving the unit file

    UnitTransfer(Conversation& conversation, LUnitControl& model, PresetCommandsHost& host,
                 FileDevice& files);
    UnitTransfer(const UnitTransfer&) = delete;
    UnitTransfer& operator=(const UnitTransfer&) = delete;

    // The Upload command: reads every stored preset, then saves a unit file.
    void UploadUnit();
    // tmUpload's handler: saves the unit file from the presets read.
    void tmUploadTimer();
    // The Download command: reads a unit file and writes it into the processor.
    void DownloadUnitFile();

    // UnitTransferHooks, called by the conversation's dispatcher.
    void SelectPresetForUpload() override;
    void OnPresetChunkReply(const LCmd& reply) override;
    void OnDownloadAck(const LCmd& reply) override;
    void DownloadNextPreset() override;
    std::span<const uint8_t> GetUnitFileDeviceInfo() const override { return m_deviceInfo; }

    int GetUploadPreset() const { return m_uploadPreset; }
    int GetDownloadSlot() const { return m_downloadSlot; }
    bool IsUploading() const { return m_uploading; }
    bool IsDownloading() const { return m_downloading; }
    OneShotTimer& UploadTimer() { return m_tmUpload; }
    // The user interface stands still this long after the unit file is saved; tests shorten it.
    void SetSavePauseMs(int ms) { m_savePauseMs = ms; }

private:
    void SelectPreset(int preset);
    void Request(uint8_t code, bool append);
    void Request(uint8_t code, uint8_t data0, bool append);
    void SendChunk(int chunk, int presetIndex);
    void FinishDownload();
    void ShowInformationKey(const char16_t* key);

    Conversation& m_conversation;
    ConversationStateHost& m_state;
    ConversationViewHost& m_view;
    ConversationWindowsHost& m_windows;
    LUnitControl& m_model;
    PresetCommandsHost& m_host;
    FileDevice& m_files;
    SettingsFileSaver m_saver;
    OneShotTimer m_tmUpload;
    int m_savePauseMs = kSavePauseMs;

    int m_uploadPreset = 0;
    bool m_uploading = false;

    int m_downloadSlot = 0;
    bool m_downloading = false;
    LUnitControl::DeviceInfoBytes m_deviceInfo{};
    PresetRecords m_records{};
    // The chunks of the slot being sent.
    std::array<DownloadChunk, filefmt::kDownloadChunks> m_chunks{};
};
