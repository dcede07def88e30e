/*
 * Applies the editor's parameter commands to the simulated processor's UnitImage.
 * ApplyValueCommand sorts a command into one of two kinds. A group value is stored into every
 * channel of the addressed channel's link group, which is read from the image's own link masks. A
 * single value goes to one channel or to a global field. Both paths check the data length and the
 * channel or band range first, and skip the store when these do not fit. CopyChannelSettings
 * copies one channel's fields, and its bits in the shared masks, to another channel of the same
 * side.
 */
#include "SimValueCommands.h"

#include "model/ByteIo.h"
#include "model/LinkGroup.h"

#include <optional>
#include <vector>

namespace {

using Data = std::vector<uint8_t>;

// Gives the channel number held in d[index], or nothing when that byte is missing or is not below
// kChannelCount.
std::optional<int> Channel(const Data& d, size_t index) {
    if (index >= d.size() || d[index] >= kChannelCount) {
        return std::nullopt;
    }
    return d[index];
}

// Reads a little-endian 16-bit value from d[index] and d[index + 1]: bytes 0x34, 0x12 give 0x1234.
// Callers check the data size before calling.
uint16_t Word(const Data& d, size_t index) {
    return static_cast<uint16_t>(d[index] | (d[index + 1] << 8));
}

// Read-modify-write of one bit in a little-endian 16-bit mask. The other bits are left as they
// were.
void SetBit(UnitImage& image, size_t offset, int bit, bool on) {
    uint16_t mask = GetLe16(image, offset);
    const auto b = static_cast<uint16_t>(1u << bit);
    mask = on ? static_cast<uint16_t>(mask | b) : static_cast<uint16_t>(mask & ~b);
    PutLe16(image, offset, mask);
}

// Gives the position of ch within its own side, which is the bit that ch owns in the per-side
// masks.
int SideIndex(int ch) {
    return ch - SideFirstChannel(ch);
}

// The channels that a group value addressed to ch lands on.
std::vector<int> GroupOf(const UnitImage& image, int ch) {
    LinkMasks masks{};
    for (int k = 0; k < kChannelCount; ++k) {
        masks[static_cast<size_t>(k)] = GetLe16(image, layout::LinkMaskOffset(k));
    }
    const uint16_t group = GetLinkGroupMask(masks, ch);
    std::vector<int> members;
    // Bit k of the group mask counts from the side's first channel, so it stands for channel
    // SideFirstChannel(ch) + k.
    for (int k = 0; k < SideChannelCount(ch); ++k) {
        if ((group & (1u << k)) != 0) {
            members.push_back(SideFirstChannel(ch) + k);
        }
    }
    return members;
}

void CopyData(UnitImage& image, size_t offset, const Data& d, size_t first, size_t count) {
    CopyBytes(d, first, image, offset, count);
}

bool IsGroupValue(uint8_t code) {
    switch (code) {
    case cmd::kGain:
    case cmd::kDelay:
    case cmd::kMute:
    case cmd::kPolarity:
    case cmd::kLowPass:
    case cmd::kHighPass:
    case cmd::kPeq:
    case cmd::kGeq:
    case cmd::kGate:
    case cmd::kComp:
    case cmd::kLimit:
        return true;
    default:
        return false;
    }
}

// Returns false, changing nothing, when the data do not fit the command's layout.
bool ApplyGroupValue(UnitImage& image, uint8_t code, const Data& d) {
    using namespace layout;
    const auto ch = Channel(d, 0);
    if (!ch) {
        return false;
    }
    const bool input = IsInput(*ch);
    // Check the layout and the channel's side once; then store into every group member.
    switch (code) {
    case cmd::kGain:
    case cmd::kDelay:
        if (d.size() < 3) {
            return false;
        }
        break;
    case cmd::kMute:
    case cmd::kPolarity:
        if (d.size() < 2) {
            return false;
        }
        break;
    case cmd::kLowPass:
    case cmd::kHighPass:
        if (d.size() < 4) {
            return false;
        }
        break;
    case cmd::kPeq:
        // d[8] is read below as the band's bypass flag, so nine bytes are needed. The band in d[1]
        // must also be below this channel's own band count.
        if (d.size() < 9 || d[1] >= PeqBandCount(*ch)) {
            return false;
        }
        break;
    case cmd::kGeq:
        // Graphic EQ and gate are checked as input-only here, and compressor and limiter as
        // output-only, so a command for the other side is refused.
        if (!input || d.size() < 4 || d[1] >= kGeqBands) {
            return false;
        }
        break;
    case cmd::kGate:
        if (!input || d.size() < 1 + kGateBytes) {
            return false;
        }
        break;
    case cmd::kComp:
        if (input || d.size() < 1 + kCompBytes) {
            return false;
        }
        break;
    case cmd::kLimit:
        if (input || d.size() < 1 + kLimitBytes) {
            return false;
        }
        break;
    default:
        return false;
    }
    // All checks ran once above, so either every group member is written or none is.
    for (int m : GroupOf(image, *ch)) {
        switch (code) {
        case cmd::kGain:
            PutLe16(image, GainOffset(m), Word(d, 1));
            break;
        case cmd::kDelay:
            PutLe16(image, DelayOffset(m), Word(d, 1));
            break;
        case cmd::kMute:
            // Mute is one bit per channel in a side-wide mask, so setting one member leaves the
            // others' bits as they were.
            SetBit(image, MuteMaskOffset(m), SideIndex(m), d[1] != 0);
            break;
        case cmd::kPolarity:
            PutLe16(image, PolarityOffset(m), d[1]);
            break;
        case cmd::kLowPass:
            // Low-pass stores its word at filter offset 2 and its byte at offset 5; high-pass
            // below uses offsets 0 and 4 of the same block.
            PutLe16(image, FiltersOffset(m) + 2, Word(d, 1));
            PutU8(image, FiltersOffset(m) + 5, d[3]);
            break;
        case cmd::kHighPass:
            PutLe16(image, FiltersOffset(m), Word(d, 1));
            PutU8(image, FiltersOffset(m) + 4, d[3]);
            break;
        case cmd::kPeq:
            CopyData(image, PeqOffset(m, d[1]), d, 2, kPeqBandBytes);
            SetBit(image, BandBypassOffset(m), d[1], d[8] != 0);
            break;
        case cmd::kGeq:
            PutLe16(image, GeqOffset(m, d[1]), Word(d, 2));
            break;
        case cmd::kGate:
            CopyData(image, GateOffset(m), d, 1, kGateBytes);
            break;
        case cmd::kComp:
            CopyData(image, CompOffset(m), d, 1, kCompBytes);
            break;
        case cmd::kLimit:
            CopyData(image, LimitOffset(m), d, 1, kLimitBytes);
            break;
        default:
            break;
        }
    }
    return true;
}

void ApplySingleValue(UnitImage& image, uint8_t code, const Data& d) {
    using namespace layout;
    // Delay unit and work mode are global fields with no channel byte, so they are handled before
    // Channel() reads d[0] as a channel.
    if (code == cmd::kDelayUnit) {
        if (!d.empty()) {
            PutLe16(image, kDelayUnit, d[0]);
        }
        return;
    }
    if (code == cmd::kWorkMode) {
        if (d.size() >= 2) {
            PutLe16(image, kTestMode, d[0]);
            PutLe16(image, kSineStep, d[1]);
        }
        return;
    }
    const auto ch = Channel(d, 0);
    if (!ch) {
        return;
    }
    switch (code) {
    case cmd::kMatrix:
        if (IsOutput(*ch) && d.size() >= 2) {
            PutLe16(image, RoutingOffset(*ch), d[1]);
        }
        break;
    case cmd::kMix:
        // d[1] selects which input's mix level on this output is set, so it must be below
        // kInputCount.
        if (IsOutput(*ch) && d.size() >= 4 && d[1] < kInputCount) {
            PutLe16(image, MixOffset(*ch, d[1]), Word(d, 2));
        }
        break;
    case cmd::kLink:
        if (d.size() >= 2) {
            PutLe16(image, LinkMaskOffset(*ch), d[1]);
        }
        break;
    case cmd::kEqBypass:
        if (d.size() >= 2) {
            SetBit(image, EqBypassOffset(*ch), SideIndex(*ch), d[1] != 0);
        }
        break;
    case cmd::kGeqBypass:
        if (IsInput(*ch) && d.size() >= 2) {
            // The graphic EQ bypass mask is indexed by the channel number itself, not by
            // SideIndex.
            SetBit(image, kGeqBypass, *ch, d[1] != 0);
        }
        break;
    case cmd::kChannelName:
        CopyData(image, NameOffset(*ch), d, 1, kChannelNameBytes);
        break;
    default:
        break;
    }
}

} // namespace

bool IsValueCommand(uint8_t code) {
    switch (code) {
    case cmd::kDelayUnit:
    case cmd::kComp:
    case cmd::kLowPass:
    case cmd::kHighPass:
    case cmd::kPeq:
    case cmd::kGain:
    case cmd::kMute:
    case cmd::kPolarity:
    case cmd::kDelay:
    case cmd::kWorkMode:
    case cmd::kMatrix:
    case cmd::kLink:
    case cmd::kEqBypass:
    case cmd::kChannelName:
    case cmd::kGate:
    case cmd::kLimit:
    case cmd::kMix:
    case cmd::kGeq:
    case cmd::kGeqBypass:
        return true;
    default:
        return false;
    }
}

bool ApplyValueCommand(UnitImage& image, const LCmd& command) {
    const uint8_t code = command.GetCommand();
    if (!IsValueCommand(code)) {
        return false;
    }
    // The result of ApplyGroupValue is dropped. A malformed value command still counts as a value
    // command here; only the image stays unchanged.
    if (IsGroupValue(code)) {
        ApplyGroupValue(image, code, command.GetData());
    } else {
        ApplySingleValue(image, code, command.GetData());
    }
    return true;
}

bool CopyChannelSettings(UnitImage& image, int s, int d) {
    using namespace layout;
    // Both channels must be inputs, or both must be outputs, because the two sides have different
    // copy ranges.
    const bool inputs = IsInput(s) && IsInput(d);
    const bool outputs = IsOutput(s) && IsOutput(d);
    if (!inputs && !outputs) {
        return false;
    }
    // Band bypass is a whole mask per channel and is copied as it is. Mute and EQ bypass are
    // side-wide masks, so only the source's bit is carried over to the destination's bit.
    PutLe16(image, BandBypassOffset(d), GetLe16(image, BandBypassOffset(s)));
    const auto bit = [&](size_t offset, int ch) { return (GetLe16(image, offset) >> SideIndex(ch)) & 1u; };
    SetBit(image, MuteMaskOffset(d), SideIndex(d), bit(MuteMaskOffset(s), s) != 0);
    SetBit(image, EqBypassOffset(d), SideIndex(d), bit(EqBypassOffset(s), s) != 0);
    const size_t first = inputs ? in::kCopyFirst : out::kCopyFirst;
    const size_t end = inputs ? in::kCopyEnd : out::kCopyEnd;
    // The bytes are read from a temporary copy of the image, so the read and the write never share
    // a buffer. When s equals d, nothing would change, so the copy is skipped.
    if (s != d) {
        CopyBytes(UnitImage(image), ChannelBase(s) + first, image, ChannelBase(d) + first, end - first);
    }
    return true;
}
