/*
 * Turns crossover, graphic-EQ and parametric-EQ settings into sections of a Plot, then draws their
 * markers and the channel total. Crossover designs of rows 2..20 become a cascade of five
 * sub-sections taken from the Butterworth, Bessel or Linkwitz-Riley tables. The total section then
 * receives the summed response of that cascade. DrawHighPassCurve and DrawLowPassCurve pass the
 * same base, so they share the five sub-sections as scratch and each rebuild overwrites them.
 */
#include "plot/CurveBuilders.h"

#include "model/ValueCodes.h"
#include "plot/CurvePanel.h"
#include "plot/FilterTables.h"
#include "plot/Plot.h"

#include <algorithm>
#include <array>

namespace {

// Every crossover section carries gain 0 and this Q; the prototypes' own coefficients shape it.
constexpr double kCrossoverQ = 0.05;
constexpr int kSubSections = 5; // base + 3 .. base + 7

// Section types a design uses; the caller picks the high-pass or low-pass set, so one design
// serves both.
struct CrossoverTypes {
    int first;   // first-order, 1/(1 + c0 s) or its high-pass image
    int second;  // second-order with c1 = 1
    int general; // second-order with c0 and c1
};

// One sub-section's design: a prototype section, or flat.
struct SubSection {
    int type = SectionFlat;
    float c0 = 0.0f;
    float c1 = 0.0f;
};

// A flat sub-section is written at a fixed 1000 Hz with zero coefficients, a real one at the
// corner frequency.
void WriteSection(PlotSection& section, const SubSection& design, double freq) {
    if (design.type == SectionFlat) {
        section.SetSectionPrototype(0.0, 1000.0, kCrossoverQ, SectionFlat, 0.0f, 0.0f);
    } else {
        section.SetSectionPrototype(0.0, freq, kCrossoverQ, design.type, design.c0, design.c1);
    }
}

// The five sub-sections of design rows 2..20, and the order in which they are written.
struct Cascade {
    std::array<SubSection, kSubSections> parts{};
    // Always lists all five indices, so every sub-section is rewritten on each call, flat ones
    // included.
    std::array<int, kSubSections> order{0, 1, 2, 3, 4};
};

// Butterworth row 3 (order 3), table {1, 1, 0, 0, 0}: part 0 is first-order with c0 = 1, part 1
// second-order with c0 = 1 and c1 = 1, and parts 2..4 stay flat. Row 1 never arrives here because
// the caller draws it as a single section.
Cascade DesignCascade(int row, const CrossoverTypes& t) {
    Cascade c;
    if (row >= kDesignButterworthFirst && row < kDesignBesselFirst) {
        const auto& bw = ButterworthTable[row - kDesignButterworthFirst];
        if (bw[0] == 1.0f) {
            c.parts[0] = {t.first, 1.0f, 0.0f};
        }
        for (int k = 1; k < kSubSections; ++k) {
            if (bw[k] != 0.0f) {
                c.parts[k] = {t.second, bw[k], 1.0f};
            }
        }
    } else if (row >= kDesignBesselFirst && row < kDesignLinkwitzFirst) {
        // Bessel row 11 (order 3): pair 0 {0.756, 0} gives a first-order part with c0 = 0.756, and
        // pair 1 gives a general part with c0 = 0.9996 and c1 = 0.4772.
        const auto& bl = BesselTable[row - kDesignBesselFirst];
        if (bl[0].a != 0.0f) {
            c.parts[0] = {t.first, bl[0].a, 0.0f};
        }
        for (int k = 1; k < kSubSections; ++k) {
            if (bl[k].a != 0.0f) {
                c.parts[k] = {t.general, bl[k].a, bl[k].b};
            }
        }
    } else {
        // Linkwitz-Riley: two Butterworth designs of half the order in cascade.
        const auto& bw2 = ButterworthTable[1];
        const auto& bw3 = ButterworthTable[2];
        const auto& bw4 = ButterworthTable[3];
        switch (row) {
        case kDesignLinkwitzFirst: // order 2: two first-order sections
            c.parts[0] = c.parts[1] = {t.first, 1.0f, 0.0f};
            break;
        case kDesignLinkwitzFirst + 1: // order 4: two second-order Butterworth sections
            c.parts[0] = c.parts[1] = {t.second, bw2[1], 1.0f};
            break;
        case kDesignLinkwitzFirst + 2: // order 6: two third-order Butterworth designs
            c.parts[0] = c.parts[1] = {t.first, 1.0f, 0.0f};
            c.parts[2] = c.parts[3] = {t.second, bw3[1], 1.0f};
            // Written as 0, 2, 1, 3: one whole third-order design (parts 0 and 2), then the other.
            c.order = {0, 2, 1, 3, 4};
            break;
        default: // order 8: two fourth-order Butterworth designs
            c.parts[0] = c.parts[1] = {t.second, bw4[2], 1.0f};
            c.parts[2] = c.parts[3] = {t.second, bw4[1], 1.0f};
            // Parts 0 and 2 form one fourth-order design (c0 = 1.8478 and 0.7654), and parts 1 and
            // 3 form the other.
            c.order = {0, 2, 1, 3, 4};
            break;
        }
    }
    return c;
}

} // namespace

void DrawCrossoverCurve(Plot& plot, bool isHighPass, int slope, double freq, int base) {
    // Sub-sections base + 3 .. base + 7 must all exist, otherwise nothing is drawn.
    if (base < 0 || base + 3 + kSubSections > Plot::kSectionCount) {
        return;
    }
    const int row = SlopeDesignRow(slope);
    const int t = isHighPass ? base : base + 1;
    const int style = isHighPass ? BlockHighPass : BlockLowPass;
    const CrossoverTypes types =
        isHighPass ? CrossoverTypes{SectionProtoHighPass1, SectionProtoHighPass2, SectionProtoHighPassG}
                   : CrossoverTypes{SectionProtoLowPass1, SectionProtoLowPass2, SectionProtoLowPassG};
    PlotSection& total = plot.Section(t);

    if (row == kDesignFlat) {
        // Flat, but at the corner frequency so that the marker stays where the filter sits.
        total.SetSectionPrototype(0.0, freq, kCrossoverQ, SectionFlat, 0.0f, 0.0f);
    } else if (row == kDesignButterworthFirst) {
        // Butterworth order 1 is one first-order section on the total; the sub-sections are not
        // written.
        total.SetSectionPrototype(0.0, freq, kCrossoverQ, types.first, 1.0f, 0.0f);
    } else {
        const Cascade cascade = DesignCascade(row, types);
        // Starts flat, but every row 2..20 has at least one real part, so it is always replaced.
        SubSection last;
        for (int k : cascade.order) {
            WriteSection(plot.Section(base + 3 + k), cascade.parts[k], freq);
            if (cascade.parts[k].type != SectionFlat) {
                last = cascade.parts[k];
            }
        }
        // The total carries the settings of the last real sub-section, and the sum of all five
        // responses (dB add up; phases add up unwrapped).
        total.SetSectionPrototype(0.0, freq, kCrossoverQ, last.type, last.c0, last.c1);
        PlotSection::Response& sum = total.response();
        // Zeroed and refilled after the total's settings are written, so it holds only the sum of
        // the parts.
        sum.fill(0.0);
        for (int k = 0; k < kSubSections; ++k) {
            const PlotSection& part = plot.Section(base + 3 + k);
            if (part.IsUntouched()) {
                continue; // adds 0
            }
            const PlotSection::Response& r = part.response();
            for (int i = 0; i < PlotSection::kPoints; ++i) {
                sum[i] += r[i];
            }
        }
    }
    // The marker is drawn for every row, flat included.
    plot.DrawSectionBlock(t, 0.0f, style);
}

void DrawHighPassCurve(Plot& plot, int ch, const CrossoverFilters& filters) {
    // The frequency passes through float before reaching the double parameter.
    const float freq = static_cast<float>(FreqCodeToHz(filters.hpFreq));
    DrawCrossoverCurve(plot, true, filters.hpSlope, freq, Plot::kHighPassSection);
    plot.DrawTotalCurve(ch);
}

void DrawLowPassCurve(Plot& plot, int ch, const CrossoverFilters& filters) {
    const float freq = static_cast<float>(FreqCodeToHz(filters.lpFreq));
    // Same base as the high-pass, so the total lands at base + 1 and the scratch sub-sections are
    // shared.
    DrawCrossoverCurve(plot, false, filters.lpSlope, freq, Plot::kHighPassSection);
    plot.DrawTotalCurve(ch);
}

void DrawGeqCurve(Plot& plot, int g, std::span<const uint16_t, kGeqBands> gainCodes) {
    for (int i = 0; i < kGeqBands; ++i) {
        const double gain = static_cast<double>(EqGainCodeToDb(gainCodes[i]));
        // Band i is a peak at the fixed GeqBandFrequencies[i] with the common GeqBandQ; only the
        // gain comes from the codes.
        plot.Section(i).SetSectionParameter(gain, GeqBandFrequencies[i], GeqBandQ, SectionPeak);
    }
    plot.DrawTotalCurve(g);
    // Without a panel, only the copy to the screen is skipped.
    if (CurvePanel* panel = plot.GetPanel()) {
        panel->UpdateCurvePage();
    }
}

void DrawPeqCurve(Plot& plot, int ch, std::span<const PeqBand> bands, uint32_t bypassMask) {
    // Bands beyond Plot::kBandSections are ignored.
    const int rows = static_cast<int>(std::min<size_t>(bands.size(), Plot::kBandSections));
    for (int r = 0; r < rows; ++r) {
        const PeqBand& band = bands[r];
        const double f = FreqCodeToHz(band.freq);
        const double g = static_cast<double>(EqGainCodeToDb(band.gain));
        const double q = QFactorTable[std::min<int>(band.q, kQIndexMax)];
        // >> binds tighter than &, so this reads (bypassMask >> r) & 1.
        const bool bypassed = (bypassMask >> r & 1u) != 0;
        if (bypassed) {
            plot.Section(r).SetSectionParameter(0.0, f, q, SectionFlat);
        } else {
            plot.Section(r).SetSectionParameter(g, f, q, SectionTypeForPeqType(band.type));
        }
        plot.DrawSectionBlock(r, static_cast<float>(g), BlockCircle);
    }
    plot.DrawTotalCurve(ch);
}
