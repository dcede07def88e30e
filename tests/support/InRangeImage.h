#pragma once

#include "model/ImageRanges.h"

// Test images full of distinct bytes are mostly out of range; reading a file or image holding one
// would change them. This folds every ranged field into its range and leaves the other bytes as
// they are.
inline UnitImage FoldIntoRanges(UnitImage image) {
    for (const ImageField& f : ImageFields()) {
        unsigned value = image[f.offset];
        if (f.width == 2) {
            value |= static_cast<unsigned>(image[f.offset + 1]) << 8;
        }
        value = f.bits ? value & f.max : f.min + value % (f.max - f.min + 1u);
        image[f.offset] = static_cast<uint8_t>(value & 0xFF);
        if (f.width == 2) {
            image[f.offset + 1] = static_cast<uint8_t>(value >> 8);
        }
    }
    return image;
}
