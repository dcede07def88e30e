#include "editors/eq/CurveOverlays.h"

#include "editors/EditorContext.h"
#include "editors/eq/ImageCurves.h"
#include "model/Channels.h"
#include "plot/CurvePanel.h"
#include "plot/FilterTables.h"

void CurveOverlays::MarkCurveChanged(int ch) {
    auto& masks = Context().OverlayDirtyMask();
    if (IsInput(ch)) {
        for (int panel = 0; panel < kInputCount; ++panel) {
            masks[static_cast<size_t>(panel)] |= 1 << ch;
        }
        masks[8] |= 1 << ch;
    } else if (IsOutput(ch)) {
        for (int panel = kInputCount; panel < kChannelCount; ++panel) {
            masks[static_cast<size_t>(panel)] |= 1 << ch;
        }
        masks[9] |= 1 << ch;
    }
}

void CurveOverlays::RefreshGainOverview() {
    auto& masks = Context().OverlayDirtyMask();
    masks[8] = 0;
    masks[9] = 0;
}

void CurveOverlays::RefreshCurveOverlays(int page) {
    if (page >= 0 && page < kChannelCount) {
        Context().OverlayDirtyMask()[static_cast<size_t>(page)] = 0;
    }
}

void CurveOverlays::RedrawTotalCurve(int masterPanel, int colourChannel) {
    Plot* plot = Context().Plots(masterPanel);
    if (plot == nullptr || colourChannel < 0 || colourChannel >= kChannelCount) {
        return;
    }
    plot->RemoveCurve(Plot::kTotalSection);
    plot->DrawSectionCurve(Plot::kTotalSection, ChannelColors[static_cast<size_t>(colourChannel)]);
    if (CurvePanel* panel = plot->GetPanel()) {
        panel->UpdateCurvePage();
    }
}

void CurveOverlays::HideSectionParameter() {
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
    c.Plots(8)->DrawSectionCurve(0, ChannelColors[0]);
    c.Plots(9)->DrawSectionCurve(2, ChannelColors[2]);
    c.Plots(10)->DrawSectionCurve(Plot::kTotalSection, ChannelColors[0]);
    c.Plots(11)->DrawSectionCurve(Plot::kTotalSection, ChannelColors[1]);
}
