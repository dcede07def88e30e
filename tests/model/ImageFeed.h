#pragma once

#include "model/LUnitControl.h"
#include "support/InRangeImage.h"

#include <cstdint>
#include <vector>

// Test helpers: an image whose every byte differs from its neighbours, and feeding a whole
// image into a model the way the processor sends it (19 chunk replies of 50 bytes).

inline UnitImage PatternImage(uint8_t seed = 0) {
    UnitImage image{};
    for (size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<uint8_t>(i * 7 + 3 + seed);
    }
    return image;
}

// PatternImage with every ranged field folded into its range: a busy image that files accept.
inline UnitImage InRangePattern(uint8_t seed = 0) {
    return FoldIntoRanges(PatternImage(seed));
}

inline std::vector<uint8_t> ChunkReply(const UnitImage& image, size_t chunk) {
    std::vector<uint8_t> data{static_cast<uint8_t>(chunk)};
    for (size_t i = 0; i < 50; ++i) {
        const size_t at = 50 * chunk + i;
        data.push_back(at < image.size() ? image[at] : 0);
    }
    return data;
}

inline void FeedImage(LUnitControl& model, const UnitImage& image) {
    for (size_t c = 0; c < 19; ++c) {
        model.ReceiveCurrentChunk(ChunkReply(image, c));
    }
}

inline uint16_t Le16(const UnitImage& image, size_t offset) {
    return static_cast<uint16_t>(image[offset] | (image[offset + 1] << 8));
}
