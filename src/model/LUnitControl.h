#pragma once

#include "ImageLayout.h"
#include "ImageRanges.h"
#include "LinkGroup.h"
#include "Records.h"
#include "UnitHost.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// How a reply handler fared with the reply's data.
enum class ReplyStatus {
    Applied, // the whole layout was read and applied
    Short,   // the reply ended early: the bytes before the first missing one were applied
    Ignored, // the reply does not fit the model's buffers (index or length): nothing changed
};

// The editor's copy of the processor's settings. Editors read values through the getters and
// change them through the setters, which store the value and turn it into one command for the
// processor. Channels are ChannelIndex values (0 InA, 1 InB, 2..7 Out1..Out6); a call with a
// channel, band or input outside its range reads zeros and changes nothing.
class LUnitControl {
public:
    static constexpr int kPresetCount = 20;
    static constexpr size_t kDeviceInfoBytes = 18;
    static constexpr size_t kChunkCount = 19;
    static constexpr size_t kChunkBytes = 50;
    static constexpr size_t kChunkReplyBytes = 1 + kChunkBytes; // the chunk number, then its bytes
    // A stored preset: its number, then image bytes 0 to 925 as the processor sent them.
    static constexpr size_t kStoredPresetBytes = 927;
    using StoredPreset = std::array<uint8_t, kStoredPresetBytes>;
    using DeviceInfoBytes = std::array<uint8_t, kDeviceInfoBytes>;
    using ChannelName = std::span<const uint8_t, layout::kChannelNameBytes>;
    using PresetName = std::span<const uint8_t, layout::kPresetNameBytes>;

    explicit LUnitControl(UnitHost& host);
    LUnitControl(const LUnitControl&) = delete;
    LUnitControl& operator=(const LUnitControl&) = delete;

    // Getters; none has a side effect.
    uint16_t GetGain(int ch) const;
    uint16_t GetDelay(int ch) const;
    int GetPolarity(int ch) const;
    bool IsMuted(int ch) const;
    PeqBand GetPeqBand(int ch, int band) const;
    bool IsPeqBypassed(int ch, int band) const;
    uint16_t GetGeqBand(int inputCh, int band) const;
    PeqBand GetDefaultPeqBand(int ch, int band) const;
    uint16_t GetDefaultGeqBand(int inputCh, int band) const;
    CrossoverFilters GetFilters(int ch) const;
    GateParams GetGate(int inputCh) const;
    CompParams GetComp(int outputCh) const;
    LimitParams GetLimit(int outputCh) const;
    // The channel's 8 name bytes in place; they need not end in a zero byte.
    ChannelName GetChannelName(int ch) const;
    uint16_t GetLinkMask(int ch) const;
    uint16_t GetRoutingMask(int outputCh) const;
    uint16_t GetMixGain(int outputCh, int input) const;
    uint16_t GetDelayUnit() const;
    uint16_t GetEqBypassMask(int ch) const;
    uint16_t GetGeqBypassMask() const;
    uint16_t GetTestMode() const;
    uint16_t GetSineIndex() const;
    // The 14 preset-name bytes of the image in place; they need not end in a zero byte.
    PresetName GetPresetName() const;
    bool IsPresetUsed(int k) const;

    // The channels of ch's link group, as a mask of its side (see GetLinkGroupMask in LinkGroup.h).
    uint16_t GetLinkGroupMask(int ch) const;
    LinkMasks GetLinkMasks() const;

    // Setters. The group setters store into every channel of the edited channel's link group;
    // each sending setter then sends one command for the edited channel alone unless the host
    // is updating its controls.
    void SetGain(int ch, uint16_t gainCode);
    void SetDelay(int ch, uint16_t samples);
    void SetPolarity(int ch, uint16_t value);
    void SetMute(int ch, int on);
    void SetPeqBand(int ch, int band, const PeqBand& peq, int bypass);
    void SetGeqBand(int inputCh, int band, uint16_t gainCode);
    void SetHighPass(int ch, const CrossoverFilters& filters);
    void SetLowPass(int ch, const CrossoverFilters& filters);
    void SetGate(int inputCh, const GateParams& gate);
    void SetComp(int outputCh, const CompParams& comp);
    void SetLimit(int outputCh, const LimitParams& limit);
    void SetMatrix(int outputCh, int input, int on);
    void SetMix(int outputCh, int input, uint16_t mixCode);
    void SetDelayUnit(uint16_t delayUnit);
    void SetLink(int ch, uint16_t mask);
    void SetChannelName(int ch, ChannelName name);
    void SetEqBypassMask(int ch, uint16_t mask);
    void SetGeqBypassMask(uint16_t mask);
    void SetPresetUsed(int k);

    // Whole-model operations.
    void LoadDefaults();
    // Puts a whole image back (one taken with GetImage), sending nothing.
    void RestoreImage(const UnitImage& image) { m_image = image; }
    // Copies the processing values of source onto destination (same side), sending nothing.
    // Returns false, changing nothing, for channels of different sides.
    bool CopyChannel(int source, int destination);

    // Reply receivers; data is the reply's data bytes.
    // The last chunk completes the image, which is brought into range (see BringIntoRange) as it
    // is taken: the controls can show nothing else, and an edit sends its whole record.
    ReplyStatus ReceiveCurrentChunk(std::span<const uint8_t> data);
    // The values the image last read from the processor held out of their ranges, as it held
    // them; empty when all were in range.
    const std::vector<ImageRangeFault>& MendedOnArrival() const { return m_mendedOnArrival; }
    ReplyStatus ReceivePresetChunk(int preset, std::span<const uint8_t> data);
    ReplyStatus StoreDeviceInfo(std::span<const uint8_t> data);
    ReplyStatus ApplyPresetFlagsReply(std::span<const uint8_t> data);
    ReplyStatus ApplyCurrentNameReply(std::span<const uint8_t> name);
    ReplyStatus ApplyPresetNameReply(int row, std::span<const uint8_t> data);
    void ResetPresetNames();

    // Parses a preset file's body (image bytes 2 to 915 in image order; bytes after the first
    // 914 are not read) into the image and sends every parameter. A body shorter than 914
    // bytes is refused: nothing changes, nothing is sent.
    bool LoadImageAndSend(std::span<const uint8_t> body);
    // A preset file without its closing CR LF: FileIdentity, then image bytes 2 to 915.
    std::vector<uint8_t> SerializeImage() const;

    const UnitImage& GetImage() const { return m_image; }
    const DeviceInfoBytes& GetDeviceInfo() const { return m_deviceInfo; }
    // Stored preset p (1 to 20); a zero record for any other p.
    const StoredPreset& GetStoredPreset(int preset) const;

private:
    uint16_t Word(size_t offset) const;
    void PutWord(size_t offset, uint16_t value);
    ReplyStatus ReceiveChunk(std::span<const uint8_t> data, bool& complete);
    void Send(const LCmd& command, bool append);
    void SendUnlessUpdating(const LCmd& command, bool append);
    uint8_t Address() const;
    void SendChannelFields(int ch);

    UnitHost& m_host;
    UnitImage m_image{};
    std::array<uint8_t, kPresetCount> m_presetUsed{};
    DeviceInfoBytes m_deviceInfo{};
    std::array<uint8_t, kChunkCount * kChunkBytes> m_chunkBuffer{};
    std::vector<ImageRangeFault> m_mendedOnArrival;
    std::array<StoredPreset, kPresetCount> m_storedPresets{};
};
