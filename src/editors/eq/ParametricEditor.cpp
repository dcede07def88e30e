/*
 * Wires and runs the parametric-equaliser controls of the channel pages. For each channel a band
 * table, its band buttons, three sliders with their value boxes, and the curve plot all show one
 * selected band. The table's change handler is the only path shown here that writes a band into
 * the model: it applies the type and Q rules, redraws the curve and moves the sliders. A slider
 * move only writes its box and stores one pending edit in the shared context, then enables the
 * shared one-shot timer. The timer's handler writes that edit into the table's current row. The
 * context's UiUpdating flag, held by UiUpdatingScope, stops these handlers from acting while
 * controls are set by code.
 */
#include "editors/eq/ParametricEditor.h"

#include "controls/Controls.h"
#include "controls/OneShotTimer.h"
#include "editors/EditorContext.h"
#include "editors/EditorHost.h"
#include "editors/eq/EqTexts.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/LinkGroup.h"
#include "model/ValueCodes.h"
#include "plot/CurvePanel.h"
#include "plot/FilterTables.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/TMyPEQType8.h"

#include <algorithm>

namespace {

// PeqType values.
constexpr int kPeak = 0;
constexpr int kAllpass1 = 7;
constexpr int kAllpass2 = 8;

// The Q cap of the shelving and pass types, and the Q they take when chosen.
constexpr int kQCapIndex = 35;     // Q 3.0
constexpr int kQNewTypeIndex = 10; // Q 0.71

// Slider positions a key moves by.
enum class Step { None, FreqDown, FreqUp, QUp, QDown, GainUp, GainDown };

// Types whose Q the user sets freely.
bool TakesAnyQ(int type) {
    // Every other type has its Q index capped at kQCapIndex, both in the table's change handler
    // and in the Q slider's handler.
    return type == kPeak || type == kAllpass1 || type == kAllpass2;
}

// Maps a key to a one-position slider step. Any unmapped key gives None, which the key handler
// ignores.
Step KeyStep(int key) {
    switch (key) {
    case Qt::Key_Left:
        return Step::FreqDown;
    case Qt::Key_Right:
        return Step::FreqUp;
    case Qt::Key_Plus: // the keypad's plus, and the main keyboard's plus/equals key
    case Qt::Key_Equal:
        return Step::QUp;
    case Qt::Key_Minus: // the keypad's minus, and the main keyboard's minus/underscore key
    case Qt::Key_Underscore:
        return Step::QDown;
    case Qt::Key_Up:
        return Step::GainUp;
    case Qt::Key_Down:
        return Step::GainDown;
    default:
        return Step::None;
    }
}

} // namespace

// The name is built from the row counted from 1, so row 0 looks up "rzbEq1" followed by the
// channel's side and tail. It gives null when the form has no such button.
BitmapButton* ParametricEditor::BandButton(int ch, int row) const {
    return Context().Find<BitmapButton>(QStringLiteral("rzbEq") + QString::number(row + 1) + SideAndTail(ch));
}

// Each control is found by its per-channel name, and one missing from the form is simply not
// hooked. All channels share the context's curve timer, which is hooked once after the loop.
void ParametricEditor::Attach() {
    EditorContext& c = Context();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (auto* table = c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch))) {
            table->SetOnChange([this](TMyPEQType8& t) { peqPeqInAChange(t); });
            table->SetOnEditMouseDown([this](TMyPEQType8& t, Qt::MouseButton, Qt::KeyboardModifiers, int,
                                             int) { peqPeqInAEditMouseDown(t); });
            // The wheel over a row's type list never changes the type.
            table->SetOnPeqTypeMouseWheel(
                [](Selector&, Qt::KeyboardModifiers, int, QPoint, bool& handled) { handled = true; });
        }
        // All band buttons share one click handler, which reads the channel from the button's
        // group index and the band from its tag.
        for (int band = 0; band < PeqBandCount(ch); ++band) {
            if (BitmapButton* button = BandButton(ch, band)) {
                button->SetOnClick([this](BitmapButton& b) { rzbEq1InAClick(b); });
            }
        }
        if (auto* s = c.Find<Slider>(ChannelName(u"isEqFreq", ch))) {
            s->SetOnChange([this](Slider& sender) { isEqFreqInAChange(sender); });
        }
        if (auto* s = c.Find<Slider>(ChannelName(u"isEqBw", ch))) {
            s->SetOnChange([this](Slider& sender) { isEqBwInAChange(sender); });
        }
        if (auto* s = c.Find<Slider>(ChannelName(u"isEqGain", ch))) {
            s->SetOnChange([this](Slider& sender) { isEqGainInAChange(sender); });
        }
        if (auto* box = c.Find<ValueBox>(ChannelName(u"cvdEqFreq", ch))) {
            box->SetOnKeyDown([this](ValueBox& sender, int& key, Qt::KeyboardModifiers modifiers) {
                cvdEqFreqInAKeyDown(sender, key, modifiers);
            });
        }
        if (auto* b = c.Find<LampButton>(ChannelName(u"vrbEqShowAll", ch))) {
            b->SetOnClick([this](LampButton& sender) { vrbEqShowAllInAClick(sender); });
        }
        if (auto* b = c.Find<PushButton>(ChannelName(u"vrbEqReset", ch))) {
            b->SetOnClick([this](PushButton& sender) { vrbEqResetInAClick(sender); });
        }
        if (auto* b = c.Find<PushButton>(ChannelName(u"vrbEqBypass", ch))) {
            b->SetOnClick([this](PushButton& sender) { vrbEqBypassInAClick(sender); });
        }
    }
    c.EqCurveTimer().SetOnTimer([this](OneShotTimer&) { tmEqCurveTimer(); });
}

// The rows are written inside the caller's UiUpdating guard, so the change handler they trigger
// applies only its type and Q rules. A missing table ends the whole pass, so the later channels
// keep what they showed.
void ParametricEditor::ShowImage() {
    EditorContext& c = Context();
    const LUnitControl& model = c.Model();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        auto* table = c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch));
        if (table == nullptr) {
            return;
        }
        table->SetNowIndex(0);
        for (int row = 0; row < PeqBandCount(ch); ++row) {
            // A value beyond its range (a damaged image) is shown as the band's sliders show it,
            // at the end of the range, so that the row and the sliders agree.
            const PeqBand band = model.GetPeqBand(ch, row);
            const int freq = std::min<int>(band.freq, kFreqCodeMax);
            // The gain range is taken as twice the zero-dB code, which makes it symmetric about 0
            // dB.
            const int gain = std::min<int>(band.gain, 2 * kEqGainCodeZero);
            const int q = std::min<int>(band.q, kQIndexMax);
            const auto hz = static_cast<float>(FreqCodeToHz(freq));
            table->SetEqParamValue(row, hz, q, static_cast<double>(EqGainCodeToDb(gain)), band.type,
                                   model.IsPeqBypassed(ch, row) != 0);
        }
        // The overlay text shows bypass when the channel's side bit is set in the mask the model
        // returns for it.
        DrawBypassText(c.PanelWidget(ch), (model.GetEqBypassMask(ch) & SideBit(ch)) != 0);
    }
}

// Runs on any change of the table's current row. It derives the band codes from the row's steps,
// applies the Q rules and, when not inside a UiUpdating guard, updates the plot, model and
// sliders.
void ParametricEditor::peqPeqInAChange(TMyPEQType8& table) {
    EditorContext& c = Context();
    if (c.dragHandle != -1) {
        return; // a drag on the curve panel is setting the table
    }
    // The channel comes from the table's tag. A tag that is not a channel is ignored.
    const int ch = table.GetTag();
    if (!IsChannel(ch)) {
        return;
    }
    const int r = table.GetNowIndex();
    auto* panel = c.Find<LMyFFTDrawHpLp6dB>(ChannelName(u"fftDraw", ch));
    BitmapButton* button = BandButton(ch, r);
    auto* hint = c.Find<QWidget>(ChannelName(u"lbFftParam", ch));
    // A current row at or beyond the channel's band count stops here, before any of the row's
    // values are read.
    if (panel == nullptr || button == nullptr || hint == nullptr || r >= PeqBandCount(ch)) {
        return;
    }
    const int type = table.GetTypeValue(r);
    const bool bypass = table.GetBypassValue(r);

    // Type and Q rules, also while an image is shown. Setting the row's Q runs this handler again
    // for the same row, which finds the Q at its target and sends the band; this pass then goes on
    // with the new Q.
    const bool typeChanged = type != c.Model().GetPeqBand(ch, r).type;
    // Three cases. A free-Q type newly chosen takes the band's default Q. A capped type left
    // unchanged keeps its Q unless the index exceeds 35, which is then pulled down to
    // QToIndex(3.0). A capped type newly chosen takes index 10 (Q 0.71). For example, a peak at Q
    // index 40 switched to a capped type becomes index 10. Editing a capped row's Q to index 40
    // pulls it back to 3.0.
    if (TakesAnyQ(type)) {
        if (typeChanged) {
            const int target = c.Model().GetDefaultPeqBand(ch, r).q;
            if (table.GetQIndex(r) != target) {
                table.SetQValue(r, target);
            }
        }
    } else if (!typeChanged) {
        if (table.GetQIndex(r) > kQCapIndex) {
            table.SetQValue(r, QToIndex(3.0));
        }
    } else if (table.GetQIndex(r) != kQNewTypeIndex) {
        table.SetQValue(r, kQNewTypeIndex);
    }

    // The codes are the row's own steps, and the curve is drawn from the codes sent.
    PeqBand band;
    // Frequency step 0 maps to code kFreqCodeKHz and gain step 0 maps to code kEqGainCodeZero. The
    // curve below is drawn from these codes, so the plot shows exactly what the model receives.
    band.freq = static_cast<uint16_t>(table.GetFreqStep(r) + kFreqCodeKHz);
    band.gain = static_cast<uint16_t>(table.GetGainStep(r) + kEqGainCodeZero);
    band.q = static_cast<uint8_t>(table.GetQIndex(r));
    band.type = static_cast<uint8_t>(type);
    const auto f = static_cast<float>(FreqCodeToHz(band.freq));
    const auto g = static_cast<double>(EqGainCodeToDb(band.gain));
    // The Q index is clamped to kQIndexMax before the table lookup, keeping the read inside
    // QFactorTable.
    const double q = QFactorTable[std::min<size_t>(band.q, kQIndexMax)];
    // While controls are being set by code, for example by ShowImage, the type and Q rules above
    // still run, but nothing is drawn, sent or moved.
    if (c.IsUiUpdating()) {
        return;
    }

    button->SetDown(true);
    table.SetNowIndex(r);
    Plot* plot = c.Plots(ch);
    if (plot != nullptr) {
        // A bypassed band is drawn flat, with 0 dB at its frequency and Q, so it adds nothing to
        // the total curve.
        if (bypass) {
            plot->Section(r).SetSectionParameter(0.0, f, q, SectionFlat);
        } else {
            plot->Section(r).SetSectionParameter(g, f, q, SectionTypeForPeqType(type));
        }
        plot->DrawSectionBlock(r, static_cast<float>(g), BlockCircle);
        plot->ShowSectionParameter(type, r, static_cast<float>(g), static_cast<float>(q), true);
        plot->DrawTotalCurve(ch);
    }
    panel->UpdateCurvePage();
    // The model is written after the plot, carrying the row's bypass flag as 1 or 0. The sliders
    // follow afterwards, unless a guard is active.
    c.Model().SetPeqBand(ch, r, band, bypass ? 1 : 0);
    SyncPeqControls(ch, true, q, g, f);
}

// Clicking into a row's edit field selects that band as a button click does, but leaves the
// keyboard focus where it is.
void ParametricEditor::peqPeqInAEditMouseDown(TMyPEQType8& table) {
    EditorContext& c = Context();
    const int ch = table.GetTag();
    if (!IsChannel(ch)) {
        return;
    }
    const int b = table.GetNowIndex();
    BitmapButton* button = BandButton(ch, b);
    if (button == nullptr || c.Find<QWidget>(ChannelName(u"lbFftParam", ch)) == nullptr) {
        return;
    }
    button->SetDown(true);
    ShowBand(ch, b, SliderMove::UnlessUpdating);
}

// The channel is the button's group index minus one (group 1 is channel 0), and the band is its
// tag. The focus then moves to the frequency box so the arrow and plus/minus keys step this band.
void ParametricEditor::rzbEq1InAClick(BitmapButton& button) {
    EditorContext& c = Context();
    const int ch = button.GetGroupIndex() - 1;
    const int b = button.GetTag();
    if (!IsChannel(ch) || c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch)) == nullptr ||
        c.Find<QWidget>(ChannelName(u"lbFftParam", ch)) == nullptr) {
        return;
    }
    ShowBand(ch, b, SliderMove::UnlessUpdating);
    FocusPeqFreqBox(ch);
}

// Reads the band in display units from the table rather than the model, so the view shows whatever
// the row holds. It makes that row current.
void ParametricEditor::ShowBand(int ch, int b, SliderMove sliders) {
    EditorContext& c = Context();
    auto* table = c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch));
    if (table == nullptr) {
        return;
    }
    const double f = table->GetFreqValue(b);
    const double g = table->GetGainValue(b);
    const double q = table->GetQValue(b);
    const int t = table->GetTypeValue(b);
    table->SetNowIndex(b);
    // EvenWhileUpdating moves the sliders inside a guard of their own even when the caller holds
    // UiUpdating. Otherwise SyncPeqControls skips them during an update.
    if (sliders == SliderMove::EvenWhileUpdating) {
        MovePeqControls(ch, true, q, g, f);
    } else {
        SyncPeqControls(ch, true, q, g, f);
    }
    if (Plot* plot = c.Plots(ch)) {
        plot->DrawSectionBlock(b, static_cast<float>(g), BlockCircle);
        plot->ShowSectionParameter(t, b, static_cast<float>(g), static_cast<float>(q), true);
        plot->DrawTotalCurve(ch);
        if (CurvePanel* panel = plot->GetPanel()) {
            panel->UpdateCurvePage();
        }
    }
}

// Only the box text and the pending edit change here. The table, and through it the model, is
// written when the curve timer fires.
void ParametricEditor::isEqFreqInAChange(Slider& slider) {
    EditorContext& c = Context();
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = slider.GetTag();
    auto* box = c.Find<ValueBox>(ChannelName(u"cvdEqFreq", ch));
    if (box == nullptr || c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch)) == nullptr) {
        return;
    }
    const auto f = static_cast<float>(FreqCodeToHz(slider.GetPosition()));
    box->SetText(FreqBoxText(f, true));
    c.EqCurveTimer().SetEnabled(true);
    // The kind numbers 0 (frequency), 1 (Q) and 2 (gain) match the switch in tmEqCurveTimer. The
    // context keeps a single pending edit, so a frequency move followed by a gain move before the
    // timer fires leaves only the gain.
    c.pending.kind = 0;
    c.pending.channel = ch;
    c.pending.freq = f;
}

void ParametricEditor::isEqBwInAChange(Slider& slider) {
    EditorContext& c = Context();
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = slider.GetTag();
    auto* box = c.Find<ValueBox>(ChannelName(u"cvdEqBw", ch));
    auto* table = c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch));
    if (box == nullptr || table == nullptr) {
        return;
    }
    const int position = slider.GetPosition();
    // For a capped type, a position beyond index 35 is set back to 35. That runs this handler
    // again with 35, and the outer call then returns.
    if (!TakesAnyQ(table->GetTypeValue(table->GetNowIndex())) && position > kQCapIndex) {
        // The nested call has written the box and stored the edit for the capped position.
        slider.SetPosition(kQCapIndex);
        return;
    }
    box->SetText(QString::asprintf(
        "%3.2f",
        static_cast<double>(QFactorTable[static_cast<size_t>(std::clamp(position, 0, kQIndexMax))])));
    c.EqCurveTimer().SetEnabled(true);
    c.pending.kind = 1;
    c.pending.channel = ch;
    // This stores the slider position, a Q index, not a Q factor. SetQValue takes an index, as at
    // the other calls in this file.
    c.pending.q = static_cast<float>(position);
}

void ParametricEditor::isEqGainInAChange(Slider& slider) {
    EditorContext& c = Context();
    if (c.IsUiUpdating()) {
        return;
    }
    const int ch = slider.GetTag();
    auto* box = c.Find<ValueBox>(ChannelName(u"cvdEqGain", ch));
    if (box == nullptr || c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch)) == nullptr) {
        return;
    }
    box->SetText(EqGainText(slider.GetPosition(), QStringLiteral("dB")));
    c.EqCurveTimer().SetEnabled(true);
    c.pending.kind = 2;
    c.pending.channel = ch;
    // The gain is kept in dB, while the frequency is kept in Hz.
    c.pending.gain = static_cast<double>(EqGainCodeToDb(slider.GetPosition()));
}

// The timer disables itself first, so it fires once per burst of slider moves. The edit goes to
// the row that is current now, not the row that was current when the slider moved.
void ParametricEditor::tmEqCurveTimer() {
    EditorContext& c = Context();
    c.EqCurveTimer().SetEnabled(false);
    const PendingCurveEdit& p = c.pending;
    auto* table = c.Find<TMyPEQType8>(ChannelName(u"peqPeq", p.channel));
    if (table == nullptr) {
        return;
    }
    const int row = table->GetNowIndex();
    switch (p.kind) {
    case 0:
        table->SetFreqValue(row, p.freq);
        break;
    case 1:
        table->SetQValue(row, p.q);
        break;
    case 2:
        table->SetGainValue(row, p.gain);
        break;
    default:
        break;
    }
}

// The modifiers are ignored. Each key moves one slider by one position, and that slider's change
// handler then writes the box and starts the timer.
void ParametricEditor::cvdEqFreqInAKeyDown(ValueBox& box, int key, Qt::KeyboardModifiers /*modifiers*/) {
    EditorContext& c = Context();
    const int ch = box.GetTag();
    auto* freq = c.Find<Slider>(ChannelName(u"isEqFreq", ch));
    auto* bw = c.Find<Slider>(ChannelName(u"isEqBw", ch));
    auto* gain = c.Find<Slider>(ChannelName(u"isEqGain", ch));
    if (freq == nullptr || bw == nullptr || gain == nullptr ||
        c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch)) == nullptr ||
        c.Find<QWidget>(ChannelName(u"lbFftParam", ch)) == nullptr) {
        return;
    }
    // The position setter clamps; a step beyond a limit still runs the slider's handler.
    switch (KeyStep(key)) {
    case Step::FreqDown:
        freq->SetPosition(freq->GetPosition() - 1);
        break;
    case Step::FreqUp:
        freq->SetPosition(freq->GetPosition() + 1);
        break;
    case Step::QUp:
        bw->SetPosition(bw->GetPosition() + 1);
        break;
    case Step::QDown:
        bw->SetPosition(bw->GetPosition() - 1);
        break;
    case Step::GainUp:
        gain->SetPosition(gain->GetPosition() + 1);
        break;
    case Step::GainDown:
        gain->SetPosition(gain->GetPosition() - 1);
        break;
    case Step::None:
        break;
    }
}

// Skipping while UiUpdating is set keeps code-driven updates, such as ShowImage's, from pulling
// the sliders to a band mid-update.
void ParametricEditor::SyncPeqControls(int ch, bool enabled, double q, double gainDb, double freqHz) {
    if (Context().IsUiUpdating()) {
        return;
    }
    MovePeqControls(ch, enabled, q, gainDb, freqHz);
}

// Requires all six widgets, otherwise nothing moves. The gain and Q boxes are written from each
// slider's position after it is set, so they show the value the slider really took. The frequency
// box shows freqHz as given.
void ParametricEditor::MovePeqControls(int ch, bool enabled, double q, double gainDb, double freqHz) {
    EditorContext& c = Context();
    auto* freq = c.Find<Slider>(ChannelName(u"isEqFreq", ch));
    auto* gain = c.Find<Slider>(ChannelName(u"isEqGain", ch));
    auto* bw = c.Find<Slider>(ChannelName(u"isEqBw", ch));
    auto* freqBox = c.Find<ValueBox>(ChannelName(u"cvdEqFreq", ch));
    auto* gainBox = c.Find<ValueBox>(ChannelName(u"cvdEqGain", ch));
    auto* bwBox = c.Find<ValueBox>(ChannelName(u"cvdEqBw", ch));
    if (freq == nullptr || gain == nullptr || bw == nullptr || freqBox == nullptr || gainBox == nullptr ||
        bwBox == nullptr) {
        return;
    }
    // Under this guard the sliders' change handlers return at once, so setting their positions
    // neither stores a pending edit nor starts the timer.
    UiUpdatingScope updating(c);
    freq->SetPosition(HzToFreqCode(freqHz));
    freq->setEnabled(enabled);
    freqBox->SetText(FreqBoxText(freqHz, true));
    gain->SetPosition(DbToEqGainCode(gainDb));
    gain->setEnabled(enabled);
    gainBox->SetText(EqGainText(gain->GetPosition(), QStringLiteral("dB")));
    bw->SetPosition(QToIndex(q));
    bw->setEnabled(enabled);
    bwBox->SetText(QString::asprintf(
        "%3.2f", static_cast<double>(
                     QFactorTable[static_cast<size_t>(std::clamp(bw->GetPosition(), 0, kQIndexMax))])));
}

// Only a visible box takes the focus.
void ParametricEditor::FocusPeqFreqBox(int ch) {
    // Only a box the user can see takes the keyboard: a hidden one would send its band when the
    // next key moved the focus on.
    if (auto* box = Context().Find<ValueBox>(ChannelName(u"cvdEqFreq", ch));
        box != nullptr && box->isVisible()) {
        box->setFocus(Qt::OtherFocusReason);
    }
}

// For each channel, releases the current row's button, or row 0's when kNoBandRow is current. It
// disables the sliders at the header's resting values, clears the current row, hides the parameter
// text and redraws the total. A missing table or button stops the remaining channels too.
void ParametricEditor::ResetPeqViews() {
    EditorContext& c = Context();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        auto* table = c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch));
        if (table == nullptr) {
            return;
        }
        const int now = table->GetNowIndex();
        BitmapButton* button = BandButton(ch, now == kNoBandRow ? 0 : now);
        if (button == nullptr) {
            return;
        }
        button->SetDown(false);
        // These are 19.7 Hz, 0 dB and Q 0.40, applied only when no UiUpdating guard is held.
        SyncPeqControls(ch, false, 0.4, 0.0, 19.7);
        table->SetNowIndex(kNoBandRow);
        table->SetNowIndex(-1);
        if (Plot* plot = c.Plots(ch)) {
            plot->ShowSectionParameter(1, 0, 0.0f, 0.4f, false);
            plot->DrawTotalCurve(ch);
            if (CurvePanel* panel = plot->GetPanel()) {
                panel->UpdateCurvePage();
            }
        }
    }
}

// Selects band 1 (row 0) on every channel page and shows it on the sliders and the plot. A missing
// table or button stops the remaining channels.
void ParametricEditor::RefreshPeqViews() {
    EditorContext& c = Context();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        BitmapButton* button = BandButton(ch, 0);
        if (c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch)) == nullptr || button == nullptr) {
            return;
        }
        button->SetDown(true);
        // The band's sliders follow the image just shown, also inside a caller's guard (a
        // preset file's load holds one around the whole load).
        ShowBand(ch, 0, SliderMove::EvenWhileUpdating);
    }
}

// Walks the bands from the last down to the first. Each band's default goes to the device under
// its device id, unbypassed, and is then written into the table row and the plot section. Because
// the loop runs downwards, row 0 ends as the current row.
void ParametricEditor::ResetPeqBands(int ch) {
    EditorContext& c = Context();
    auto* table = IsChannel(ch) ? c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch)) : nullptr;
    if (table == nullptr) {
        return;
    }
    const auto address = static_cast<uint8_t>(c.Host().GetDeviceId());
    for (int b = PeqBandCount(ch) - 1; b >= 0; --b) {
        const PeqBand d = c.Model().GetDefaultPeqBand(ch, b);
        c.Host().SendCmd(CM_MCS_PEQ(address, static_cast<uint8_t>(ch), static_cast<uint8_t>(b), d, 0), true);
        table->SetNowIndex(b);
        const auto hz = static_cast<float>(FreqCodeToHz(d.freq));
        const auto db = static_cast<double>(EqGainCodeToDb(d.gain));
        table->SetEqParamValue(b, hz, d.q, db, d.type, false);
        if (Plot* plot = c.Plots(ch)) {
            plot->Section(b).SetSectionParameter(db, hz, QFactorTable[std::min<size_t>(d.q, kQIndexMax)],
                                                 SectionTypeForPeqType(d.type));
            plot->DrawSectionBlock(b, static_cast<float>(db), BlockCircle);
        }
    }
}

// Parameter text on the panel is on while the lamp is active. The click does nothing unless both
// the panel and its curve area exist.
void ParametricEditor::vrbEqShowAllInAClick(LampButton& button) {
    EditorContext& c = Context();
    const int ch = button.GetTag();
    auto* panel = c.Find<LMyFFTDrawHpLp6dB>(ChannelName(u"fftDraw", ch));
    auto* area = c.Find<QWidget>(ChannelName(u"rzgFft", ch));
    if (panel == nullptr || area == nullptr) {
        return;
    }
    panel->SetParameterDisplay(button.IsActive());
    panel->Redraw();
}

// Only asks the host to confirm. The bands are reset later through ResetPeqBands.
void ParametricEditor::vrbEqResetInAClick(PushButton& button) {
    Context().Host().ConfirmEqReset(button.GetTag());
}

void ParametricEditor::vrbEqBypassInAClick(PushButton& button) {
    EditorContext& c = Context();
    const int ch = button.GetTag();
    auto* panel = IsChannel(ch) ? c.Find<LMyFFTDrawHpLp6dB>(ChannelName(u"fftDraw", ch)) : nullptr;
    if (panel == nullptr) {
        return;
    }
    // Every channel in the group follows the clicked channel's own bit. For example, group bits
    // 0b0110 with mask 0b1100 and the clicked bit set give 0b1100 & ~0b0110 = 0b1000.
    uint16_t mask = c.Model().GetEqBypassMask(ch);
    const uint16_t group = c.Model().GetLinkGroupMask(ch) & SideBits(ch);
    const bool bypassed = (mask & SideBit(ch)) != 0;
    // Every channel of the group follows the clicked channel's own state.
    mask = bypassed ? static_cast<uint16_t>(mask & ~group) : static_cast<uint16_t>(mask | group);
    DrawBypassText(panel, !bypassed);
    c.Model().SetEqBypassMask(ch, mask);
    // Drawn afresh: the text that goes must leave the page too.
    panel->Redraw();
    // One command is sent, for the clicked channel only, carrying its new state: 1 for bypassed, 0
    // for active.
    c.Host().SendCmd(CM_MCS_CMD(static_cast<uint8_t>(c.Host().GetDeviceId()), cmd::kEqBypass,
                                static_cast<uint8_t>(ch), bypassed ? 0 : 1),
                     false);
}
