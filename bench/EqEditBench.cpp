#include "controls/Controls.h"
#include "editors/EditorHost.h"
#include "editors/eq/CurveDragEditor.h"
#include "editors/eq/CurveOverlays.h"
#include "editors/set/EditorSet.h"
#include "form/FormLayout.h"
#include "form/MainForm.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/UnitHost.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/TMyPEQType8.h"

#include <sys/resource.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace {

// Commands go nowhere; the editors and the model run as in the main window without a link.
class QuietHost : public EditorHost, public UnitHost {
public:
    bool IsLinkUp() const override { return false; }
    int GetDeviceId() const override { return 1; }
    bool IsUiUpdating() const override { return editors != nullptr && editors->Context().IsUiUpdating(); }
    void SendCmd(const LCmd&, bool) override { ++sent; }
    void RereadOnNextAck() override {}
    void StopLevelPoll() override {}
    int GetPresetNumber() const override { return 0; }
    int GetCurrentPage() const override { return 10; }
    QString GetLangText(QStringView key) const override { return key.toString(); }
    void ConfirmEqReset(int) override {}
    void MarkCurveChanged(int ch) override { marks += ch; }
    void SetPresetName(PresetList, int, const PresetNameBytes&) override {}
    EditorSet* editors = nullptr;
    int sent = 0;
    int marks = 0;
};

// The real form with every editor attached over the built-in image, the Out1 page shown in a
// window of the given size (the design size unless told).
struct ShownOut1Page {
    explicit ShownOut1Page(QSize window = QSize(1118, 720)) {
        host.editors = &editors;
        editors.Context().SetModel(&model);
        editors.Context().CreatePlots();
        editors.Attach();
        editors.ShowUnitImage();
        for (const char* box : {"rzgFftOut1", "rzgParamOut1"}) {
            if (auto* w = root->findChild<QWidget*>(QLatin1StringView(box))) {
                w->raise();
            }
        }
        scroller.resize(window);
        if (window != QSize(1118, 720)) {
            ResizeMainForm(scroller, window);
        }
        scroller.show();
        QApplication::processEvents();
    }
    QScrollArea scroller;
    QWidget* root = InstallMainForm(scroller);
    QuietHost host;
    LUnitControl model{host};
    EditorSet editors{*root, host};
};

// One band edit on the Out1 page of the real form, shown: the table's change event runs the type
// and Q rules, stores and sends the band, recomputes its section and the channel total, moves the
// sliders and copies the panel's page to the screen; the window then paints.
void BM_BandEditToScreen(benchmark::State& state) {
    ShownOut1Page page;
    auto* table = page.root->findChild<TMyPEQType8*>(QStringLiteral("peqPeqOut1"));
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % 240;
        table->SetGainValue(table->GetNowIndex(), (step - 120) * 0.1);
        QApplication::processEvents();
    }
    benchmark::DoNotOptimize(page.host.sent);
}
BENCHMARK(BM_BandEditToScreen)->Unit(benchmark::kMillisecond);

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The window resized as the main window's resize handler lays the form out.
void ResizeWindow(ShownOut1Page& page, QSize size) {
    page.scroller.resize(size);
    ResizeMainForm(page.scroller, size);
    QApplication::processEvents();
}

// Drag steps of band 1 on the shown Out1 panel with the five other outputs laid over it: the mouse
// move stores and sends the band, the redraw timer recomputes the band and the total, moves the
// sliders and copies the panel's page to the screen; the window then paints.
void RunDragSteps(benchmark::State& state, ShownOut1Page& page) {
    QWidget* root = page.root;
    QuietHost& host = page.host;
    EditorSet& editors = page.editors;
    for (int k = 2; k <= 6; ++k) {
        auto* button = root->findChild<LampButton*>(QStringLiteral("vrbShow%1Out1").arg(k));
        button->SetActive(true);
        button->Click();
    }
    editors.Overlays().RefreshCurveOverlays(2);
    QApplication::processEvents();
    auto* panel = root->findChild<LMyFFTDrawHpLp6dB*>(QStringLiteral("fftDrawOut1"));
    auto* table = root->findChild<TMyPEQType8*>(QStringLiteral("peqPeqOut1"));
    // The marker's place, measured from where the plot area begins inside the panel.
    const PageRect plot = panel->GetPageRect(PlotPage);
    const double level = plot.top + (18.0 - table->GetGainValue(0)) / 36.0 * panel->GetPlotHeight();
    const QPoint start(plot.left + panel->GetBlockPos(0).x(), static_cast<int>(level));
    auto send = [panel](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, QPointF(at), QPointF(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &event);
    };
    send(QEvent::MouseButtonPress, start);
    if (editors.Context().dragHandle != 0) {
        state.SkipWithError("band 1 not grabbed");
        return;
    }
    // Fresh pages the steps touch: a page-sized image made per step shows here when the allocator
    // hands each large block out anew.
    const long faultsBefore = MinorFaults();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        send(QEvent::MouseMove, start + QPoint(step * 3, step - 20));
        if (editors.Context().MouseEqCurveTimer().IsEnabled()) {
            editors.Drag().tmMouseEqCurveTimer(); // what the 1 ms timer runs
        }
        QApplication::processEvents();
    }
    state.counters["faults_per_step"] = benchmark::Counter(static_cast<double>(MinorFaults() - faultsBefore),
                                                           benchmark::Counter::kAvgIterations);
    send(QEvent::MouseButtonRelease, start);
    state.counters["panel_width"] = panel->width();
    state.counters["panel_height"] = panel->height();
    benchmark::DoNotOptimize(host.sent);
}

// One drag step in a window of the design size.
void BM_DragStepToScreen(benchmark::State& state) {
    ShownOut1Page page;
    RunDragSteps(state, page);
}
BENCHMARK(BM_DragStepToScreen)->Unit(benchmark::kMillisecond);

const QSize kLargeWindow(1900, 1150);

// The same step in a large window laid out for its size before it is first shown.
void BM_DragStepLargeFresh(benchmark::State& state) {
    ShownOut1Page page(kLargeWindow);
    RunDragSteps(state, page);
}
BENCHMARK(BM_DragStepLargeFresh)->Unit(benchmark::kMillisecond);

// The same large window reached by one enlargement of a shown window of the design size: the
// drag should cost what it costs in a window made at that size.
//
// In the editor, one enlargement can leave the allocator handing out fresh pages for every large
// block, so that each page-sized image made per step is paid for in page faults; these benchmarks
// alone do not land in that state. Run them with
// GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072 to see it: faults_per_step then counts what a
// step makes anew.
void BM_DragStepLargeAfterResize(benchmark::State& state) {
    ShownOut1Page page;
    ResizeWindow(page, kLargeWindow);
    RunDragSteps(state, page);
}
BENCHMARK(BM_DragStepLargeAfterResize)->Unit(benchmark::kMillisecond);

// The same large window reached by enlarging, shrinking back and enlarging again.
void BM_DragStepLargeAfterDownUp(benchmark::State& state) {
    ShownOut1Page page;
    ResizeWindow(page, kLargeWindow);
    ResizeWindow(page, QSize(1118, 720));
    ResizeWindow(page, kLargeWindow);
    RunDragSteps(state, page);
}
BENCHMARK(BM_DragStepLargeAfterDownUp)->Unit(benchmark::kMillisecond);

} // namespace
