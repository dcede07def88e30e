/*
 * Runs the high-pass and low-pass filters of each channel page: a corner slider, a frequency box,
 * a slope selector and a bypass button per filter. ShowImage loads the model's filters into the
 * controls. A corner change writes the model at once but leaves the curve to the one-shot
 * HpLpCurveTimer, which draws from the context's single pending record; the curve drag fills that
 * same record. Slope and bypass changes redraw at once through RedrawFilter, and every handler
 * finds its sibling controls by name from the sender's Tag, which is the channel.
 */
#include "editors/eq/CrossoverEditor.h"

#include "controls/Controls.h"
#include "controls/OneShotTimer.h"
#include "editors/EditorContext.h"
#include "editors/eq/EqTexts.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"
#include "plot/CurveBuilders.h"
#include "plot/CurvePanel.h"

#include <QEvent>
#include <QObject>

namespace {

// Parameter-text layouts of the two filters' markers: the frequency alone, or a Q line over it.
constexpr int kHighPassText = 5;
constexpr int kLowPassText = 6;

// The high-pass filter's controls carry "LowCut" in their names, and the low-pass filter's
// controls carry "HighCut".
QString Family(bool highPass) {
    return highPass ? QStringLiteral("LowCut") : QStringLiteral("HighCut");
}

// For example, stem "is", high pass and part "Freq" give "isLowCutFreq" followed by the channel's
// suffix.
QString Name(const char* stem, bool highPass, const char* part, int ch) {
    return QLatin1StringView(stem) + Family(highPass) + QLatin1StringView(part) + Suffix(ch);
}

// CrossoverSlope as the controls give it: 0 while bypassed, else the selected item + 1 (0 when
// nothing is selected).
int SlopeCode(const Selector& selector, const BitmapButton& bypass) {
    // Selected item 2 gives code 3, and no selection (-1) gives 0, the same code as bypass.
    return bypass.IsDown() ? 0 : selector.GetItemIndex() + 1;
}

// The wheel over a slope selector changes nothing: not the slope, and not the page behind it,
// which would slide away from under the pointer.
class WheelStop : public QObject {
public:
    // Returning true swallows every wheel event; all other events go on to the selector as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Wheel || QObject::eventFilter(watched, event);
    }
};

} // namespace

// One filter object serves every slope selector and lives as long as the editor.
CrossoverEditor::CrossoverEditor(EditorContext& context)
    : Editor(context), m_wheelStop(std::make_unique<WheelStop>()) {}

CrossoverEditor::~CrossoverEditor() = default;

void CrossoverEditor::Attach() {
    EditorContext& c = Context();
    // Controls that are not found are skipped, so the controls that are found still get their
    // handlers.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        for (const bool hp : {true, false}) {
            if (auto* s = c.Find<Slider>(Name("is", hp, "Freq", ch))) {
                s->SetOnChange([this, hp](Slider& sender) { FreqChange(sender, hp); });
            }
            if (auto* s = c.Find<Selector>(Name("rzc", hp, "Slop", ch))) {
                s->SetOnChange([this, hp](Selector& sender) { SlopeChange(sender, hp); });
                s->installEventFilter(m_wheelStop.get());
            }
            if (auto* b = c.Find<BitmapButton>(Name("rzb", hp, "Bypass", ch))) {
                b->SetOnClick([this, hp](BitmapButton& sender) { BypassClick(sender, hp); });
            }
        }
    }
    c.HpLpCurveTimer().SetOnTimer([this](OneShotTimer&) { tmHpLpCurveTimer(); });
}

void CrossoverEditor::ShowImage() {
    EditorContext& c = Context();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const CrossoverFilters filters = c.Model().GetFilters(ch);
        for (const bool hp : {true, false}) {
            auto* slider = c.Find<Slider>(Name("is", hp, "Freq", ch));
            auto* box = c.Find<ValueBox>(Name("cvd", hp, "Freq", ch));
            auto* selector = c.Find<Selector>(Name("rzc", hp, "Slop", ch));
            auto* bypass = c.Find<BitmapButton>(Name("rzb", hp, "Bypass", ch));
            // The first filter lacking any of its four controls ends the whole load, so later
            // filters and channels keep what they showed before.
            if (slider == nullptr || box == nullptr || selector == nullptr || bypass == nullptr) {
                return;
            }
            // The box is filled from the slider's position after the set, so it shows whatever
            // position the slider holds.
            slider->SetPosition(hp ? filters.hpFreq : filters.lpFreq);
            box->SetText(FreqBoxText(FreqCodeToHz(slider->GetPosition()), false));
            const int slope = hp ? filters.hpSlope : filters.lpSlope;
            // Slope code 0 means bypassed; any other code selects item code - 1.
            if (slope == 0) {
                bypass->SetDown(true); // the selector keeps the slope it shows
            } else {
                selector->SetItemIndex(slope - 1);
                bypass->SetDown(false);
            }
        }
    }
}

void CrossoverEditor::FreqChange(Slider& slider, bool highPass) {
    EditorContext& c = Context();
    // Positions set while the controls are being loaded neither draw nor send.
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = slider.GetTag();
    auto* box = c.Find<ValueBox>(Name("cvd", highPass, "Freq", ch));
    auto* selector = c.Find<Selector>(Name("rzc", highPass, "Slop", ch));
    auto* bypass = c.Find<BitmapButton>(Name("rzb", highPass, "Bypass", ch));
    if (!IsChannel(ch) || box == nullptr || selector == nullptr || bypass == nullptr) {
        return;
    }
    const int position = slider.GetPosition();
    const auto f = static_cast<float>(FreqCodeToHz(position));
    box->SetText(FreqBoxText(f, true));
    const int slope = SlopeCode(*selector, *bypass);
    // The changed filter is built from the model's current filters, so the other filter's settings
    // go out unchanged.
    CrossoverFilters filters = c.Model().GetFilters(ch);
    (highPass ? filters.hpFreq : filters.lpFreq) = static_cast<uint16_t>(position);
    (highPass ? filters.hpSlope : filters.lpSlope) = static_cast<uint8_t>(slope);

    // The redraw is deferred. The pending record holds only one edit, so a later corner change
    // before the timer fires replaces it and only the latest is drawn. A kind of 1 marks high pass
    // and 0 marks low pass.
    c.HpLpCurveTimer().SetEnabled(true);
    c.pending.channel = ch;
    c.pending.freq = f;
    c.pending.slope = slope;
    c.pending.kind = highPass ? 1 : 0;
    if (highPass) {
        c.Model().SetHighPass(ch, filters);
    } else {
        c.Model().SetLowPass(ch, filters);
    }
}

void CrossoverEditor::tmHpLpCurveTimer() {
    EditorContext& c = Context();
    // The timer is disabled first, so it fires once for the edits gathered since it was enabled.
    c.HpLpCurveTimer().SetEnabled(false);
    const PendingCurveEdit& p = c.pending;
    Plot* plot = c.Plots(p.channel);
    if (plot == nullptr || p.channel < 0 || p.channel >= kChannelCount) {
        return;
    }
    // The pending kind decides both the curve and which marker text is shown.
    const bool highPass = p.kind != 0;
    DrawCrossoverCurve(*plot, highPass, p.slope, p.freq, Plot::kHighPassSection);
    if (p.kind == 1) {
        plot->ShowSectionParameter(kHighPassText, Plot::kHighPassSection, 0.0f, 0.0f, true);
    } else if (p.kind == 0) {
        plot->ShowSectionParameter(kLowPassText, Plot::kLowPassSection, 0.0f, 0.0f, true);
    }
    plot->DrawTotalCurve(p.channel);
    if (CurvePanel* panel = plot->GetPanel()) {
        panel->UpdateCurvePage();
    }
}

void CrossoverEditor::SlopeChange(Selector& selector, bool highPass) {
    EditorContext& c = Context();
    const int ch = selector.GetTag();
    auto* slider = c.Find<Slider>(Name("is", highPass, "Freq", ch));
    auto* bypass = c.Find<BitmapButton>(Name("rzb", highPass, "Bypass", ch));
    if (!IsChannel(ch) || slider == nullptr || bypass == nullptr) {
        return;
    }
    // The slope code reads the bypass button, so a selector change while bypassed redraws and
    // sends slope 0.
    const int slope = SlopeCode(selector, *bypass);
    RedrawFilter(ch, highPass, slope, slider->GetPosition());
}

void CrossoverEditor::BypassClick(BitmapButton& button, bool highPass) {
    EditorContext& c = Context();
    const int ch = button.GetTag();
    auto* slider = c.Find<Slider>(Name("is", highPass, "Freq", ch));
    auto* selector = c.Find<Selector>(Name("rzc", highPass, "Slop", ch));
    if (!IsChannel(ch) || slider == nullptr || selector == nullptr) {
        return;
    }
    // The clicked button is the bypass, so its state when the handler runs decides between slope 0
    // and the selector's item.
    RedrawFilter(ch, highPass, SlopeCode(*selector, button), slider->GetPosition());
}

void CrossoverEditor::RedrawFilter(int ch, bool highPass, int slope, int position) {
    EditorContext& c = Context();
    CrossoverFilters filters = c.Model().GetFilters(ch);
    (highPass ? filters.hpFreq : filters.lpFreq) = static_cast<uint16_t>(position);
    (highPass ? filters.hpSlope : filters.lpSlope) = static_cast<uint8_t>(slope);
    // Unlike a corner change, this draws at once without the timer, taking the frequency from the
    // slider's position.
    if (Plot* plot = c.Plots(ch)) {
        DrawCrossoverCurve(*plot, highPass, slope, static_cast<float>(FreqCodeToHz(position)),
                           Plot::kHighPassSection);
        plot->ShowSectionParameter(highPass ? kHighPassText : kLowPassText,
                                   highPass ? Plot::kHighPassSection : Plot::kLowPassSection, 0.0f, 0.0f,
                                   true);
        plot->DrawTotalCurve(ch);
        if (CurvePanel* panel = plot->GetPanel()) {
            panel->UpdateCurvePage();
        }
    }
    // During a load the plot is redrawn, but the model is not written.
    if (c.IsUiUpdating()) {
        return; // shows the controls only
    }
    if (highPass) {
        c.Model().SetHighPass(ch, filters);
    } else {
        c.Model().SetLowPass(ch, filters);
    }
}
