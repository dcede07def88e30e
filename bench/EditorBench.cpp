#include "controls/Slider.h"
#include "editors/EditorHost.h"
#include "editors/set/EditorSet.h"
#include "form/MainForm.h"
#include "link/RequestQueue.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/UnitHost.h"

#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace {

// The road of a command as far as the link's queue: framed and queued on a link that stays busy,
// so a drag keeps replacing its waiting frame.
class QueueingHost : public EditorHost, public UnitHost {
public:
    bool IsLinkUp() const override { return true; }
    int GetDeviceId() const override { return 1; }
    void SendCmd(const LCmd& command, bool append) override { queue.Push(command.ToBytes(), append); }
    void RereadOnNextAck() override {}
    void StopLevelPoll() override {}
    int GetPresetNumber() const override { return 0; }
    int GetCurrentPage() const override { return 10; }
    QString GetLangText(QStringView key) const override { return key.toString(); }
    void ConfirmEqReset(int) override {}

    bool IsUiUpdating() const override { return context != nullptr && context->IsUiUpdating(); }
    void MarkCurveChanged(int) override {}
    void SetPresetName(PresetList, int, const PresetNameBytes&) override {}

    RequestQueue queue;
    const EditorContext* context = nullptr;
};

// A drag of 100 steps on Out1's gain slider while Out1, Out2 and Out3 are linked: each step runs
// the handler, stores into the model, sends one frame into the queue and moves the controls of
// the three channels on both pages.
void BM_LinkedGainDrag(benchmark::State& state) {
    QScrollArea scroller;
    QWidget* form = InstallMainForm(scroller);
    QueueingHost host;
    LUnitControl model(host);
    EditorSet editors(*form, host);
    host.context = &editors.Context();
    editors.Context().SetModel(&model);
    editors.Attach();
    model.SetLink(2, 0b111);
    model.SetLink(3, 0);
    model.SetLink(4, 0);
    auto* slider = form->findChild<Slider*>(QStringLiteral("isGainOut1"));
    if (slider == nullptr) {
        state.SkipWithError("no isGainOut1");
        return;
    }
    constexpr int kSteps = 100;
    int direction = 1;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            slider->SetPosition(slider->GetPosition() + direction);
        }
        direction = -direction;
    }
    state.counters["steps"] = kSteps;
    // Seconds per step (shown with its SI prefix, e.g. 25us).
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The three link words and the one gain frame a whole drag leaves waiting on a busy link.
    state.counters["queued"] = static_cast<double>(host.queue.Size());
}
BENCHMARK(BM_LinkedGainDrag)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
