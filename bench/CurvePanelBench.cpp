#include "model/Channels.h"
#include "model/Records.h"
#include "plot/CurveBuilders.h"
#include "plot/FilterTables.h"
#include "plot/Plot.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"

#include <array>
#include <vector>

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// A channel panel of 800 x 300 as the main window sets them up, on a form.
struct ChannelPanel {
    ChannelPanel() : panel(&form) {
        panel.SetXAutoScale(false);
        panel.SetYAutoScale(false);
        panel.SetXMax(3840.0);
        panel.SetXMin(966.0);
        panel.SetSampleRate(TSampleRate::n96000);
        panel.resize(800, 300);
        panel.Paint();
    }
    QWidget form;
    LMyFFTDrawHpLp6dB panel;
};

// Eight curves of 4096 points (a channel total and the other channels' overlays), a band marker
// per band and the crossover markers, the selected band's text and fill.
void LoadChannel(LMyFFTDrawHpLp6dB& panel) {
    std::vector<double> y(4096);
    for (int c = 0; c < 8; ++c) {
        for (int i = 0; i < 4096; ++i) {
            y[static_cast<size_t>(i)] = 9.0 * std::sin(i * (0.002 + 0.0007 * c)) - 2.0 * c;
        }
        panel.FFTDraw(y.data(), 4096, c == 0 ? 33 : 39 + c, ChannelColors[c], PlotStyleLine);
    }
    for (int b = 0; b < 9; ++b) {
        panel.DrawBlock(3.0 - b, 1300.0 + 280.0 * b, 0x00FFFF, b, false, BlockCircle);
        panel.SetBlockParameter(b, 100.0 * (b + 1), 3.0 - b, 1.0, 1);
    }
    panel.DrawBlock(0.0, 1500.0, 0x00FF00, 31, false, BlockHighPass);
    panel.DrawBlock(0.0, 3500.0, 0x00FF00, 32, false, BlockLowPass);
    for (int i = 0; i < 4096; ++i) {
        y[static_cast<size_t>(i)] = 6.0 * std::exp(-((i - 2400) * (i - 2400)) / 20000.0);
    }
    panel.DrawParam(0, 6.0, 2400.0, 1200.0f, 1.0, 0x00FFFF);
    panel.DrawCurveFill(0, y.data(), 4096);
    panel.SetCurveDisplay(true);
    panel.SetParameterDisplay(true);
    panel.UpdateCurvePage();
}

// The whole panel redrawn (plot area with curves, labels, titles, markers and fill) and copied.
void BM_ChannelPanelRedraw(benchmark::State& state) {
    ChannelPanel p;
    LoadChannel(p.panel);
    for (auto _ : state) {
        p.panel.Redraw();
        benchmark::DoNotOptimize(p.panel.GetFrontPage().constBits());
    }
}
BENCHMARK(BM_ChannelPanelRedraw)->Unit(benchmark::kMillisecond);

// The same with the label pages drawn afresh each time (a unit text that alternates).
void BM_ChannelPanelRedrawWithLabels(benchmark::State& state) {
    ChannelPanel p;
    LoadChannel(p.panel);
    bool flip = false;
    for (auto _ : state) {
        p.panel.SetAutoRedraw(false);
        p.panel.SetYLabel(flip ? "dB" : "dB ");
        flip = !flip;
        p.panel.SetAutoRedraw(true); // runs Redraw
        benchmark::DoNotOptimize(p.panel.GetFrontPage().constBits());
    }
}
BENCHMARK(BM_ChannelPanelRedrawWithLabels)->Unit(benchmark::kMillisecond);

// One step of dragging a band: the band's section recomputed, the total, marker, text and fill,
// and the copy to the screen.
void BM_DragStep(benchmark::State& state) {
    ChannelPanel p;
    Plot plot(&p.panel);
    std::array<PeqBand, kOutputPeqBands> bands{};
    for (int r = 0; r < kOutputPeqBands; ++r) {
        bands[static_cast<size_t>(r)] = {static_cast<uint16_t>(r % 2 ? 90 : 150),
                                         static_cast<uint16_t>(40 + 25 * r), 40, 0};
    }
    DrawPeqCurve(plot, 2, bands, 0);
    CrossoverFilters filters;
    filters.hpFreq = 60;
    filters.hpSlope = 20;
    DrawHighPassCurve(plot, 2, filters);
    std::vector<double> other(4096, 1.5);
    for (int c = 0; c < 7; ++c) {
        p.panel.FFTDraw(other.data(), 4096, 40 + c, ChannelColors[c], PlotStyleLine);
    }
    p.panel.UpdateCurvePage();
    int step = 0;
    for (auto _ : state) {
        const double freq = 500.0 + 10.0 * (step++ % 100);
        plot.Section(3).SetSectionParameter(6.0, freq, 1.4, SectionPeak);
        plot.DrawTotalCurve(2);
        plot.DrawSectionBlock(3, 6.0f, BlockCircle);
        plot.ShowSectionParameter(0, 3, 6.0f, 1.4f, true);
        p.panel.UpdateCurvePage();
        benchmark::DoNotOptimize(p.panel.GetFrontPage().constBits());
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

} // namespace
