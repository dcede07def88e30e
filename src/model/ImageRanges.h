#pragma once

#include "ImageLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The ranges of the parameter image's coded values. A file from disk is checked against them
// before any of it reaches the model or the processor: a value outside its range would go out
// as a command the processor was never meant to take.
//
// Fields without a range of their own (names, polarity, the dynamics times, thresholds and knees,
// the leading word) are not listed and take any value.
struct ImageField {
    std::string name;  // as the user knows it: "Out3 PEQ band 4 freq"
    size_t offset = 0; // image offset of its first byte
    size_t width = 2;  // 1 or 2 bytes, low byte first
    uint16_t max = 0;  // the range is 0 to max
};

// Every ranged field of the image, in image order.
const std::vector<ImageField>& ImageFields();

struct ImageRangeFault {
    std::string field;
    size_t offset = 0;
    unsigned value = 0;
    unsigned max = 0;
    std::string Describe() const; // "InA gain = 65535 (0 to 400)"
};

// The first field lying in image bytes [first, first + bytes.size()) whose value is out of range;
// bytes[0] is image byte `first`. A 16-bit field whose high byte lies past the end is checked on
// its low byte alone.
std::optional<ImageRangeFault> FindOutOfRange(std::span<const uint8_t> bytes, size_t first);
