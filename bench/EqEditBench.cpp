#include "controls/Controls.h"
#include "editors/EditorHost.h"
#include "editors/eq/CurveDragEditor.h"
#include "editors/eq/CurveOverlays.h"
#include "editors/set/EditorSet.h"
#include "form/MainForm.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/UnitHost.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/TMyPEQType8.h"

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
// window of the design size.
struct ShownOut1Page {
    ShownOut1Page() {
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
        scroller.resize(1118, 720);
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

// One drag step of band 1 on the shown Out1 panel with the five other outputs laid over it: the
// mouse move stores and sends the band, the redraw timer recomputes the band and the total, moves
// the sliders and copies the panel's page to the screen; the window then paints.
void BM_DragStepToScreen(benchmark::State& state) {
    ShownOut1Page page;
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
    const double level = 7 + (18.0 - table->GetGainValue(0)) / 36.0 * panel->GetPlotHeight();
    const QPoint start(42 + panel->GetBlockPos(0).x(), static_cast<int>(level));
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
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 40;
        send(QEvent::MouseMove, start + QPoint(step * 3, step - 20));
        if (editors.Context().MouseEqCurveTimer().IsEnabled()) {
            editors.Drag().tmMouseEqCurveTimer(); // what the 1 ms timer runs
        }
        QApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, start);
    benchmark::DoNotOptimize(host.sent);
}
BENCHMARK(BM_DragStepToScreen)->Unit(benchmark::kMillisecond);

} // namespace
