/*
 * Tests PlotSection, which fills a 4096-point response over the curve grid with a section's
 * magnitude in dB or, after SetPhase(true), its phase in units of ten degrees. A parameterised
 * suite compares each listed type, across three frequencies and a spread of gains, Q values and
 * prototype coefficients, with the analogue prototype evaluated at each grid point's prewarped
 * frequency, to within 1e-5. The remaining tests pin down peaks, shelves and phase values. They
 * also require exactly flat results for zero gain, unknown types and impossible settings, an
 * explicit recompute after a view change, and a parameter write that leaves the prototype
 * coefficients alone.
 */
#include "plot/PlotSection.h"

#include "GridFrequency.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Cx = std::complex<double>;

constexpr int kPoints = 4096;
constexpr double kUnitsPerRadian = 18.0 / std::numbers::pi; // 180 degrees = 18 units

// The analogue prototypes, s normalised to the section frequency.
Cx Analogue(int type, double gain, double q, double c0, double c1, Cx s) {
    // V is the linear amplitude of |gain|, and the shelves use its square root.
    const double V = std::pow(10.0, std::abs(gain) / 20.0);
    const double sv = std::sqrt(V);
    const Cx den = s * s + s / q + 1.0;
    switch (type) {
    case 1: {
        const Cx h = (s * s + (V / q) * s + 1.0) / den;
        // A cut is the exact reciprocal of the boost of the same size, so -6 dB mirrors +6 dB.
        return gain >= 0 ? h : 1.0 / h;
    }
    case 2: {
        const Cx h = (s * s + (sv / q) * s + V) / den;
        return gain >= 0 ? h : 1.0 / h;
    }
    case 3: {
        const Cx h = (V * s * s + (sv / q) * s + 1.0) / den;
        return gain >= 0 ? h : 1.0 / h;
    }
    // Types 4 to 10 ignore gain. They are the second-order high pass, low pass and band pass, then
    // the first-order all pass, low pass, high pass, and unity.
    case 4:
        return s * s / den;
    case 5:
        return 1.0 / den;
    case 6:
        return (2.0 * s / q) / den;
    case 7:
        return (s - 1.0) / (s + 1.0);
    case 8:
        return 1.0 / (s + 1.0);
    case 9:
        return s / (s + 1.0);
    case 10:
        return 1.0;
    // Types 11 to 16 take their damping or pair coefficients from c0 and c1, as low passes 11 to
    // 13 and matching high passes 14 to 16; type 17 is the second-order all pass.
    case 11:
        return 1.0 / (1.0 + c0 * s);
    case 12:
        return 1.0 / (s * s + c0 * s + 1.0);
    case 13:
        return 1.0 / (1.0 + c0 * s + c1 * s * s);
    case 14:
        return s / (s + c0);
    case 15:
        return s * s / (s * s + c0 * s + 1.0);
    case 16:
        return s * s / (s * s + c0 * s + c1);
    case 17:
        return (s * s - s / q + 1.0) / den;
    // Unknown types give NaN, which makes every comparison fail.
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// s = j w_a, w_a the frequency that the bilinear transform maps onto grid frequency f.
Cx PrewarpedS(double f, double f0) {
    // The bilinear transform at 96 kHz maps analogue tan(pi f / 96000) onto grid frequency f.
    // Dividing by the same value at f0 normalises the result, so f = f0 gives s = j exactly.
    return {0.0, std::tan(std::numbers::pi * f / 96000.0) / std::tan(std::numbers::pi * f0 / 96000.0)};
}

struct Case {
    int type;
    double gain;
    double freq;
    double q;
    float c0;
    float c1;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "type " << c.type << " gain " << c.gain << " freq " << c.freq << " Q " << c.q << " c0 " << c.c0
        << " c1 " << c.c1;
}

// Test names may hold only letters, digits and underscores, so values are scaled to integers and a
// minus sign becomes 'm'. The index keeps names unique when truncation makes two cases look alike.
// For example, type 1, gain -0.5, 19.7 Hz and Q 0.71 give T1_Gm5_F19_Q71_C0_0_ followed by the
// index.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    std::string name = "T" + std::to_string(c.type) + "_G" + std::to_string(static_cast<int>(c.gain * 10)) +
                       "_F" + std::to_string(static_cast<int>(c.freq)) + "_Q" +
                       std::to_string(static_cast<int>(c.q * 100)) + "_C" +
                       std::to_string(static_cast<int>(c.c0 * 10000)) + "_" +
                       std::to_string(static_cast<int>(c.c1 * 10000)) + "_" + std::to_string(info.index);
    std::replace(name.begin(), name.end(), '-', 'm');
    return name;
}

// There are 114 cases per frequency: 72 boosts and cuts, 20 fixed second-order, 4 first-order and
// 18 prototype cases, or 342 in all. Q 0.05 fills the slot for types whose prototype never reads
// Q.
std::vector<Case> AllCases() {
    std::vector<Case> cases;
    const double freqs[] = {19.7, 1000.0, 15000.0};
    for (double f : freqs) {
        for (int type : {1, 2, 3}) {
            for (double g : {12.0, 6.0, 0.5, -0.5, -6.0, -12.0}) {
                for (double q : {0.4, 0.71, 8.65, 128.0}) {
                    cases.push_back({type, g, f, q, 0.0f, 0.0f});
                }
            }
        }
        for (int type : {4, 5, 6, 17}) {
            for (double q : {0.4, 0.71, 1.0, 8.65, 128.0}) {
                cases.push_back({type, 0.0, f, q, 0.0f, 0.0f});
            }
        }
        for (int type : {7, 8, 9, 10}) {
            cases.push_back({type, 0.0, f, 0.05, 0.0f, 0.0f});
        }
        // Prototype sections with the damping values and Bessel pairs the crossovers use.
        for (float c0 : {1.0f, 0.756f, 0.5937f}) {
            cases.push_back({11, 0.0, f, 0.05, c0, 0.0f});
            cases.push_back({14, 0.0, f, 0.05, c0, 0.0f});
        }
        for (float c0 : {1.4142f, 0.3902f, 1.9616f}) {
            cases.push_back({12, 0.0, f, 0.05, c0, 1.0f});
            cases.push_back({15, 0.0, f, 0.05, c0, 1.0f});
        }
        const float pairs[][2] = {{1.3617f, 0.618f}, {0.9996f, 0.4772f}, {0.3728f, 0.2087f}};
        for (const auto& p : pairs) {
            cases.push_back({13, 0.0, f, 0.05, p[0], p[1]});
            cases.push_back({16, 0.0, f, 0.05, p[0], p[1]});
        }
    }
    return cases;
}

class SectionVersusAnalogue : public testing::TestWithParam<Case> {};

TEST_P(SectionVersusAnalogue, MagnitudeMatchesPrototype) {
    const Case& c = GetParam();
    PlotSection section;
    section.SetSectionPrototype(c.gain, c.freq, c.q, c.type, c.c0, c.c1);
    double worst = 0;
    int worstAt = -1;
    for (int i = 0; i < kPoints; ++i) {
        const Cx h = Analogue(c.type, c.gain, c.q, c.c0, c.c1, PrewarpedS(GridFreq(i), c.freq));
        const double expected = 20.0 * std::log10(std::abs(h));
        const double err = std::abs(section.response()[i] - expected);
        // Written as !(err <= worst) so that a NaN error is recorded as the worst and fails the
        // test.
        if (!(err <= worst)) {
            worst = err;
            worstAt = i;
        }
    }
    EXPECT_LE(worst, 1e-5) << "at grid point " << worstAt;
}

TEST_P(SectionVersusAnalogue, PhaseMatchesPrototype) {
    const Case& c = GetParam();
    PlotSection section;
    section.SetPhase(true);
    section.SetSectionPrototype(c.gain, c.freq, c.q, c.type, c.c0, c.c1);
    double worst = 0;
    int worstAt = -1;
    for (int i = 0; i < kPoints; ++i) {
        const Cx h = Analogue(c.type, c.gain, c.q, c.c0, c.c1, PrewarpedS(GridFreq(i), c.freq));
        // The display shows the principal phase, -180 to +180 degrees.
        const double expected = std::arg(h) * kUnitsPerRadian;
        // Near plus or minus 18 units the computed and expected phases can land on opposite sides
        // of the wrap, 36 units apart.
        double err = std::abs(section.response()[i] - expected);
        if (std::abs(expected) > 18.0 - 1e-4) {
            err = std::min(err, std::abs(err - 36.0)); // +180 and -180 are the same phase
        }
        if (!(err <= worst)) {
            worst = err;
            worstAt = i;
        }
    }
    EXPECT_LE(worst, 1e-5) << "at grid point " << worstAt;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, SectionVersusAnalogue, testing::ValuesIn(AllCases()), CaseName);

// SetSectionParameter takes no c0 or c1, so this helper suits only the types that need neither.
PlotSection Computed(int type, double gain, double freq, double q, bool phase = false) {
    PlotSection section;
    section.SetPhase(phase);
    section.SetSectionParameter(gain, freq, q, type);
    return section;
}

// std::max_element returns the first of equal maxima, so ties go to the lowest point.
int ArgMax(const PlotSection::Response& r) {
    return static_cast<int>(std::max_element(r.begin(), r.end()) - r.begin());
}

int ArgMin(const PlotSection::Response& r) {
    return static_cast<int>(std::min_element(r.begin(), r.end()) - r.begin());
}

// 1000 Hz lies at grid point 2624.94, so point 2625 sits just past the centre, still reads the
// gain to within 5e-4 dB, and holds the extreme.
TEST(PlotSection, PeakReadsItsGainAtTheGridPointOfItsFrequency) {
    const PlotSection boost = Computed(SectionPeak, 6.0, 1000.0, 1.0);
    EXPECT_NEAR(boost.response()[2625], 6.0, 5e-4);
    EXPECT_EQ(ArgMax(boost.response()), 2625);
    const PlotSection cut = Computed(SectionPeak, -6.0, 1000.0, 1.0);
    EXPECT_NEAR(cut.response()[2625], -6.0, 5e-4);
    EXPECT_EQ(ArgMin(cut.response()), 2625);
}

// Gain 0 must give exactly 0 at every point, not merely a value near it, for each frequency and Q
// and in both views.
TEST(PlotSection, ZeroGainIsExactlyFlatInBothViews) {
    for (bool phase : {false, true}) {
        for (int type : {SectionPeak, SectionLowShelf, SectionHighShelf}) {
            for (double f : {19.7, 1000.0, 20158.7}) {
                for (double q : {0.4, 0.05, 8.65, 128.0}) {
                    const PlotSection s = Computed(type, 0.0, f, q, phase);
                    for (int i = 0; i < kPoints; ++i) {
                        ASSERT_EQ(s.response()[i], 0.0) << "type " << type << " f " << f << " q " << q
                                                        << " phase " << phase << " at " << i;
                    }
                }
            }
        }
    }
}

// The low shelf's gain shows at the bottom point, 1 Hz, and the high shelf's at the top point,
// about 47.9 kHz.
TEST(PlotSection, ShelvesReachTheirGainAtTheEnds) {
    const PlotSection low = Computed(SectionLowShelf, 6.0, 100.0, 0.71);
    EXPECT_NEAR(low.response()[0], 6.0, 0.005);
    EXPECT_NEAR(low.response()[4095], 0.0, 0.005);
    const PlotSection high = Computed(SectionHighShelf, -6.0, 1000.0, 0.71);
    EXPECT_NEAR(high.response()[0], 0.0, 0.005);
    EXPECT_NEAR(high.response()[4095], -6.0, 0.005);
}

// The band pass is 2 s / q over the second-order denominator, which equals 2 at s = j for any Q,
// and 20 log10(2) = 6.02 dB.
TEST(PlotSection, BandPassPeaksAtSixDecibels) {
    const PlotSection s = Computed(SectionBandPass, 0.0, 1000.0, 1.0);
    EXPECT_NEAR(*std::max_element(s.response().begin(), s.response().end()), 6.02, 0.005);
}

TEST(PlotSection, PhaseCheckPoints) {
    // At its corner a first-order low pass lags 45 degrees, which is -4.5 units.
    const PlotSection lp = Computed(SectionLowPass1, 0.0, 1000.0, 0.4, true);
    EXPECT_NEAR(lp.response()[2625], -4.5, 0.01);
    // (s - 1) / (s + 1) starts at 180 degrees, passes 90 at its corner and approaches 0 at the
    // top.
    const PlotSection ap1 = Computed(SectionAllPass1, 0.0, 1000.0, 0.4, true);
    EXPECT_NEAR(ap1.response()[0], 18.0, 0.02);
    EXPECT_NEAR(ap1.response()[2625], 9.0, 0.01);
    EXPECT_NEAR(ap1.response()[4095], 0.0, 0.01);
    // At the corner the second-order all pass equals -1, a phase of 180 degrees. Point 2624 lies
    // just below 2624.94 and 2625 just above, so the principal phase jumps from -18 to +18 between
    // them.
    const PlotSection ap2 = Computed(SectionAllPass2, 0.0, 1000.0, 0.7, true);
    EXPECT_NEAR(ap2.response()[2624], -18.0, 0.1);
    EXPECT_NEAR(ap2.response()[2625], 18.0, 0.1);
}

TEST(PlotSection, TypesOutsideTheTableReportFalseAndDrawFlat) {
    for (int type : {0, -1, 18, 1000}) {
        PlotSection s;
        // A peak is set first, so a flat result proves that the unknown type clears the earlier
        // response.
        s.SetSectionParameter(6.0, 1000.0, 1.0, SectionPeak);
        s.SetSectionParameter(6.0, 1000.0, 1.0, type);
        BiquadCoefficients c;
        EXPECT_FALSE(s.CalcBiquadCoefficients(c)) << type;
        EXPECT_TRUE(std::all_of(s.response().begin(), s.response().end(), [](double v) { return v == 0.0; }))
            << type;
    }
    // Every type from 1 to 17 yields biquad coefficients.
    for (int type = 1; type <= 17; ++type) {
        PlotSection s;
        s.SetSectionParameter(3.0, 1000.0, 1.0, type);
        BiquadCoefficients c;
        EXPECT_TRUE(s.CalcBiquadCoefficients(c)) << type;
    }
}

// Settings no filter has: a frequency that is not a number or lies outside (0, 48 kHz), a gain no
// double holds, Q 0. The response stays finite, flat where there is no filter to show.
TEST(PlotSection, SettingsOffTheNumberRangeGiveFiniteResponses) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Bad {
        double gain, freq, q;
        int type;
        bool flat;
    };
    // Only the two cases with a usable frequency and Q, a huge cut and a 3000 dB boost, may give a
    // response that is not flat; every other case must read exactly 0.
    const Bad cases[] = {
        {6.0, nan, 1.0, SectionPeak, true},        {6.0, inf, 1.0, SectionPeak, true},
        {6.0, -inf, 1.0, SectionPeak, true},       {6.0, 0.0, 1.0, SectionLowPass2, true},
        {6.0, -50.0, 1.0, SectionPeak, true},      {6.0, 48000.0, 1.0, SectionHighPass2, true},
        {6.0, 60000.0, 1.0, SectionPeak, true},    {nan, 1000.0, 1.0, SectionPeak, true},
        {1e6, 1000.0, 1.0, SectionLowShelf, true}, {-1e6, 1000.0, 1.0, SectionHighShelf, false},
        {6.0, 1000.0, 0.0, SectionPeak, true},     {6.0, 1000.0, nan, SectionAllPass2, true},
        {3000.0, 1000.0, 1.0, SectionPeak, false},
    };
    for (bool phase : {false, true}) {
        for (const Bad& b : cases) {
            const PlotSection s = Computed(b.type, b.gain, b.freq, b.q, phase);
            for (int i = 0; i < kPoints; ++i) {
                ASSERT_TRUE(std::isfinite(s.response()[i]))
                    << b.gain << " " << b.freq << " " << b.q << " at " << i;
                if (b.flat) {
                    ASSERT_EQ(s.response()[i], 0.0) << b.gain << " " << b.freq << " " << b.q << " at " << i;
                }
            }
        }
    }
}

TEST(PlotSection, FlatTypeIgnoresItsFrequency) {
    const PlotSection s = Computed(SectionFlat, 6.0, std::numeric_limits<double>::quiet_NaN(), 1.0);
    EXPECT_TRUE(std::all_of(s.response().begin(), s.response().end(), [](double v) { return v == 0.0; }));
}

// SetPhase changes only what the next calculation produces. The response keeps its magnitude
// values until CalcSectionResponse runs.
TEST(PlotSection, SwitchingTheViewRecomputesNothing) {
    PlotSection s;
    s.SetSectionParameter(6.0, 1000.0, 1.0, SectionPeak);
    const PlotSection::Response magnitude = s.response();
    s.SetPhase(true);
    EXPECT_EQ(s.response(), magnitude);
    s.CalcSectionResponse();
    EXPECT_NE(s.response(), magnitude);
}

// The parameter write replaces gain, frequency, Q and type but leaves c0 and c1 from the
// prototype.
TEST(PlotSection, ParameterWriteKeepsThePrototypeCoefficients) {
    PlotSection s;
    s.SetSectionPrototype(0.0, 500.0, 0.05, SectionProtoLowPassG, 1.3617f, 0.618f);
    s.SetSectionParameter(2.0, 700.0, 1.5, SectionPeak);
    EXPECT_EQ(s.c0(), 1.3617f);
    EXPECT_EQ(s.c1(), 0.618f);
    EXPECT_EQ(s.GetGain(), 2.0);
    EXPECT_EQ(s.GetFreq(), 700.0);
    EXPECT_EQ(s.GetQ(), 1.5);
    EXPECT_EQ(s.GetType(), SectionPeak);
}

TEST(PlotSection, ComplexHelpers) {
    // ComplexAdd adds componentwise, and ComplexAbs gives the modulus: |3 - 4j| = 5.
    EXPECT_EQ(PlotSection::ComplexAdd({1.0, 2.0}, {3.0, -5.0}), Cx(4.0, -3.0));
    EXPECT_DOUBLE_EQ(PlotSection::ComplexAbs({3.0, -4.0}), 5.0);
}

} // namespace
