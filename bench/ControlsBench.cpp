/*
 * Times the look-up of a named control in a window of 100 group boxes. FindControl is timed on a
 * name that exists (a hit) and on one that does not (a miss). Qt's recursive findChild is timed as
 * the baseline for the same hit.
 */
#include "controls/BitmapButton.h"
#include "controls/FindControl.h"
#include "controls/GroupBox.h"
#include "controls/Slider.h"
#include "controls/ValueBox.h"

#include <memory>

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// A window shaped like the editor's: 100 group boxes of 10 controls each.
std::unique_ptr<QWidget> MakeWindow() {
    // Each group holds four sliders, four value boxes and one button: 900 named controls. Names
    // follow the pattern, so i=2 in g=57 gives isParam2Out57.
    auto window = std::make_unique<QWidget>();
    for (int g = 0; g < 100; ++g) {
        auto* group = new GroupBox(window.get());
        group->setObjectName(QStringLiteral("rzgGroup%1").arg(g));
        for (int i = 0; i < 4; ++i) {
            (new Slider(Qt::Vertical, group))->setObjectName(QStringLiteral("isParam%1Out%2").arg(i).arg(g));
            (new ValueBox(group))->setObjectName(QStringLiteral("cvdParam%1Out%2").arg(i).arg(g));
        }
        (new BitmapButton(group))->setObjectName(QStringLiteral("rzbMuteOut%1").arg(g));
    }
    return window;
}

void BM_FindControlHit(benchmark::State& state) {
    const auto window = MakeWindow();
    const QString name = QStringLiteral("isParam2Out57");
    // This untimed first call means the loop measures only repeated look-ups of the same name.
    FindControl<Slider>(window.get(), name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindControl<Slider>(window.get(), name));
    }
}
BENCHMARK(BM_FindControlHit);

// A miss re-reads the tree once per look-up: the price of a handler whose control is absent.
void BM_FindControlMiss(benchmark::State& state) {
    const auto window = MakeWindow();
    // No control made by MakeWindow has this name, so every look-up is a miss.
    const QString name = QStringLiteral("rzbEq16InA");
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindControl<BitmapButton>(window.get(), name));
    }
}
BENCHMARK(BM_FindControlMiss);

void BM_LinearLookUp(benchmark::State& state) {
    const auto window = MakeWindow();
    const QString name = QStringLiteral("isParam2Out57");
    for (auto _ : state) {
        benchmark::DoNotOptimize(window->findChild<Slider*>(name));
    }
}
BENCHMARK(BM_LinearLookUp);

} // namespace
