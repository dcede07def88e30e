#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Little-endian access to image, reply and file bytes. Every access checks its bounds: reads
// outside the buffer yield nothing, writes outside it change nothing and report false.

std::optional<uint8_t> ReadU8(std::span<const uint8_t> bytes, size_t offset);
std::optional<uint16_t> ReadLe16(std::span<const uint8_t> bytes, size_t offset);

// The value at offset, or 0 when it lies outside.
uint8_t GetU8(std::span<const uint8_t> bytes, size_t offset);
uint16_t GetLe16(std::span<const uint8_t> bytes, size_t offset);

bool PutU8(std::span<uint8_t> bytes, size_t offset, uint8_t value);
bool PutLe16(std::span<uint8_t> bytes, size_t offset, uint16_t value);

// Copies count bytes; does nothing and returns false when either range lies outside its buffer.
bool CopyBytes(std::span<const uint8_t> from, size_t fromOffset, std::span<uint8_t> to, size_t toOffset,
               size_t count);
