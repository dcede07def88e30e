#pragma once

#include "connection/AwaitedReply.h"
#include "connection/Exchange.h"
#include "model/LUnitControl.h"
#include "model/PresetFiles.h"

#include <array>
#include <functional>

class ExchangeHost;

// The exchange of a unit download (UnitTransfer reads the file and sends the factory default that
// starts it): its acknowledge (DownloadStart) writes the file's DeviceInfo, that acknowledge
// (DownloadPresets) sends the first stored preset chunk by chunk, each chunk's reply the next,
// until every stored slot is sent; then the processor is restarted and the connection ends. Only
// the reply that names the chunk sent last moves it on.
class UnitDownload final : public Exchange {
public:
    static constexpr int kLastSlot = 21;     // a slot of zeros behind the twentieth record
    static constexpr int kDownloadDone = 22; // DownloadSlot once every slot is sent

    explicit UnitDownload(ExchangeHost& conversation) : m_conversation(conversation) {}

    // The unit file's content; the download starts from its first slot.
    void Begin(const LUnitControl::DeviceInfoBytes& deviceInfo, const PresetRecords& records);
    // Runs once the main window is enabled again at the end, before the restart request.
    void SetOnFinished(std::function<void()> onFinished) { m_onFinished = std::move(onFinished); }

    int GetDownloadSlot() const { return m_downloadSlot; }
    bool IsDownloading() const { return m_downloading; }

    // Exchange: DownloadStart and DownloadPresets; the download chunk replies (0x25).
    void OnAcknowledge(AckState state) override;
    ReplyVerdict OnReply(const LCmd& reply, ReplyAnswers answers) override;
    void OnStall() override { m_awaited.Clear(); }
    // The link is gone: the transfer ends where it stood.
    void Abandon() {
        m_downloading = false;
        m_awaited.Clear();
    }

private:
    void WriteDeviceInfo();
    void DownloadNextPreset();
    void SendChunk(int chunk, int presetIndex);
    void FinishDownload();

    ExchangeHost& m_conversation;
    std::function<void()> m_onFinished;
    int m_downloadSlot = 0;
    bool m_downloading = false;
    AwaitedReply m_awaited;
    LUnitControl::DeviceInfoBytes m_deviceInfo{};
    PresetRecords m_records{};
    // The chunks of the slot being sent.
    std::array<DownloadChunk, filefmt::kDownloadChunks> m_chunks{};
};
