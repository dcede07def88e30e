/*
 * Keeps a byte image of the processor's parameters, laid out by the layout offsets, together with
 * preset-used flags, stored preset images and device info, and sends edits to the processor
 * through the UnitHost. A setter first checks the channel, then writes the value into the image
 * for every channel of the link group, then sends one command for the addressed channel unless the
 * host reports UI updating. Replies arrive in chunks that ReceiveChunk gathers into m_chunkBuffer;
 * once the last chunk comes in whole, that buffer is copied into the image or into a stored-preset
 * slot. Loading a file body writes the image and then sends every parameter, and SerializeImage
 * writes the body back out after a file identity.
 */
#include "LUnitControl.h"

#include "ByteIo.h"
#include "DefaultImage.h"
#include "ImageCodec.h"
#include "LCmd.h"

#include <algorithm>

using namespace layout;

namespace {

// Completion is judged only by this chunk index arriving full, not by whether earlier chunks did.
constexpr int kLastChunk = 18;

// The number of PEQ bands depends on the channel, so the band limit comes from PeqBandCount(ch).
bool IsPeqBand(int ch, int band) {
    return IsChannel(ch) && band >= 0 && band < PeqBandCount(ch);
}
bool IsGeqBand(int ch, int band) {
    return IsInput(ch) && band >= 0 && band < kGeqBands;
}
bool IsMixInput(int input) {
    return input >= 0 && input < kInputCount;
}
bool IsPresetIndex(int k) {
    return k >= 0 && k < LUnitControl::kPresetCount;
}
// Sets or clears `bit` in `word`: word 0x0005, bit 0x0004, off gives 0x0001.
uint16_t WithBit(uint16_t word, uint16_t bit, bool on) {
    return on ? static_cast<uint16_t>(word | bit) : static_cast<uint16_t>(word & ~bit);
}
uint8_t Flag(bool on) {
    return on ? 1 : 0;
}

// Calls f for every channel of ch's link group, in ChannelIndex order.
template <class F> void ForEachInGroup(const LUnitControl& model, int ch, F&& f) {
    const uint16_t group = model.GetLinkGroupMask(ch);
    const int first = SideFirstChannel(ch);
    // Only channels of ch's side are visited, from SideFirstChannel(ch) for SideChannelCount(ch)
    // entries, and each is tested by its SideBit in the group mask.
    for (int k = first; k < first + SideChannelCount(ch); ++k) {
        if ((group & SideBit(k)) != 0) {
            f(k);
        }
    }
}

} // namespace

LUnitControl::LUnitControl(UnitHost& host) : m_host(host) {
    // The image holds the defaults before any reply has filled it.
    LoadDefaults();
}

// ---- getters ---------------------------------------------------------------------------------

uint16_t LUnitControl::Word(size_t offset) const {
    // A little-endian 16-bit word at a byte offset into m_image.
    return GetLe16(m_image, offset);
}

void LUnitControl::PutWord(size_t offset, uint16_t value) {
    PutLe16(m_image, offset, value);
}

uint16_t LUnitControl::GetGain(int ch) const {
    // As with the other getters, an invalid index gives a zeroed value instead of failing.
    return IsChannel(ch) ? Word(GainOffset(ch)) : 0;
}

uint16_t LUnitControl::GetDelay(int ch) const {
    return IsChannel(ch) ? Word(DelayOffset(ch)) : 0;
}

int LUnitControl::GetPolarity(int ch) const {
    // Any nonzero stored word reads back as 1.
    return IsChannel(ch) && Word(PolarityOffset(ch)) != 0 ? 1 : 0;
}

bool LUnitControl::IsMuted(int ch) const {
    // Mute is one bit per channel, its SideBit, inside a mask word that channels share.
    return IsChannel(ch) && (Word(MuteMaskOffset(ch)) & SideBit(ch)) != 0;
}

PeqBand LUnitControl::GetPeqBand(int ch, int band) const {
    return IsPeqBand(ch, band) ? ReadPeqBand(m_image, PeqOffset(ch, band)) : PeqBand{0, 0, 0, 0};
}

bool LUnitControl::IsPeqBypassed(int ch, int band) const {
    // The bypass of band b is bit 1 << b of the channel's band-bypass word.
    return IsPeqBand(ch, band) && (Word(BandBypassOffset(ch)) & (1u << band)) != 0;
}

uint16_t LUnitControl::GetGeqBand(int inputCh, int band) const {
    return IsGeqBand(inputCh, band) ? Word(GeqOffset(inputCh, band)) : 0;
}

PeqBand LUnitControl::GetDefaultPeqBand(int ch, int band) const {
    // Reads DefaultImage(), not the live image, so it gives the factory band settings.
    return IsPeqBand(ch, band) ? ReadPeqBand(DefaultImage(), PeqOffset(ch, band)) : PeqBand{0, 0, 0, 0};
}

uint16_t LUnitControl::GetDefaultGeqBand(int inputCh, int band) const {
    return IsGeqBand(inputCh, band) ? GetLe16(DefaultImage(), GeqOffset(inputCh, band)) : 0;
}

CrossoverFilters LUnitControl::GetFilters(int ch) const {
    return IsChannel(ch) ? ReadFilters(m_image, FiltersOffset(ch)) : CrossoverFilters{0, 0, 0, 0};
}

GateParams LUnitControl::GetGate(int inputCh) const {
    return IsInput(inputCh) ? ReadGate(m_image, GateOffset(inputCh)) : GateParams{0, 0, 0, 0};
}

CompParams LUnitControl::GetComp(int outputCh) const {
    return IsOutput(outputCh) ? ReadComp(m_image, CompOffset(outputCh)) : CompParams{0, 0, 0, 0, 0};
}

LimitParams LUnitControl::GetLimit(int outputCh) const {
    return IsOutput(outputCh) ? ReadLimit(m_image, LimitOffset(outputCh)) : LimitParams{0, 0, 0, 0};
}

LUnitControl::ChannelName LUnitControl::GetChannelName(int ch) const {
    // An invalid channel gets this zero-filled static array instead of bytes from the image.
    static const std::array<uint8_t, kChannelNameBytes> noName{};
    if (!IsChannel(ch)) {
        return ChannelName(noName);
    }
    return ChannelName(m_image.data() + NameOffset(ch), kChannelNameBytes);
}

uint16_t LUnitControl::GetLinkMask(int ch) const {
    return IsChannel(ch) ? Word(LinkMaskOffset(ch)) : 0;
}

uint16_t LUnitControl::GetRoutingMask(int outputCh) const {
    return IsOutput(outputCh) ? Word(RoutingOffset(outputCh)) : 0;
}

uint16_t LUnitControl::GetMixGain(int outputCh, int input) const {
    return IsOutput(outputCh) && IsMixInput(input) ? Word(MixOffset(outputCh, input)) : 0;
}

uint16_t LUnitControl::GetDelayUnit() const {
    return Word(kDelayUnit);
}

uint16_t LUnitControl::GetEqBypassMask(int ch) const {
    return IsChannel(ch) ? Word(EqBypassOffset(ch)) : 0;
}

uint16_t LUnitControl::GetGeqBypassMask() const {
    return Word(kGeqBypass);
}

uint16_t LUnitControl::GetTestMode() const {
    return Word(kTestMode);
}

uint16_t LUnitControl::GetSineIndex() const {
    return Word(kSineStep);
}

LUnitControl::PresetName LUnitControl::GetPresetName() const {
    return PresetName(m_image.data() + kPresetName, kPresetNameBytes);
}

bool LUnitControl::IsPresetUsed(int k) const {
    // k is 0-based here, unlike the 1-based preset numbers of GetStoredPreset.
    return IsPresetIndex(k) && m_presetUsed[static_cast<size_t>(k)] != 0;
}

uint16_t LUnitControl::GetLinkGroupMask(int ch) const {
    return ::GetLinkGroupMask(GetLinkMasks(), ch);
}

LinkMasks LUnitControl::GetLinkMasks() const {
    // The masks are gathered from the image on every call, so a group lookup always sees the
    // current link words.
    LinkMasks masks{};
    for (int ch = 0; ch < kChannelCount; ++ch) {
        masks[static_cast<size_t>(ch)] = GetLinkMask(ch);
    }
    return masks;
}

const LUnitControl::StoredPreset& LUnitControl::GetStoredPreset(int preset) const {
    static const StoredPreset none{};
    // Presets are numbered 1..kPresetCount and stored at preset - 1; any other number gets a
    // static empty entry.
    if (preset < 1 || preset > kPresetCount) {
        return none;
    }
    return m_storedPresets[static_cast<size_t>(preset - 1)];
}

// ---- sending ---------------------------------------------------------------------------------

uint8_t LUnitControl::Address() const {
    // Only the low 8 bits of the device ID become the frame address.
    return static_cast<uint8_t>(m_host.GetDeviceId());
}

void LUnitControl::Send(const LCmd& command, bool append) {
    m_host.SendCmd(command, append);
}

void LUnitControl::SendUnlessUpdating(const LCmd& command, bool append) {
    // While the host is updating the UI the image still changes, but no command is sent.
    if (!m_host.IsUiUpdating()) {
        Send(command, append);
    }
}

// ---- setters ---------------------------------------------------------------------------------

void LUnitControl::SetGain(int ch, uint16_t gainCode) {
    if (!IsChannel(ch)) {
        return;
    }
    // Every linked channel's image is written, but only one command goes out, and it addresses ch.
    ForEachInGroup(*this, ch, [&](int k) { PutWord(GainOffset(k), gainCode); });
    SendUnlessUpdating(CM_MCS_GAIN(Address(), static_cast<uint8_t>(ch), gainCode), false);
}

void LUnitControl::SetDelay(int ch, uint16_t samples) {
    if (!IsChannel(ch)) {
        return;
    }
    ForEachInGroup(*this, ch, [&](int k) { PutWord(DelayOffset(k), samples); });
    SendUnlessUpdating(CM_MCS_DELAY(Address(), static_cast<uint8_t>(ch), samples), false);
}

void LUnitControl::SetPolarity(int ch, uint16_t value) {
    if (!IsChannel(ch)) {
        return;
    }
    ForEachInGroup(*this, ch, [&](int k) { PutWord(PolarityOffset(k), value); });
    SendUnlessUpdating(CM_MCS_POLARITY(Address(), static_cast<uint8_t>(ch), value), false);
}

void LUnitControl::SetMute(int ch, int on) {
    if (!IsChannel(ch)) {
        return;
    }
    ForEachInGroup(*this, ch, [&](int k) {
        const size_t offset = MuteMaskOffset(k);
        PutWord(offset, WithBit(Word(offset), SideBit(k), on != 0));
    });
    // The wire carries the caller's value as it is; the editors pass 1 or 0.
    SendUnlessUpdating(CM_MCS_MUTE(Address(), static_cast<uint8_t>(ch), static_cast<uint8_t>(on)), false);
}

void LUnitControl::SetPeqBand(int ch, int band, const PeqBand& peq, int bypass) {
    if (!IsPeqBand(ch, band)) {
        return;
    }
    // One bit per band in a 16-bit word, so band numbers stay below 16.
    const auto bandBit = static_cast<uint16_t>(1u << band);
    ForEachInGroup(*this, ch, [&](int k) {
        WritePeqBand(m_image, PeqOffset(k, band), peq);
        PutWord(BandBypassOffset(k), WithBit(Word(BandBypassOffset(k)), bandBit, bypass != 0));
    });
    SendUnlessUpdating(
        CM_MCS_PEQ(Address(), static_cast<uint8_t>(ch), static_cast<uint8_t>(band), peq, Flag(bypass != 0)),
        false);
    // Only ch is reported as changed, not the linked channels whose image was also written.
    m_host.MarkCurveChanged(ch);
}

void LUnitControl::SetGeqBand(int inputCh, int band, uint16_t gainCode) {
    if (!IsGeqBand(inputCh, band)) {
        return;
    }
    ForEachInGroup(*this, inputCh, [&](int k) { PutWord(GeqOffset(k, band), gainCode); });
    SendUnlessUpdating(
        CM_MCS_GEQ(Address(), static_cast<uint8_t>(inputCh), static_cast<uint8_t>(band), gainCode), false);
    m_host.MarkCurveChanged(inputCh);
}

void LUnitControl::SetHighPass(int ch, const CrossoverFilters& filters) {
    if (!IsChannel(ch)) {
        return;
    }
    ForEachInGroup(*this, ch, [&](int k) {
        // Read-modify-write keeps each linked channel's own low-pass fields while it replaces the
        // high-pass ones.
        CrossoverFilters f = ReadFilters(m_image, FiltersOffset(k));
        f.hpFreq = filters.hpFreq;
        f.hpSlope = filters.hpSlope;
        WriteFilters(m_image, FiltersOffset(k), f);
    });
    SendUnlessUpdating(CM_MCS_HIGH_PASS(Address(), static_cast<uint8_t>(ch), filters.hpFreq, filters.hpSlope),
                       false);
    m_host.MarkCurveChanged(ch);
}

void LUnitControl::SetLowPass(int ch, const CrossoverFilters& filters) {
    if (!IsChannel(ch)) {
        return;
    }
    ForEachInGroup(*this, ch, [&](int k) {
        // Likewise keeps each linked channel's high-pass fields.
        CrossoverFilters f = ReadFilters(m_image, FiltersOffset(k));
        f.lpFreq = filters.lpFreq;
        f.lpSlope = filters.lpSlope;
        WriteFilters(m_image, FiltersOffset(k), f);
    });
    SendUnlessUpdating(CM_MCS_LOW_PASS(Address(), static_cast<uint8_t>(ch), filters.lpFreq, filters.lpSlope),
                       false);
    m_host.MarkCurveChanged(ch);
}

void LUnitControl::SetGate(int inputCh, const GateParams& gate) {
    if (!IsInput(inputCh)) {
        return;
    }
    ForEachInGroup(*this, inputCh, [&](int k) { WriteGate(m_image, GateOffset(k), gate); });
    SendUnlessUpdating(CM_MCS_GATE(Address(), static_cast<uint8_t>(inputCh), gate), false);
}

void LUnitControl::SetComp(int outputCh, const CompParams& comp) {
    if (!IsOutput(outputCh)) {
        return;
    }
    ForEachInGroup(*this, outputCh, [&](int k) { WriteComp(m_image, CompOffset(k), comp); });
    SendUnlessUpdating(CM_MCS_COMP(Address(), static_cast<uint8_t>(outputCh), comp), false);
}

void LUnitControl::SetLimit(int outputCh, const LimitParams& limit) {
    if (!IsOutput(outputCh)) {
        return;
    }
    ForEachInGroup(*this, outputCh, [&](int k) { WriteLimit(m_image, LimitOffset(k), limit); });
    SendUnlessUpdating(CM_MCS_LIMIT(Address(), static_cast<uint8_t>(outputCh), limit), false);
}

void LUnitControl::SetMatrix(int outputCh, int input, int on) {
    if (!IsOutput(outputCh) || !IsMixInput(input)) {
        return;
    }
    // Matrix and mix edits change only the addressed output, with no link-group pass.
    const size_t offset = RoutingOffset(outputCh);
    const uint16_t mask = WithBit(Word(offset), static_cast<uint16_t>(1u << input), on != 0);
    PutWord(offset, mask);
    // The full updated mask is sent, but the command keeps only its low 8 bits.
    SendUnlessUpdating(CM_MCS_MATRIX(Address(), static_cast<uint8_t>(outputCh), mask), false);
}

void LUnitControl::SetMix(int outputCh, int input, uint16_t mixCode) {
    if (!IsOutput(outputCh) || !IsMixInput(input)) {
        return;
    }
    PutWord(MixOffset(outputCh, input), mixCode);
    SendUnlessUpdating(
        CM_MCS_MIX(Address(), static_cast<uint8_t>(outputCh), static_cast<uint8_t>(input), mixCode), false);
}

void LUnitControl::SetDelayUnit(uint16_t delayUnit) {
    PutWord(kDelayUnit, delayUnit);
    // The whole word is stored, but only its low byte is sent.
    SendUnlessUpdating(CM_MCS_DELAYUNIT(Address(), static_cast<uint8_t>(delayUnit & 0xFF)), false);
}

void LUnitControl::SetLink(int ch, uint16_t mask) {
    if (!IsChannel(ch)) {
        return;
    }
    PutWord(LinkMaskOffset(ch), mask);
    // The link command and the channel name below pass append true, unlike the parameter setters,
    // which pass false.
    SendUnlessUpdating(
        CM_MCS_CMD(Address(), cmd::kLink, static_cast<uint8_t>(ch), static_cast<uint8_t>(mask & 0xFF)), true);
}

void LUnitControl::SetChannelName(int ch, ChannelName name) {
    if (!IsChannel(ch)) {
        return;
    }
    CopyBytes(name, 0, m_image, NameOffset(ch), kChannelNameBytes);
    SendUnlessUpdating(CM_MCS_CHANNEL_NAME(Address(), static_cast<uint8_t>(ch), name.data()), true);
}

void LUnitControl::SetEqBypassMask(int ch, uint16_t mask) {
    // Both bypass-mask setters change only the image and send nothing.
    if (IsChannel(ch)) {
        PutWord(EqBypassOffset(ch), mask);
    }
}

void LUnitControl::SetGeqBypassMask(uint16_t mask) {
    PutWord(kGeqBypass, mask);
}

void LUnitControl::SetPresetUsed(int k) {
    if (IsPresetIndex(k)) {
        m_presetUsed[static_cast<size_t>(k)] = 1;
    }
}

// ---- whole-model operations ------------------------------------------------------------------

void LUnitControl::LoadDefaults() {
    // Only the image is replaced; preset flags, stored presets and device info stay as they are.
    m_image = DefaultImage();
}

bool LUnitControl::CopyChannel(int source, int destination) {
    // Source and destination must both be inputs or both outputs; copying a channel onto itself
    // succeeds without changing anything.
    if (!IsChannel(source) || !IsChannel(destination) || IsInput(source) != IsInput(destination)) {
        return false;
    }
    if (source == destination) {
        return true;
    }
    // The band-bypass word belongs to the channel, so it is copied whole.
    PutWord(BandBypassOffset(destination), Word(BandBypassOffset(source)));

    const uint16_t destBit = SideBit(destination);
    // Mute and EQ bypass are bits in shared masks: each mask word is read at the source's offset,
    // and the destination's bit there is set to match the source's bit.
    for (const size_t maskOffset : {MuteMaskOffset(source), EqBypassOffset(source)}) {
        const bool on = (Word(maskOffset) & SideBit(source)) != 0;
        PutWord(maskOffset, WithBit(Word(maskOffset), destBit, on));
    }

    const size_t first = IsInput(source) ? in::kCopyFirst : out::kCopyFirst;
    const size_t end = IsInput(source) ? in::kCopyEnd : out::kCopyEnd;
    // Only the byte range kCopyFirst..kCopyEnd of the channel block is copied, and nothing is sent
    // to the processor.
    CopyBytes(m_image, ChannelBase(source) + first, m_image, ChannelBase(destination) + first, end - first);
    return true;
}

ReplyStatus LUnitControl::ReceiveChunk(std::span<const uint8_t> data, bool& complete) {
    complete = false;
    if (data.empty()) {
        return ReplyStatus::Ignored;
    }
    // Byte 0 is the chunk index and the rest is its payload, placed at kChunkBytes * chunk: chunk
    // 3 lands at byte 3 * kChunkBytes.
    const size_t chunk = data[0];
    const std::span<const uint8_t> bytes = data.subspan(1);
    // A bad index or an oversized payload is dropped before anything is written.
    if (chunk >= kChunkCount || bytes.size() > kChunkBytes) {
        return ReplyStatus::Ignored;
    }
    CopyBytes(bytes, 0, m_chunkBuffer, kChunkBytes * chunk, bytes.size());
    if (bytes.size() < kChunkBytes) {
        // An incomplete last chunk does not complete the image.
        return ReplyStatus::Short;
    }
    complete = chunk == kLastChunk;
    return ReplyStatus::Applied;
}

ReplyStatus LUnitControl::ReceiveCurrentChunk(std::span<const uint8_t> data) {
    bool complete = false;
    const ReplyStatus status = ReceiveChunk(data, complete);
    if (complete) {
        // The leading word is the model's own: the processor's value there is not taken.
        CopyBytes(m_chunkBuffer, 2, m_image, 2, kImageSize - 2);
        // Range-checking starts at byte 2 too, matching the copied part, and its result is kept in
        // m_mendedOnArrival.
        m_mendedOnArrival = BringIntoRange(std::span(m_image).subspan(2), 2);
    }
    return status;
}

ReplyStatus LUnitControl::ReceivePresetChunk(int preset, std::span<const uint8_t> data) {
    if (preset < 1 || preset > kPresetCount) {
        return ReplyStatus::Ignored;
    }
    bool complete = false;
    const ReplyStatus status = ReceiveChunk(data, complete);
    if (complete) {
        StoredPreset& entry = m_storedPresets[static_cast<size_t>(preset - 1)];
        // Byte 0 of a stored preset is its number; the chunk buffer follows from byte 1.
        entry[0] = static_cast<uint8_t>(preset);
        CopyBytes(m_chunkBuffer, 0, entry, 1, kStoredPresetBytes - 1);
    }
    return status;
}

ReplyStatus LUnitControl::StoreDeviceInfo(std::span<const uint8_t> data) {
    // Data longer than the buffer is refused. Shorter data overwrites only its own length, and the
    // rest keeps older bytes.
    if (data.size() > kDeviceInfoBytes) {
        return ReplyStatus::Ignored;
    }
    CopyBytes(data, 0, m_deviceInfo, 0, data.size());
    return data.size() < kDeviceInfoBytes ? ReplyStatus::Short : ReplyStatus::Applied;
}

ReplyStatus LUnitControl::ApplyPresetFlagsReply(std::span<const uint8_t> data) {
    const size_t count = std::min(data.size(), m_presetUsed.size());
    for (size_t k = 0; k < count; ++k) {
        // Only 0xFF marks a preset as used. Flags beyond a short reply keep their old values.
        m_presetUsed[k] = data[k] == 0xFF ? 1 : 0;
    }
    return count < m_presetUsed.size() ? ReplyStatus::Short : ReplyStatus::Applied;
}

ReplyStatus LUnitControl::ApplyCurrentNameReply(std::span<const uint8_t> name) {
    const size_t count = std::min(name.size(), kPresetNameBytes);
    // A short name overwrites only the first `count` bytes of the stored name.
    CopyBytes(name, 0, m_image, kPresetName, count);
    return count < kPresetNameBytes ? ReplyStatus::Short : ReplyStatus::Applied;
}

ReplyStatus LUnitControl::ApplyPresetNameReply(int row, std::span<const uint8_t> data) {
    if (row < 1 || row > kPresetCount) {
        return ReplyStatus::Ignored;
    }
    // [index, 14 name bytes]: a shorter reply never yields a whole name, so the rows keep theirs.
    if (data.size() < 1 + kPresetNameBytes) {
        return ReplyStatus::Short;
    }
    // data[0], the index, is not read; the row comes from the caller.
    PresetNameBytes name{};
    for (size_t i = 0; i < kPresetNameBytes; ++i) {
        const uint8_t b = data[1 + i];
        // Zero bytes are shown as spaces.
        name[i] = b == 0 ? static_cast<uint8_t>(' ') : b;
    }
    // The Recall list is 1-based and the Store list 0-based, so preset row 3 goes to Recall row 3
    // and Store row 2.
    m_host.SetPresetName(PresetList::Recall, row, name);
    m_host.SetPresetName(PresetList::Store, row - 1, name);
    return ReplyStatus::Applied;
}

void LUnitControl::ResetPresetNames() {
    PresetNameBytes name{};
    std::copy(kDefaultPresetName.begin(), kDefaultPresetName.end(), name.begin());
    // The same default name fills every row of both lists, with the same row offset as
    // ApplyPresetNameReply.
    for (int row = 1; row <= kPresetCount; ++row) {
        m_host.SetPresetName(PresetList::Recall, row, name);
    }
    for (int row = 0; row < kPresetCount; ++row) {
        m_host.SetPresetName(PresetList::Store, row, name);
    }
}

void LUnitControl::SendChannelFields(int ch) {
    const uint8_t a = Address();
    const auto c = static_cast<uint8_t>(ch);
    // Everything is sent unconditionally and appended. The order is name, then gate and GEQ for
    // inputs or matrix and mix for outputs, then filters, then compressor and limiter for outputs,
    // then gain, polarity, delay and link.
    Send(CM_MCS_CHANNEL_NAME(a, c, GetChannelName(ch).data()), true);
    if (IsInput(ch)) {
        Send(CM_MCS_GATE(a, c, GetGate(ch)), true);
        for (int band = 0; band < kGeqBands; ++band) {
            Send(CM_MCS_GEQ(a, c, static_cast<uint8_t>(band), GetGeqBand(ch, band)), true);
        }
    } else {
        Send(CM_MCS_MATRIX(a, c, GetRoutingMask(ch)), true);
        // Only mix inputs 0 and 1 are sent.
        Send(CM_MCS_MIX(a, c, 0, GetMixGain(ch, 0)), true);
        Send(CM_MCS_MIX(a, c, 1, GetMixGain(ch, 1)), true);
    }
    const CrossoverFilters filters = GetFilters(ch);
    Send(CM_MCS_HIGH_PASS(a, c, filters.hpFreq, filters.hpSlope), true);
    Send(CM_MCS_LOW_PASS(a, c, filters.lpFreq, filters.lpSlope), true);
    if (IsOutput(ch)) {
        Send(CM_MCS_COMP(a, c, GetComp(ch)), true);
        Send(CM_MCS_LIMIT(a, c, GetLimit(ch)), true);
    }
    Send(CM_MCS_GAIN(a, c, GetGain(ch)), true);
    // The raw polarity word is passed; CM_MCS_POLARITY reduces it to 0 or 1.
    Send(CM_MCS_POLARITY(a, c, Word(PolarityOffset(ch))), true);
    Send(CM_MCS_DELAY(a, c, GetDelay(ch)), true);
    Send(CM_MCS_CMD(a, cmd::kLink, c, static_cast<uint8_t>(GetLinkMask(ch) & 0xFF)), true);
}

bool LUnitControl::LoadImageAndSend(std::span<const uint8_t> body) {
    // A short body is refused before the image is touched.
    if (body.size() < kBodyBytes) {
        return false;
    }
    // The body has the image's own layout, so it is stored whole and the parameters are then
    // sent from the image in the file's order. Sending ignores UiUpdating: a loaded file always
    // goes to the processor.
    CopyBytes(body, 0, m_image, kBodyFirst, kBodyBytes);

    const uint8_t a = Address();
    Send(CM_MCS_PRESETNAME(a, m_image.data() + kPresetName), true);
    for (int ch = 0; ch < kChannelCount; ++ch) {
        SendChannelFields(ch);
    }
    for (int ch = 0; ch < kChannelCount; ++ch) {
        // Mutes and PEQ bands go out in passes of their own, after the fields of all channels.
        Send(CM_MCS_MUTE(a, static_cast<uint8_t>(ch), Flag(IsMuted(ch))), true);
    }
    for (int ch = 0; ch < kChannelCount; ++ch) {
        for (int band = 0; band < PeqBandCount(ch); ++band) {
            Send(CM_MCS_PEQ(a, static_cast<uint8_t>(ch), static_cast<uint8_t>(band), GetPeqBand(ch, band),
                            Flag(IsPeqBypassed(ch, band))),
                 true);
        }
    }
    return true;
}

std::vector<uint8_t> LUnitControl::SerializeImage() const {
    // The output is the file identity followed by the kBodyBytes image bytes starting at
    // kBodyFirst, the same span LoadImageAndSend reads.
    std::vector<uint8_t> out(FileIdentity.size() + kBodyBytes);
    std::copy(FileIdentity.begin(), FileIdentity.end(), out.begin());
    CopyBytes(m_image, kBodyFirst, out, FileIdentity.size(), kBodyBytes);
    return out;
}
