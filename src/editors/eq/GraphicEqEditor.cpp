/*
 * Runs the graphic equalisers of the two inputs. A slider change writes its band's label, section
 * parameters and model value at once, then enables a one-shot timer; the timer draws the total
 * curve and the band text of the panel stored in pendingGeqPanel. The selector buttons bring one
 * input's panel and sliders to the front. The bypass buttons flip the bypass bit for an input's
 * whole link group and send it. The reset buttons ask the host to confirm a reset of target 8 or
 * 9, the numbering that ResetGeqBands takes. The slider handler writes m_pending and
 * pendingGeqPanel; the timer and the selector read them.
 */
#include "editors/eq/GraphicEqEditor.h"

#include "controls/ControlText.h"
#include "controls/Controls.h"
#include "controls/OneShotTimer.h"
#include "editors/EditorContext.h"
#include "editors/EditorHost.h"
#include "editors/eq/EqTexts.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"
#include "plot/CurvePanel.h"
#include "plot/FilterTables.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"

#include <array>

#include <QApplication>
#include <QWidget>

namespace {

constexpr int kFirstGeqTarget = 8; // reset targets 8 InA, 9 InB

// Bands are counted from zero, but names use two digits counted from one: band 0 of input 1 is the
// stem, then "01", then Suffix(1).
QString BandName(const char* stem, int band, int input) {
    return QLatin1StringView(stem) + QStringLiteral("%1").arg(band + 1, 2, 10, QLatin1Char('0')) +
           Suffix(input);
}

// The timer and the selector check this so that they never touch a channel panel, or whatever
// pendingGeqPanel holds before any band edit.
bool IsGeqPanel(int panel) {
    return panel == EditorContext::kFirstGeqPanel || panel == EditorContext::kFirstGeqPanel + 1;
}

} // namespace

void GraphicEqEditor::Attach() {
    EditorContext& c = Context();
    for (int input = 0; input < kInputCount; ++input) {
        for (int band = 0; band < kGeqBands; ++band) {
            if (auto* s = c.Find<Slider>(BandName("isGeqCh", band, input))) {
                // The lambda captures the input; the band comes from the slider's tag.
                s->SetOnChange([this, input](Slider& sender) { isGeqCh01InAChange(sender, input); });
            }
        }
        if (auto* b = c.Find<BitmapButton>(ChannelName(u"rzbGeqSel", input))) {
            b->SetOnClick([this](BitmapButton& sender) { rzbGeqSelInAClick(sender); });
        }
        if (auto* b = c.Find<PushButton>(ChannelName(u"vrbEqBypassGeq", input))) {
            b->SetOnClick([this](PushButton& sender) { vrbEqBypassGeqInAClick(sender); });
        }
        if (auto* b = c.Find<PushButton>(ChannelName(u"vrbEqResetGeq", input))) {
            b->SetOnClick([this](PushButton& sender) { vrbEqResetGeqInAClick(sender); });
        }
    }
    // The timer is made only once, however often Attach runs, and has the form as its parent.
    if (m_tmGeqCurve == nullptr) {
        m_tmGeqCurve = new OneShotTimer(&c.Form());
        m_tmGeqCurve->setObjectName(QStringLiteral("tmGeqCurve"));
        m_tmGeqCurve->SetInterval(1);
        m_tmGeqCurve->SetOnTimer([this](OneShotTimer&) { tmGeqCurveTimer(); });
    }
}

void GraphicEqEditor::ShowImage() {
    EditorContext& c = Context();
    for (int input = 0; input < kInputCount; ++input) {
        for (int band = 0; band < kGeqBands; ++band) {
            auto* slider = c.Find<Slider>(BandName("isGeqCh", band, input));
            auto* label = c.Find<Label>(BandName("lbGeqGainCh", band, input));
            if (slider == nullptr || label == nullptr) {
                // A missing slider or label ends the whole call, including the bypass text and
                // repaint of every input not yet reached.
                return;
            }
            // The label is written from the slider's position after the set, so the label shows
            // whatever position the slider accepted.
            slider->SetPosition(c.Model().GetGeqBand(input, band));
            label->SetCaption(EqGainText(slider->GetPosition(), QString()));
        }
        QWidget* panel = c.PanelWidget(EditorContext::kFirstGeqPanel + input);
        DrawBypassText(panel, (c.Model().GetGeqBypassMask() & (1u << input)) != 0);
        if (panel != nullptr) {
            panel->update();
        }
    }
}

void GraphicEqEditor::isGeqCh01InAChange(Slider& slider, int input) {
    EditorContext& c = Context();
    // Changes that arrive while the context reports a UI update are ignored, so positions set by
    // code neither store nor redraw.
    if (c.IsUiUpdating()) {
        return;
    }
    const int band = slider.GetTag();
    auto* label = c.Find<Label>(BandName("lbGeqGainCh", band, input));
    if (label == nullptr || band < 0 || band >= kGeqBands) {
        return;
    }
    const int position = slider.GetPosition();
    label->SetCaption(EqGainText(position, QString()));
    const int p = EditorContext::kFirstGeqPanel + input;
    // The section takes the gain in dB, while the model below keeps the raw position code.
    const auto gain = static_cast<double>(EqGainCodeToDb(position));
    if (Plot* plot = c.Plots(p)) {
        plot->Section(band).SetSectionParameter(gain, GeqBandFrequencies[static_cast<size_t>(band)], GeqBandQ,
                                                SectionPeak);
    }
    // Only the section parameters change here; the curve is drawn when the timer fires, once for
    // however many changes came before it.
    if (m_tmGeqCurve != nullptr) {
        m_tmGeqCurve->SetEnabled(true);
    }
    c.pendingGeqPanel = p;
    m_pending = {band, gain, static_cast<float>(GeqBandQ)};
    c.Model().SetGeqBand(input, band, static_cast<uint16_t>(position));
}

void GraphicEqEditor::tmGeqCurveTimer() {
    EditorContext& c = Context();
    if (m_tmGeqCurve != nullptr) {
        // The timer is switched off first, so that it fires once for each time it is enabled.
        m_tmGeqCurve->SetEnabled(false);
    }
    const int p = c.pendingGeqPanel;
    Plot* plot = IsGeqPanel(p) ? c.Plots(p) : nullptr;
    if (plot == nullptr) {
        return;
    }
    // The band text is shown only when the band's gain is not 0 dB.
    plot->ShowSectionParameter(1, m_pending.band, static_cast<float>(m_pending.gain), m_pending.q,
                               m_pending.gain != 0.0);
    plot->DrawTotalCurve(p);
    if (CurvePanel* panel = plot->GetPanel()) {
        panel->UpdateCurvePage();
    }
}

void GraphicEqEditor::rzbGeqSelInAClick(BitmapButton& button) {
    EditorContext& c = Context();
    const int ch = button.GetTag();
    if (!IsInput(ch)) {
        return;
    }
    // A member of a link group shows its group's first input.
    int shown = -1;
    // An input with its own non-zero link mask is shown itself. Otherwise the first input whose
    // mask holds ch is shown. With neither, the click changes nothing. For example, input 1 in
    // input 0's mask brings panel 0 forward, drawn in channel 1's colour.
    if (c.Model().GetLinkMask(ch) != 0) {
        shown = ch;
    } else {
        for (int i = 0; i < kInputCount && shown < 0; ++i) {
            if ((c.Model().GetLinkMask(i) & (1u << ch)) != 0) {
                shown = i;
            }
        }
    }
    if (shown < 0) {
        return;
    }
    auto* area = c.Find<QWidget>(ChannelName(u"rzgFftGeq", shown));
    auto* block = c.Find<QWidget>(ChannelName(u"rzgGeq", shown));
    if (area == nullptr || block == nullptr) {
        return;
    }
    if (Plot* plot = c.Plots(EditorContext::kFirstGeqPanel + shown)) {
        plot->RemoveCurve(Plot::kTotalSection);
        plot->DrawSectionCurve(Plot::kTotalSection, ChannelColors[static_cast<size_t>(ch)]);
        if (CurvePanel* panel = plot->GetPanel()) {
            panel->UpdateCurvePage();
        }
    }
    auto* areaTitle = c.Find<QWidget>(ChannelName(u"lbFftChGeq", shown));
    auto* blockTitle = c.Find<QWidget>(shown == 0 ? QStringLiteral("lbGeqinA") : QStringLiteral("lbGeqInB"));
    if (areaTitle == nullptr || blockTitle == nullptr) {
        return;
    }
    // The captions name the clicked input, not the panel shown.
    SetControlCaption(areaTitle, Suffix(ch));
    SetControlCaption(blockTitle, Suffix(ch));
    // Only the pair in front is shown, so that the other input's sliders take no key.
    for (int i = 0; i < kInputCount; ++i) {
        if (i == shown) {
            continue;
        }
        for (const QString& name : {ChannelName(u"rzgFftGeq", i), ChannelName(u"rzgGeq", i)}) {
            if (auto* other = c.Find<QWidget>(name)) {
                // Focus inside a panel about to be hidden moves to the clicked button first.
                if (other->isAncestorOf(QApplication::focusWidget())) {
                    button.setFocus(Qt::OtherFocusReason);
                }
                other->hide();
            }
        }
    }
    block->show();
    area->show();
    block->raise();
    area->raise();
    // The parameter text of the band edited last goes off; before any band edit there is none,
    // and a channel panel's text is not this selector's to touch.
    if (IsGeqPanel(c.pendingGeqPanel)) {
        if (Plot* plot = c.Plots(c.pendingGeqPanel)) {
            plot->ShowSectionParameter(1, m_pending.band, static_cast<float>(m_pending.gain), m_pending.q,
                                       false);
        }
    }
}

void GraphicEqEditor::vrbEqBypassGeqInAClick(PushButton& button) {
    EditorContext& c = Context();
    const int ch = button.GetTag();
    if (!IsInput(ch)) {
        return;
    }
    uint16_t mask = c.Model().GetGeqBypassMask();
    const uint16_t group = c.Model().GetLinkGroupMask(ch);
    // The new state comes from ch's own bit and is applied to every member of the group. With
    // group 0b11 and input 0 bypassed, both bits are cleared and both texts removed, and the
    // command sends 0.
    const bool bypassed = (mask & (1u << ch)) != 0;
    // Find both panels first: a missing one changes nothing at all.
    std::array<LMyFFTDrawHpLp6dB*, kInputCount> panels{};
    for (int i = 0; i < kInputCount; ++i) {
        if ((group & (1u << i)) != 0) {
            panels[static_cast<size_t>(i)] = c.Find<LMyFFTDrawHpLp6dB>(ChannelName(u"fftDrawGeq", i));
            if (panels[static_cast<size_t>(i)] == nullptr) {
                return;
            }
        }
    }
    for (int i = 0; i < kInputCount; ++i) {
        if (LMyFFTDrawHpLp6dB* panel = panels[static_cast<size_t>(i)]) {
            const auto bit = static_cast<uint16_t>(1u << i);
            mask = bypassed ? static_cast<uint16_t>(mask & ~bit) : static_cast<uint16_t>(mask | bit);
            DrawBypassText(panel, !bypassed);
            // Drawn afresh: the text that goes must leave the page too.
            panel->Redraw();
        }
    }
    c.Model().SetGeqBypassMask(mask);
    // The command names only the clicked input, not the rest of the group.
    c.Host().SendCmd(CM_MCS_CMD(static_cast<uint8_t>(c.Host().GetDeviceId()), cmd::kGeqBypass,
                                static_cast<uint8_t>(ch), bypassed ? 0 : 1),
                     false);
}

void GraphicEqEditor::vrbEqResetGeqInAClick(PushButton& button) {
    // Inputs 0 and 1 become reset targets 8 and 9.
    Context().Host().ConfirmEqReset(button.GetTag() + kFirstGeqTarget);
}

void GraphicEqEditor::ResetGeqBands(int target) {
    EditorContext& c = Context();
    const int input = target - kFirstGeqTarget;
    if (!IsInput(input)) {
        return;
    }
    const auto address = static_cast<uint8_t>(c.Host().GetDeviceId());
    // Each band gets the model's default code and is sent with the true flag. A missing slider
    // stops at that band; the bands before it are already set and sent.
    for (int band = 0; band < kGeqBands; ++band) {
        const uint16_t code = c.Model().GetDefaultGeqBand(input, band);
        auto* slider = c.Find<Slider>(BandName("isGeqCh", band, input));
        if (slider == nullptr) {
            return;
        }
        // A slider that moves stores and sends its band itself first.
        slider->SetPosition(code);
        c.Host().SendCmd(CM_MCS_GEQ(address, static_cast<uint8_t>(input), static_cast<uint8_t>(band), code),
                         true);
    }
}
