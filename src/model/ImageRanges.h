#pragma once

#include "ImageLayout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The ranges of the parameter image's coded values. A file from disk, and the image the
// processor sends, are brought into them before any of it reaches the model, the controls or
// the processor: a value outside its range would go out as a command the processor was never
// meant to take, and the controls could not show it.
//
// Fields without a range of their own (names, polarity, the leading word) are not listed and
// take any value.
struct ImageField {
    std::string name;  // as the user knows it: "Out3 PEQ band 4 freq"
    size_t offset = 0; // image offset of its first byte
    size_t width = 2;  // 1 or 2 bytes, low byte first
    uint16_t min = 0;  // the range is min to max
    uint16_t max = 0;
    bool bits = false; // a mask of max's bits (min 0): other bits name nothing and are dropped
};

// Every ranged field of the image, in image order.
const std::vector<ImageField>& ImageFields();

struct ImageRangeFault {
    std::string field;
    size_t offset = 0;
    unsigned value = 0;
    unsigned max = 0;
    unsigned min = 0;
    std::string Describe() const; // "InA gain = 65535 (0 to 400)"
};

// The first field lying in image bytes [first, first + bytes.size()) whose value is out of range;
// bytes[0] is image byte `first`. A 16-bit field whose high byte lies past the end is checked on
// its low byte alone.
std::optional<ImageRangeFault> FindOutOfRange(std::span<const uint8_t> bytes, size_t first);

// Brings every ranged field in bytes (bytes[0] is image byte `first`) into its range: a number
// above its maximum becomes the maximum, one below its minimum the minimum, a mask loses the bits it may not
// have. Returns the fields that were out of range, with their old values, in image order. A 16-bit field
// whose high byte lies past the end is checked and mended on its low byte alone.
std::vector<ImageRangeFault> BringIntoRange(std::span<uint8_t> bytes, size_t first);
