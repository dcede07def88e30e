/*
 * Hides the lock password from traces. SecretRange picks out the data bytes of a 0x2D or 0x2F
 * frame that starts with 0x10 0x02. MaskSecrets uses that range to zero bytes in a copy, and
 * FormatTraceLine uses it to print "** " in place of bytes in the hex line. Both also hide the
 * last byte when the buffer is exactly one whole frame long. Any other frame passes through
 * unchanged.
 */
#include "LinkTrace.h"

#include <algorithm>

namespace link_trace {

std::pair<size_t, size_t> SecretRange(std::span<const uint8_t> bytes) {
    if (bytes.size() <= frame::kCommandOffset || bytes[0] != frame::kDle || bytes[1] != frame::kStx) {
        return {0, 0};
    }
    const uint8_t command = bytes[frame::kCommandOffset];
    if (command != cmd::kPassSubmit && command != cmd::kSetLock) {
        return {0, 0};
    }
    // Everything after the command byte but the 0x10 0x03 trailer; a cut frame hides all it has.
    const size_t len = bytes[frame::kLenOffset];
    // With LEN 5, the four bytes from kDataOffset are hidden, or fewer if the frame is cut short.
    // LEN 0 hides none.
    const size_t dataEnd = std::min(bytes.size(), frame::kDataOffset + (len > 0 ? len - 1 : 0));
    return {frame::kDataOffset, dataEnd};
}

BSTM MaskSecrets(std::span<const uint8_t> bytes) {
    BSTM out(bytes.begin(), bytes.end());
    const auto [first, last] = SecretRange(bytes);
    if (first == last) {
        return out;
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(first),
              out.begin() + static_cast<std::ptrdiff_t>(last), uint8_t{0});
    // The XOR byte closes a whole frame and is computed over the password.
    const size_t whole = bytes[frame::kLenOffset] + frame::kOverhead;
    // Only a buffer exactly one frame long ends in its XOR byte; a cut or longer buffer keeps its
    // last byte.
    if (bytes.size() == whole) {
        out.back() = 0;
    }
    return out;
}

std::string FormatTraceLine(LinkKind kind, LinkTraceDir dir, std::span<const uint8_t> bytes) {
    const bool write = dir == LinkTraceDir::Write;
    std::string line;
    switch (kind) {
    case LinkKind::Serial:
        line = write ? "COM W " : "COM R ";
        break;
    case LinkKind::Usb:
        line = write ? "USB W 00  " : "USB R 00  ";
        break;
    case LinkKind::Net:
        line = write ? "NET W " : "NET R ";
        break;
    }
    const auto [first, last] = SecretRange(bytes);
    // This is zero when the LEN byte has not arrived, so the last-byte test below never matches.
    const size_t whole = bytes.size() > frame::kLenOffset ? bytes[frame::kLenOffset] + frame::kOverhead : 0;
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // This is the same rule as MaskSecrets, so the trace line and the masked copy hide the
        // same bytes.
        const bool hidden =
            (i >= first && i < last) || (first != last && i + 1 == whole && i + 1 == bytes.size());
        if (hidden) {
            line += "** ";
        } else {
            line += kHex[bytes[i] >> 4];
            line += kHex[bytes[i] & 0x0F];
            line += ' ';
        }
    }
    return line;
}

} // namespace link_trace
