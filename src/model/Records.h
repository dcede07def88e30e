#pragma once

#include <cstdint>

// The records of the parameter image. They are plain values: the image codec reads and writes
// them field by field, little-endian, never by copying memory.

struct PeqBand {
    uint16_t gain = 120; // EqGainCode
    uint16_t freq = 170; // FreqCode
    uint8_t q = 35;      // QIndex
    uint8_t type = 0;    // PeqType
    bool operator==(const PeqBand&) const = default;
};

struct CrossoverFilters {
    uint16_t hpFreq = 0;   // high-pass FreqCode
    uint16_t lpFreq = 300; // low-pass FreqCode
    uint8_t hpSlope = 0;   // high-pass CrossoverSlope
    uint8_t lpSlope = 0;   // low-pass CrossoverSlope
    bool operator==(const CrossoverFilters&) const = default;
};

struct GateParams {
    uint16_t attack = 0;    // TimeCode
    uint16_t release = 99;  // TimeCode
    uint16_t hold = 99;     // TimeCode
    uint16_t threshold = 0; // ThresholdCode
    bool operator==(const GateParams&) const = default;
};

struct CompParams {
    uint16_t ratio = 0; // index into CompRatioNames / RatioTable
    uint16_t attack = 49;
    uint16_t release = 499;
    uint16_t knee = 0;        // dB
    uint16_t threshold = 220; // ThresholdCode
    bool operator==(const CompParams&) const = default;
};

struct LimitParams {
    uint16_t attack = 49;
    uint16_t release = 499;
    uint16_t knee = 0;
    uint16_t threshold = 220;
    bool operator==(const LimitParams&) const = default;
};
