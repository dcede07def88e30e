/*
 * Walks a HID report descriptor item by item, keeping the Report Size, Report Count and Report ID
 * globals (with Push and Pop), and sums the bits each Output item adds to its report ID; the
 * largest sum, rounded up to bytes, is the output report length. ProbeHidrawOutputLength feeds it
 * the descriptor that sysfs holds for a /dev/hidraw node, and FrameInReport trims an input report
 * to its frame.
 */
#include "platform/HidReportLength.h"

#include "model/LCmd.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <vector>

namespace hid_report {

namespace {

// Item types and tags of the short items we follow.
constexpr int kTypeMain = 0;
constexpr int kTypeGlobal = 1;
constexpr int kTagOutput = 0x9;
constexpr int kTagReportSize = 0x7;
constexpr int kTagReportId = 0x8;
constexpr int kTagReportCount = 0x9;
constexpr int kTagPush = 0xA;
constexpr int kTagPop = 0xB;
constexpr uint8_t kLongItem = 0xFE;
// Pushes past this depth are dropped, so the stack holds at most 16 entries whatever the
// descriptor does.
constexpr size_t kMaxPushDepth = 16;

struct Globals {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

// Little-endian and unsigned: the bytes 0x3F 0x00 give 63.
uint32_t ItemValue(std::span<const uint8_t> bytes) {
    uint32_t value = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    return value;
}

} // namespace

std::optional<size_t> OutputReportLength(std::span<const uint8_t> descriptor) {
    Globals globals;
    std::vector<Globals> stack;
    std::map<uint32_t, uint64_t> outputBits; // per report ID
    size_t pos = 0;
    while (pos < descriptor.size()) {
        const uint8_t prefix = descriptor[pos];
        if (prefix == kLongItem) {
            if (pos + 1 >= descriptor.size()) {
                return std::nullopt;
            }
            // A long item's byte 1 is its data size and byte 2 its tag, so the item spans 3 + size
            // bytes.
            pos += 3 + static_cast<size_t>(descriptor[pos + 1]);
            continue;
        }
        static constexpr std::array<size_t, 4> kSizes{0, 1, 2, 4};
        // Size code 3 stands for 4 bytes; prefix 0x95 splits into size code 1, type 1 (Global) and
        // tag 9, a one-byte Report Count.
        const size_t size = kSizes[prefix & 0x3];
        if (pos + 1 + size > descriptor.size()) {
            return std::nullopt;
        }
        const uint32_t value = ItemValue(descriptor.subspan(pos + 1, size));
        const int type = (prefix >> 2) & 0x3;
        const int tag = prefix >> 4;
        if (type == kTypeGlobal) {
            switch (tag) {
            case kTagReportSize:
                globals.reportSize = value;
                break;
            case kTagReportCount:
                globals.reportCount = value;
                break;
            case kTagReportId:
                globals.reportId = value;
                break;
            case kTagPush:
                if (stack.size() < kMaxPushDepth) {
                    stack.push_back(globals);
                }
                break;
            case kTagPop:
                if (!stack.empty()) {
                    globals = stack.back();
                    stack.pop_back();
                }
                break;
            default:
                break;
            }
        } else if (type == kTypeMain && tag == kTagOutput) {
            // Widened to 64 bits, so the product of two 32-bit values cannot overflow; Report Size
            // 8 with Report Count 63 adds 504 bits.
            outputBits[globals.reportId] += static_cast<uint64_t>(globals.reportSize) * globals.reportCount;
        }
        pos += 1 + size;
    }
    uint64_t longest = 0;
    for (const auto& [id, bits] : outputBits) {
        // Rounded up: 504 bits give 63 bytes, 505 give 64.
        longest = std::max(longest, (bits + 7) / 8);
    }
    if (longest == 0) {
        return std::nullopt;
    }
    return static_cast<size_t>(longest);
}

std::optional<size_t> ProbeHidrawOutputLength(const std::string& path) {
    static const std::string kPrefix = "/dev/";
    if (path.rfind(kPrefix + "hidraw", 0) != 0) {
        return std::nullopt;
    }
    const std::string node = path.substr(kPrefix.size());
    // A name with '/' in it could lead the sysfs path out of the node's own folder.
    if (node.find('/') != std::string::npos) {
        return std::nullopt;
    }
    std::ifstream in("/sys/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // A report descriptor is at most 4096 bytes (HID_MAX_DESCRIPTOR_SIZE).
    std::vector<uint8_t> bytes;
    bytes.reserve(4096);
    char c = 0;
    // A longer file is cut at 4096 bytes.
    while (bytes.size() < 4096 && in.get(c)) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return OutputReportLength(bytes);
}

std::span<const uint8_t> FrameInReport(std::span<const uint8_t> report) {
    size_t taken = report.size();
    if (taken > frame::kLenOffset) {
        taken = std::min<size_t>(taken, report[frame::kLenOffset] + frame::kOverhead);
    }
    return report.first(taken);
}

} // namespace hid_report
