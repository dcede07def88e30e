/*
 * Keeps the other channels' curves laid over each channel panel and the two gain overviews in step
 * with their sources, using one dirty bitmask per panel. MarkCurveChanged sets a channel's bit in
 * every panel of its side and in that side's overview. RefreshCurveOverlays and
 * RefreshGainOverview later copy the source's total section into the panel's section for that
 * channel, clear the bit and draw the copy if its show button is on. Show buttons draw or remove
 * the stored copy without copying anything new. The view selectors switch a channel panel between
 * magnitude and phase and rebuild its curves, axes, texts and overlays.
 */
#include "editors/eq/CurveOverlays.h"

#include "controls/Controls.h"
#include "editors/EditorContext.h"
#include "editors/eq/EqTexts.h"
#include "editors/eq/ImageCurves.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "platform/CodePage.h"
#include "plot/CurvePanel.h"
#include "plot/FilterTables.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/TMyPEQType8.h"

#include <QPalette>

namespace {

// The vertical axis of each view. The phase sections hold 180 degrees as 18 units, so a label
// scale of 10 shows the range in degrees.
struct ViewAxis {
    int gridLines;
    const char16_t* unit;
    double labelScale;
};
// Both views share the -18..18 range of kAxisTop and kAxisBottom; only the grid, the unit and the
// label scale differ, so with the phase scale of 10 the edges read as plus and minus 180 degrees.
constexpr ViewAxis kMagnitudeAxis{11, u"dB", 1.0};
constexpr ViewAxis kPhaseAxis{7, u"\u00B0", 10.0};
constexpr double kAxisTop = 18.0;
constexpr double kAxisBottom = -18.0;

// Caption colours that ViewClick gives the view selector just chosen and the other selector of the
// same channel.
const QColor kChosenView(0xff, 0xff, 0x00);
const QColor kOtherView(0xc0, 0xc0, 0xc0);

// Panels 8 and 9 are the input and output gain overviews; every other panel number up to 7 is a
// channel panel.
bool IsOverview(int panel) {
    return panel == CurveOverlays::kInputOverview || panel == CurveOverlays::kOutputOverview;
}

// The channels of a panel's side.
int SideFirst(int panel) {
    return panel == CurveOverlays::kInputOverview || IsInput(panel) ? 0 : kInputCount;
}
int SideEnd(int panel) {
    return panel == CurveOverlays::kInputOverview || IsInput(panel) ? kInputCount : kChannelCount;
}

// The name is "vrbShow", then the channel tail, then "Gain" on an overview or the panel's suffix
// on a channel panel; Attach and both refreshes look buttons up by this same name.
QString ShowButtonName(int panel, int k) {
    return QStringLiteral("vrbShow") + ChannelTail(k) +
           (IsOverview(panel) ? QStringLiteral("Gain") : Suffix(panel));
}

// Both text roles are set so that the caption takes the colour whichever role the widget's style
// paints its text with.
void SetCaptionColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

// A plot without a panel is skipped, and nothing is repainted.
void UpdatePanel(Plot& plot) {
    if (CurvePanel* panel = plot.GetPanel()) {
        panel->UpdateCurvePage();
    }
}

} // namespace

// The checks are that k is a channel, that panel is 0..9, and that k lies on the panel's side and
// is not the panel itself. On an overview the section is k itself. On a channel panel it is
// kOverlayFirst plus k's index within its side, so output channel kInputCount+2 lands on
// kOverlayFirst+2.
int CurveOverlays::OverlayCurveId(int panel, int k) {
    if (!IsChannel(k) || panel < 0 || panel > kOutputOverview || k < SideFirst(panel) ||
        k >= SideEnd(panel) || k == panel) {
        return -1;
    }
    if (IsOverview(panel)) {
        return k;
    }
    return Plot::kOverlayFirst + (IsInput(k) ? k : k - kInputCount);
}

void CurveOverlays::Attach() {
    EditorContext& c = Context();
    // A missing button is skipped. The lambda captures only the panel; the channel reaches the
    // handler through the button's tag.
    for (int panel = 0; panel <= kOutputOverview; ++panel) {
        for (int k = SideFirst(panel); k < SideEnd(panel); ++k) {
            if (k == panel) {
                continue; // a channel panel has no button for its own channel
            }
            if (auto* button = c.Find<LampButton>(ShowButtonName(panel, k))) {
                button->SetOnClick([this, panel](LampButton& sender) { ShowButtonClick(sender, panel); });
            }
        }
    }
    // Both selectors of a channel read the channel from their tag; the gain selector passes phase
    // false, and the phase selector passes true.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        if (auto* radio = c.Find<RadioButton>(ChannelName(u"rbShowGain", ch))) {
            radio->SetOnClick([this](RadioButton& sender) { ViewClick(sender, false); });
        }
        if (auto* radio = c.Find<RadioButton>(ChannelName(u"rbShowPhase", ch))) {
            radio->SetOnClick([this](RadioButton& sender) { ViewClick(sender, true); });
        }
    }
}

// Marking input 1 sets bit value 2 in the masks of panels 0..kInputCount-1 and of the input
// overview, including panel 1's own mask, where it is never read. A channel that is neither input
// nor output marks nothing.
void CurveOverlays::MarkCurveChanged(int ch) {
    auto& masks = Context().OverlayDirtyMask();
    if (IsInput(ch)) {
        for (int panel = 0; panel < kInputCount; ++panel) {
            masks[static_cast<size_t>(panel)] |= 1 << ch;
        }
        masks[kInputOverview] |= 1 << ch;
    } else if (IsOutput(ch)) {
        for (int panel = kInputCount; panel < kChannelCount; ++panel) {
            masks[static_cast<size_t>(panel)] |= 1 << ch;
        }
        masks[kOutputOverview] |= 1 << ch;
    }
}

void CurveOverlays::RefreshGainOverview() {
    EditorContext& c = Context();
    Plot* overviews[] = {c.Plots(kInputOverview), c.Plots(kOutputOverview)};
    // If either overview plot is missing, nothing is copied, drawn or repainted.
    if (overviews[0] == nullptr || overviews[1] == nullptr) {
        return;
    }
    // Every total is copied, changed or not: the overviews always hold the current ones.
    for (int k = 0; k < kChannelCount; ++k) {
        // A channel without a plot keeps its old copy. Section k of an overview holds channel k,
        // as OverlayCurveId gives.
        if (const Plot* source = c.Plots(k)) {
            overviews[IsInput(k) ? 0 : 1]->Section(k).response() =
                source->Section(Plot::kTotalSection).response();
        }
    }
    auto& masks = c.OverlayDirtyMask();
    // Only channels that are both changed and switched on are redrawn and lose their bit. A
    // changed channel whose button is off keeps its bit.
    for (int k = 0; k < kChannelCount; ++k) {
        const int panel = IsInput(k) ? kInputOverview : kOutputOverview;
        auto* button = c.Find<LampButton>(ShowButtonName(panel, k));
        // A missing button ends the whole refresh: channels before it are already drawn, but
        // neither overview is repainted.
        if (button == nullptr) {
            return;
        }
        int& mask = masks[static_cast<size_t>(panel)];
        if (button->IsActive() && (mask & (1 << k)) != 0) {
            mask &= ~(1 << k);
            overviews[IsInput(k) ? 0 : 1]->DrawSectionCurve(k, ChannelColors[static_cast<size_t>(k)]);
        }
    }
    UpdatePanel(*overviews[0]);
    UpdatePanel(*overviews[1]);
}

void CurveOverlays::RefreshCurveOverlays(int page) {
    EditorContext& c = Context();
    if (!menupage::IsChannelPage(page)) {
        return;
    }
    // On a channel page the page number is the channel number, which is also its panel and Plot
    // index.
    const int ch = page;
    Plot* plot = c.Plots(ch);
    if (plot == nullptr) {
        return;
    }
    int& mask = c.OverlayDirtyMask()[static_cast<size_t>(ch)];
    for (int k = SideFirst(ch); k < SideEnd(ch); ++k) {
        if (k == ch) {
            continue; // the panel's own bit is set by every mark and never looked at
        }
        auto* button = c.Find<LampButton>(ShowButtonName(ch, k));
        const Plot* source = c.Plots(k);
        // A missing button or source ends the refresh without the repaint; the bits of the
        // channels not yet reached stay set.
        if (button == nullptr || source == nullptr) {
            return;
        }
        if ((mask & (1 << k)) == 0) {
            continue;
        }
        // Copied even while switched off, so that switching on later shows a current copy.
        mask &= ~(1 << k);
        // The id is valid here because k is on ch's side and is not ch.
        const int id = OverlayCurveId(ch, k);
        plot->Section(id).response() = source->Section(Plot::kTotalSection).response();
        if (button->IsActive()) {
            plot->DrawSectionCurve(id, ChannelColors[static_cast<size_t>(k)]);
        }
    }
    UpdatePanel(*plot);
}

void CurveOverlays::ShowButtonClick(LampButton& button, int panel) {
    EditorContext& c = Context();
    // The tag carries the channel. If it is off this panel's side or is the panel's own channel,
    // the id is -1 and the click does nothing.
    const int k = button.GetTag();
    const int id = OverlayCurveId(panel, k);
    Plot* plot = c.Plots(panel);
    if (plot == nullptr || id < 0) {
        return;
    }
    c.OverlayDirtyMask()[static_cast<size_t>(panel)] &= ~(1 << k);
    // The copy of the last refresh; a new one waits for the next refresh of the page.
    if (button.IsActive()) {
        plot->DrawSectionCurve(id, ChannelColors[static_cast<size_t>(k)]);
    } else {
        plot->RemoveCurve(id);
    }
    UpdatePanel(*plot);
}

void CurveOverlays::ViewClick(RadioButton& radio, bool phase) {
    EditorContext& c = Context();
    const int ch = radio.GetTag();
    Plot* plot = IsChannel(ch) ? c.Plots(ch) : nullptr;
    // A click on the view already shown changes nothing.
    if (plot == nullptr || plot->GetPhaseMode() == phase) {
        return;
    }
    plot->SetPhaseMode(phase);
    auto* panel = c.Find<LMyFFTDrawHpLp6dB>(ChannelName(u"fftDraw", ch));
    auto* table = c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch));
    auto* area = c.Find<QWidget>(ChannelName(u"rzgFft", ch));
    auto* other = c.Find<RadioButton>(ChannelName(phase ? u"rbShowGain" : u"rbShowPhase", ch));
    if (panel == nullptr || table == nullptr || area == nullptr || other == nullptr) {
        return;
    }
    SetCaptionColor(radio, kChosenView);
    SetCaptionColor(*other, kOtherView);

    // The band's fill and texts belong to the view they were made in: each redraw of the axes below
    // would paint them again in the new one.
    plot->ShowSectionParameter(0, 0, 0.0f, 0.0f, false);
    // The parametric, high-pass and low-pass parts are computed again under the new mode, and each
    // one draws the channel total.
    DrawPeqCurve(c, ch);
    DrawHighPassCurve(c, ch);
    DrawLowPassCurve(c, ch);

    const ViewAxis& axis = phase ? kPhaseAxis : kMagnitudeAxis;
    panel->SetNumHorzGrid(axis.gridLines);
    panel->SetYLabel(WideToAnsi(axis.unit));
    panel->SetYLabelScale(axis.labelScale);
    panel->SetYMax(kAxisTop);
    panel->SetYMin(kAxisBottom);

    // The selected band's texts in the new view; with no band selected there are none to show.
    const int row = table->GetNowIndex();
    // GetNowIndex is negative when no band is selected; rows past the channel's band count are
    // also treated as no selection.
    if (row >= 0 && row < PeqBandCount(ch)) {
        plot->ShowSectionParameter(table->GetTypeValue(row), row,
                                   static_cast<float>(table->GetGainValue(row)),
                                   static_cast<float>(table->GetQValue(row)), true);
    } else {
        plot->ShowSectionParameter(0, 0, 0.0f, 0.0f, false);
    }
    // Channel ch's total now holds the other view, so every other panel of its side and its
    // overview are marked to recopy it. The refresh that follows copies into this panel only what
    // other channels had already marked.
    MarkCurveChanged(ch);
    RefreshCurveOverlays(ch);
    // Drawn anew, as a repaint draws the view: what the steps above drew over the page goes.
    panel->DrawPlotsAndLabels();
    area->update();
}

void CurveOverlays::RedrawTotalCurve(int masterPanel, int colourChannel) {
    Plot* plot = Context().Plots(masterPanel);
    if (plot == nullptr || colourChannel < 0 || colourChannel >= kChannelCount) {
        return;
    }
    // The old total is removed first so that it is not drawn twice. A colour index outside
    // 0..kChannelCount-1 leaves the plot untouched.
    plot->RemoveCurve(Plot::kTotalSection);
    plot->DrawSectionCurve(Plot::kTotalSection, ChannelColors[static_cast<size_t>(colourChannel)]);
    UpdatePanel(*plot);
}

void CurveOverlays::HideSectionParameter() {
    // The panel is the one stored by the last graphic-equaliser slider change.
    if (Plot* plot = Context().Plots(Context().pendingGeqPanel)) {
        plot->ShowSectionParameter(0, 0, 0.0f, 0.0f, false);
    }
}

void CurveOverlays::DrawStartCurves() {
    EditorContext& c = Context();
    if (c.Plots(0) == nullptr) {
        return; // no calculators yet
    }
    DrawImageCurves(c);
    // At start the input overview shows channel 0 and the output overview shows channel 2, each in
    // its own colour. Plots 10 and 11 get their totals in the first two channels' colours.
    c.Plots(kInputOverview)->DrawSectionCurve(0, ChannelColors[0]);
    c.Plots(kOutputOverview)->DrawSectionCurve(2, ChannelColors[2]);
    c.Plots(10)->DrawSectionCurve(Plot::kTotalSection, ChannelColors[0]);
    c.Plots(11)->DrawSectionCurve(Plot::kTotalSection, ChannelColors[1]);
}
