/*
 * Times the plot module's curve arithmetic against a panel that draws nothing. It covers single
 * sections, one graphic-equaliser curve, one low-pass curve and the start-up of twelve
 * calculators, with and without an image. Each Plot is built on a panel's address, so every
 * benchmark creates its panels outside the timed loop and keeps them alive longer than the plots.
 * MakePlots builds the plots in panel order: the first kChannelCount plots take parametric and
 * crossover curves, and plots 10 and 11 take the graphic-equaliser curves. DoNotOptimize keeps
 * each result in use so the arithmetic is not dropped.
 */
#include "model/Channels.h"
#include "model/Records.h"
#include "plot/CurveBuilders.h"
#include "plot/CurvePanel.h"
#include "plot/Plot.h"

#include <array>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// A panel that accepts everything and draws nothing, so that only the calculation is timed.
class NullPanel : public CurvePanel {
public:
    // Handing the curve to DoNotOptimize marks the computed values as used, so the calculation
    // before this call cannot be optimised away.
    bool FFTDraw(const double* y, int, int, TColor, int) override {
        benchmark::DoNotOptimize(y);
        return true;
    }
    bool RemovePlot(int) override { return true; }
    void DrawBlock(double, double, TColor, int, bool, int) override {}
    void SetBlockParameter(int, double, double, double, int) override {}
    void DrawParam(int, double, double, float, double, TColor) override {}
    void DrawCurveFill(int, const double*, int) override {}
    void SetCurveDisplay(bool) override {}
    void UpdateCurvePage() override {}
};

void BM_SectionMagnitude(benchmark::State& state) {
    PlotSection section;
    double gain = 6.0;
    for (auto _ : state) {
        section.SetSectionParameter(gain, 1000.0, 1.0, SectionPeak);
        // Alternating the sign (6, -6, 6, …) means no two consecutive calls carry the same
        // parameters.
        gain = -gain;
        benchmark::DoNotOptimize(section.response().data());
    }
}
BENCHMARK(BM_SectionMagnitude)->Unit(benchmark::kMicrosecond);

void BM_SectionPhase(benchmark::State& state) {
    PlotSection section;
    // Set once before the loop, so every timed call takes the phase path, in contrast to
    // BM_SectionMagnitude.
    section.SetPhase(true);
    double gain = 6.0;
    for (auto _ : state) {
        section.SetSectionParameter(gain, 1000.0, 1.0, SectionLowShelf);
        gain = -gain;
        benchmark::DoNotOptimize(section.response().data());
    }
}
BENCHMARK(BM_SectionPhase)->Unit(benchmark::kMicrosecond);

void BM_GeqCurve(benchmark::State& state) {
    NullPanel panel;
    Plot plot(&panel);
    std::array<uint16_t, kGeqBands> codes{};
    for (int i = 0; i < kGeqBands; ++i) {
        // Spreads codes over 0 to 240, for example band 3 gets 21 and band 40 gets 280 % 241 = 39.
        codes[i] = static_cast<uint16_t>(i * 7 % 241);
    }
    for (auto _ : state) {
        DrawGeqCurve(plot, 10, codes);
    }
}
BENCHMARK(BM_GeqCurve)->Unit(benchmark::kMicrosecond);

void BM_CrossoverLk48(benchmark::State& state) {
    NullPanel panel;
    Plot plot(&panel);
    CrossoverFilters filters;
    filters.lpFreq = 170;
    filters.lpSlope = 20;
    for (auto _ : state) {
        DrawLowPassCurve(plot, 2, filters);
    }
}
BENCHMARK(BM_CrossoverLk48)->Unit(benchmark::kMicrosecond);

// The twelve calculators as the main window creates them.
void BM_TwelvePlotsConstructed(benchmark::State& state) {
    // Only the panels are built outside the loop; each pass constructs the twelve plots and also
    // destroys them as the vector leaves scope, so both costs are timed.
    std::array<NullPanel, 12> panels;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Plot>> plots;
        for (NullPanel& panel : panels) {
            plots.push_back(std::make_unique<Plot>(&panel));
            plots.back()->SetPhaseMode(false);
        }
        benchmark::DoNotOptimize(plots.data());
    }
}
BENCHMARK(BM_TwelvePlotsConstructed)->Unit(benchmark::kMillisecond);

// The first view of an image in its worst case: every parametric band active, the deepest
// crossover slopes on both sides and every graphic-equaliser band off 0 dB.
class FirstImage {
public:
    FirstImage() {
        for (int r = 0; r < kOutputPeqBands; ++r) {
            // The first field alternates 150 and 90 and the second rises by 25 per row, so row 0
            // gives {150, 40, 40, 0} and row 3 gives {90, 115, 40, 3}.
            m_bands[r] = {static_cast<uint16_t>(r % 2 ? 90 : 150), static_cast<uint16_t>(40 + 25 * r), 40,
                          static_cast<uint8_t>(r)};
        }
        m_filters.hpFreq = 60;
        m_filters.hpSlope = 20;
        m_filters.lpFreq = 260;
        m_filters.lpSlope = 20;
        for (int i = 0; i < kGeqBands; ++i) {
            // Even bands get 180 and odd bands 60.
            m_geq[i] = static_cast<uint16_t>(i % 2 ? 60 : 180);
        }
    }

    void Show(std::vector<std::unique_ptr<Plot>>& plots) const {
        for (int ch = 0; ch < kChannelCount; ++ch) {
            // Each channel receives only its first PeqBandCount(ch) bands, which first() requires
            // to be no more than kOutputPeqBands.
            DrawPeqCurve(*plots[ch], ch, std::span<const PeqBand>(m_bands).first(PeqBandCount(ch)), 0);
            DrawHighPassCurve(*plots[ch], ch, m_filters);
            DrawLowPassCurve(*plots[ch], ch, m_filters);
        }
        // Indexing 10 and 11 needs at least twelve plots, which MakePlots provides from the twelve
        // panels.
        DrawGeqCurve(*plots[10], 10, m_geq);
        DrawGeqCurve(*plots[11], 11, m_geq);
    }

private:
    std::array<PeqBand, kOutputPeqBands> m_bands{};
    CrossoverFilters m_filters;
    std::array<uint16_t, kGeqBands> m_geq{};
};

// Returned by value, so the plots move out without copying, but they still refer to the caller's
// panels.
std::vector<std::unique_ptr<Plot>> MakePlots(std::array<NullPanel, 12>& panels) {
    std::vector<std::unique_ptr<Plot>> plots;
    for (NullPanel& panel : panels) {
        plots.push_back(std::make_unique<Plot>(&panel));
        plots.back()->SetPhaseMode(false);
    }
    return plots;
}

// Start-up as it happens: fresh calculators, then the first image, in memory never touched before.
void BM_TwelvePlotsWithFirstImage(benchmark::State& state) {
    std::array<NullPanel, 12> panels;
    const FirstImage image;
    for (auto _ : state) {
        // Construction sits inside the timed loop, so each pass allocates fresh calculators.
        std::vector<std::unique_ptr<Plot>> plots = MakePlots(panels);
        image.Show(plots);
        benchmark::DoNotOptimize(plots.data());
    }
}
BENCHMARK(BM_TwelvePlotsWithFirstImage)->Unit(benchmark::kMillisecond);

// Start-up with the built-in image: flat equalisers, crossovers bypassed.
void BM_TwelvePlotsWithDefaultImage(benchmark::State& state) {
    std::array<NullPanel, 12> panels;
    // Value-initialised, so every band is all zero.
    const std::array<PeqBand, kOutputPeqBands> bands{};
    const CrossoverFilters filters;
    std::array<uint16_t, kGeqBands> geq{};
    geq.fill(120);
    for (auto _ : state) {
        std::vector<std::unique_ptr<Plot>> plots = MakePlots(panels);
        for (int ch = 0; ch < kChannelCount; ++ch) {
            DrawPeqCurve(*plots[ch], ch, std::span<const PeqBand>(bands).first(PeqBandCount(ch)), 0);
            DrawHighPassCurve(*plots[ch], ch, filters);
            DrawLowPassCurve(*plots[ch], ch, filters);
        }
        DrawGeqCurve(*plots[10], 10, geq);
        DrawGeqCurve(*plots[11], 11, geq);
        benchmark::DoNotOptimize(plots.data());
    }
}
BENCHMARK(BM_TwelvePlotsWithDefaultImage)->Unit(benchmark::kMillisecond);

// The same image shown again on calculators that exist: the arithmetic alone, without the cost of
// the operating system handing out fresh memory.
void BM_FirstImageOnExistingPlots(benchmark::State& state) {
    std::array<NullPanel, 12> panels;
    const FirstImage image;
    std::vector<std::unique_ptr<Plot>> plots = MakePlots(panels);
    // One untimed Show first, so the timed passes only repeat work on plots that have already been
    // drawn.
    image.Show(plots);
    for (auto _ : state) {
        image.Show(plots);
        benchmark::DoNotOptimize(plots.data());
    }
}
BENCHMARK(BM_FirstImageOnExistingPlots)->Unit(benchmark::kMillisecond);

} // namespace
