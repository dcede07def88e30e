/*
 * Writes a unit file's presets to the processor. Begin keeps copies of the device info and the
 * records and starts at slot 1. The DownloadStart acknowledge writes the device info, and that
 * write's acknowledge starts the first stored preset. Each preset goes as a run of chunks, each
 * sent only after the reply that carries the previous chunk's number. After the last slot, the
 * progress window closes, the finish callback runs, and the processor is reset.
 */
#include "connection/UnitDownload.h"

#include "connection/ConversationHosts.h"
#include "connection/ExchangeHost.h"
#include "connection/ProgressDisplay.h"
#include "model/LCmd.h"

#include <algorithm>

namespace {

constexpr uint16_t kDeviceInfoWriteAddress = 1;
constexpr uint8_t kDeviceInfoWriteCount = 17;

} // namespace

void UnitDownload::Begin(const LUnitControl::DeviceInfoBytes& deviceInfo, const PresetRecords& records) {
    m_deviceInfo = deviceInfo;
    m_records = records;
    m_downloadSlot = 1;
    m_downloading = true;
    // A reply still awaited from an earlier download must not be taken as an answer in this one.
    m_awaited.Clear();
}

void UnitDownload::OnAcknowledge(AckState state) {
    if (state == AckState::DownloadStart) {
        m_conversation.SetAckState(AckState::DownloadPresets);
        WriteDeviceInfo();
        m_conversation.ArmChainWatchdog();
        return;
    }
    // The DeviceInfo is written: the first stored preset of the unit file.
    m_conversation.SetAckState(AckState::Idle);
    // If no slot holds a stored record, DownloadNextPreset finishes at once and stops this
    // watchdog again.
    m_conversation.ArmChainWatchdog();
    DownloadNextPreset();
}

void UnitDownload::WriteDeviceInfo() {
    // Bytes 1 to 17: byte 0 stays the processor's own.
    std::array<uint8_t, kDeviceInfoWriteCount> info{};
    // The copy stays within both arrays: a device info shorter than 18 bytes leaves the rest of
    // info at zero.
    std::copy_n(m_deviceInfo.begin() + 1, std::min(info.size(), m_deviceInfo.size() - 1), info.begin());
    const auto id = static_cast<uint8_t>(m_conversation.Hosts().state.GetDeviceId());
    m_conversation.SendCmd(
        CM_MCS_WRITE_EEPROM(id, kDeviceInfoWriteAddress, kDeviceInfoWriteCount, info.data()), true);
}

ReplyVerdict UnitDownload::OnReply(const LCmd& reply, ReplyAnswers answers) {
    if (reply.GetCommand() != cmd::kDownload || !m_downloading) {
        return ReplyVerdict::Ignored;
    }
    const std::vector<uint8_t>& data = reply.GetData();
    if (data.empty()) {
        return Broken(answers);
    }
    if (!m_awaited.Awaits(cmd::kDownload, data[0])) {
        return ReplyVerdict::Ignored; // a duplicate, or a chunk that was not sent last
    }
    m_awaited.Clear();
    m_conversation.ArmChainWatchdog();
    const int chunk = data[0];
    if (chunk < filefmt::kLastDownloadChunk) {
        // Later chunks of a preset name the slot's index, m_downloadSlot - 1, while chunk 0 takes
        // the index from the record.
        SendChunk(chunk + 1, m_downloadSlot - 1);
        return ReplyVerdict::Taken;
    }
    ++m_downloadSlot;
    // The bar moves once per slot, not per chunk; SetPosition holds it within the range.
    ProgressDisplay(m_conversation, m_conversation.Hosts().windows).SetPosition(m_downloadSlot);
    if (m_downloadSlot > kLastSlot) {
        FinishDownload();
    } else {
        DownloadNextPreset();
    }
    return ReplyVerdict::Taken;
}

void UnitDownload::DownloadNextPreset() {
    if (!m_downloading) {
        return;
    }
    ProgressDisplay progress(m_conversation, m_conversation.Hosts().windows);
    // Slots past kPresetCount and slots without a stored record are skipped one at a time, moving
    // the bar each time. Reaching kDownloadDone without a stored record finishes the download.
    while (m_downloadSlot < kDownloadDone) {
        if (m_downloadSlot <= LUnitControl::kPresetCount) {
            const PresetRecord& record = m_records[static_cast<size_t>(m_downloadSlot - 1)];
            if (IsStoredRecord(record)) {
                // The chunks are built before chunk 0 is sent, because SendChunk reads them again
                // for every later chunk of this preset.
                m_chunks = DownloadChunks(m_records, m_downloadSlot);
                // The preset index of the first chunk comes from the record's first byte, minus 1.
                SendChunk(0, record[0] - 1);
                return;
            }
        }
        ++m_downloadSlot;
        progress.SetPosition(m_downloadSlot);
    }
    FinishDownload();
}

void UnitDownload::SendChunk(int chunk, int presetIndex) {
    const auto id = static_cast<uint8_t>(m_conversation.Hosts().state.GetDeviceId());
    // Only a download reply carrying this chunk number moves the download on.
    m_awaited.Expect(cmd::kDownload, static_cast<uint8_t>(chunk));
    m_conversation.SendCmd(CM_MCS_DOWNLOAD(id, static_cast<uint8_t>(chunk), static_cast<uint8_t>(presetIndex),
                                           m_chunks[static_cast<size_t>(chunk)].data()),
                           true);
}

void UnitDownload::FinishDownload() {
    // From here, OnReply and DownloadNextPreset both return at once.
    m_downloading = false;
    m_awaited.Clear();
    m_conversation.StopChainWatchdog();
    ProgressDisplay progress(m_conversation, m_conversation.Hosts().windows);
    progress.Close();
    progress.ClearStatus();
    m_conversation.Hosts().view.SetMainWindowEnabled(true);
    // The callback runs before the reset command goes out.
    if (m_onFinished) {
        m_onFinished();
    }
    m_conversation.SendCmd(CM_MCS_MCU_RESET(static_cast<uint8_t>(m_conversation.Hosts().state.GetDeviceId())),
                           true);
    // The processor restarts: the connection ends 300 ms from now.
    m_conversation.StartDisconnectTimer();
}
