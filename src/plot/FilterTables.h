#pragma once

#include "plot/Colors.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The filter tables of the curve builders and the colour tables of the curve calculator.

// Design row of each CrossoverSlope code 0..20: 0 flat, 1..8 Butterworth orders 1..8, 9..16 Bessel
// orders 1..8, 17..20 Linkwitz-Riley orders 2, 4, 6, 8.
inline constexpr std::array<int32_t, 21> SlopeDesignMap = {0, 1,  9, 2,  10, 17, 3,  11, 4,  12, 18,
                                                           5, 13, 6, 14, 19, 7,  15, 8,  16, 20};
inline constexpr int kDesignFlat = 0;
inline constexpr int kDesignButterworthFirst = 1;
inline constexpr int kDesignBesselFirst = 9;
inline constexpr int kDesignLinkwitzFirst = 17;
inline constexpr int kDesignLast = 20;

// Per Butterworth order 1..8: a first-order flag (1.0 when the design has a first-order section)
// and up to four damping values c0 of sections 1/(s^2 + c0 s + 1), 0 for none.
inline constexpr std::array<std::array<float, 5>, 8> ButterworthTable = {{
    {1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.4142f, 0.0f, 0.0f, 0.0f},
    {1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.7654f, 1.8478f, 0.0f, 0.0f},
    {1.0f, 0.618f, 1.618f, 0.0f, 0.0f},
    {0.0f, 0.5176f, 1.4142f, 1.9319f, 0.0f},
    {1.0f, 0.445f, 1.247f, 1.8019f, 0.0f},
    {0.0f, 0.3902f, 1.1111f, 1.6629f, 1.9616f},
}};

// A low-pass section 1/(1 + a s + b s^2); b = 0 for the first-order one, a = 0 for none.
struct BesselPair {
    float a = 0.0f;
    float b = 0.0f;
};

// Per Bessel order 1..8, normalised so that the whole design is 3 dB down at its corner: pair 0
// the first-order section (a = 0 for even orders), pairs 1..4 the second-order ones.
inline constexpr std::array<std::array<BesselPair, 5>, 8> BesselTable = {{
    {{{1.0f, 0.0f}, {}, {}, {}, {}}},
    {{{0.0f, 0.0f}, {1.3617f, 0.618f}, {}, {}, {}}},
    {{{0.756f, 0.0f}, {0.9996f, 0.4772f}, {}, {}, {}}},
    {{{0.0f, 0.0f}, {1.3397f, 0.4889f}, {0.7743f, 0.389f}, {}, {}}},
    {{{0.6656f, 0.0f}, {1.1402f, 0.4128f}, {0.6216f, 0.3245f}, {}, {}}},
    {{{0.0f, 0.0f}, {1.2217f, 0.3887f}, {0.9686f, 0.3505f}, {0.5131f, 0.2756f}, {}}},
    {{{0.5937f, 0.0f}, {1.0944f, 0.3395f}, {0.8304f, 0.3011f}, {0.4332f, 0.2381f}, {}}},
    {{{0.0f, 0.0f}, {1.1112f, 0.3126f}, {0.9754f, 0.2979f}, {0.7202f, 0.2621f}, {0.3728f, 0.2087f}}},
}};

// The PlotSectionType that draws each PeqType 0..8.
inline constexpr std::array<int32_t, 9> PeqTypeToSectionType = {1, 2, 3, 8, 5, 9, 4, 7, 17};

inline constexpr std::array<float, 31> GeqBandFrequencies = {
    20.0f,   25.0f,   31.5f,   40.0f,   50.0f,   63.0f,    80.0f,    100.0f,   125.0f,  160.0f,  200.0f,
    250.0f,  315.0f,  400.0f,  500.0f,  630.0f,  800.0f,   1000.0f,  1250.0f,  1600.0f, 2000.0f, 2500.0f,
    3150.0f, 4000.0f, 5000.0f, 6300.0f, 8000.0f, 10000.0f, 12500.0f, 16000.0f, 20000.0f};

inline constexpr double GeqBandQ = 8.65;

namespace detail {
inline constexpr std::array<TColor, 14> kBandColorCycle = {
    colors::clRed,   colors::clYellow,  colors::clFuchsia, colors::clAqua, colors::clLime,
    colors::clBlue,  colors::clSkyBlue, colors::clPurple,  colors::clTeal, colors::clMaroon,
    colors::clCream, colors::clOlive,   colors::clGray,    colors::clNavy};

constexpr std::array<TColor, 56> MakeBandColors() {
    std::array<TColor, 56> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = kBandColorCycle[i % kBandColorCycle.size()];
    }
    return table;
}
} // namespace detail

// Colour of band marker and band curve i: a cycle of 14 colours, four times.
inline constexpr std::array<TColor, 56> BandColors = detail::MakeBandColors();

// Colour of a channel total by PanelNumber.
inline constexpr std::array<TColor, 12> ChannelColors = {
    colors::clPurple,  colors::clOlive, colors::clRed,     colors::clLime,
    colors::clYellow,  colors::clBlue,  colors::clFuchsia, colors::clAqua,
    colors::clSkyBlue, colors::clCream, colors::clPurple,  colors::clOlive};

// Safe look-ups for codes that may come from an image or a file: a slope code outside 0..20
// builds the bypass design, a PeqType outside 0..8 draws flat.
int SlopeDesignRow(int slope);
int SectionTypeForPeqType(int peqType);
