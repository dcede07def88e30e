#pragma once

#include <cstdint>
#include <span>

class LCmd;

// The steps of the whole-unit upload and download that the reply dispatcher hands on. The unit
// transfer implements them; without it the dispatcher ignores those replies.
class UnitTransferHooks {
public:
    virtual ~UnitTransferHooks() = default;

    // Reply 0x19, after the model stored the DeviceInfo: select the first preset to upload.
    virtual void SelectPresetForUpload() = 0;
    // Reply 0x28: one chunk of the preset being uploaded.
    virtual void OnPresetChunkReply(const LCmd& reply) = 0;
    // Reply 0x25: the processor took one download chunk.
    virtual void OnDownloadAck(const LCmd& reply) = 0;
    // The acknowledge in AckState 5: send the next stored slot of the unit file.
    virtual void DownloadNextPreset() = 0;
    // The 18 DeviceInfo bytes read from the unit file (AckState 10 writes bytes 1 to 17).
    virtual std::span<const uint8_t> GetUnitFileDeviceInfo() const = 0;

protected:
    UnitTransferHooks() = default;
    UnitTransferHooks(const UnitTransferHooks&) = default;
    UnitTransferHooks& operator=(const UnitTransferHooks&) = default;
};
