/*
 * Bounds-checked access to single bytes and little-endian 16-bit words in spans, plus a checked
 * copy. Every function first asks Fits whether the whole range lies inside the buffer. The Get
 * forms turn an outside read into 0, so callers that use them cannot tell it from a stored zero.
 */
#include "ByteIo.h"

#include <cstring>

namespace {
// Subtracts rather than adding offset and count, so the sum cannot wrap; with size 928, offset 927
// and count 2 only 1 byte is left and the check fails.
bool Fits(size_t size, size_t offset, size_t count) {
    return offset <= size && count <= size - offset;
}
} // namespace

std::optional<uint8_t> ReadU8(std::span<const uint8_t> bytes, size_t offset) {
    if (!Fits(bytes.size(), offset, 1)) {
        return std::nullopt;
    }
    return bytes[offset];
}

std::optional<uint16_t> ReadLe16(std::span<const uint8_t> bytes, size_t offset) {
    if (!Fits(bytes.size(), offset, 2)) {
        return std::nullopt;
    }
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

uint8_t GetU8(std::span<const uint8_t> bytes, size_t offset) {
    return ReadU8(bytes, offset).value_or(0);
}

uint16_t GetLe16(std::span<const uint8_t> bytes, size_t offset) {
    return ReadLe16(bytes, offset).value_or(0);
}

bool PutU8(std::span<uint8_t> bytes, size_t offset, uint8_t value) {
    if (!Fits(bytes.size(), offset, 1)) {
        return false;
    }
    bytes[offset] = value;
    return true;
}

bool PutLe16(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
    if (!Fits(bytes.size(), offset, 2)) {
        return false;
    }
    bytes[offset] = static_cast<uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    return true;
}

bool CopyBytes(std::span<const uint8_t> from, size_t fromOffset, std::span<uint8_t> to, size_t toOffset,
               size_t count) {
    if (!Fits(from.size(), fromOffset, count) || !Fits(to.size(), toOffset, count)) {
        return false;
    }
    if (count > 0) {
        // The ranges may lie in the same buffer and overlap.
        std::memmove(to.data() + toOffset, from.data() + fromOffset, count);
    }
    return true;
}
