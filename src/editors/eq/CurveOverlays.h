#pragma once

#include "editors/Editor.h"

// The changed-curve marks of the channel panels and the gain overviews, and the total curves the
// page switch redraws.
class CurveOverlays : public Editor {
public:
    using Editor::Editor;

    // Channel ch's response changed: every panel of its side and its side's gain overview must
    // redraw its curve.
    void MarkCurveChanged(int ch);
    // The gain overview curves, when the gain page is shown.
    void RefreshGainOverview();
    // The overlays of a channel page's panel; nothing for the other pages.
    void RefreshCurveOverlays(int page);
    // On the Plot of masterPanel: the total response redrawn in channel colourChannel's colour and
    // copied to the screen.
    void RedrawTotalCurve(int masterPanel, int colourChannel);
    // The graphic-equaliser panel of the last edit stops showing its section parameters.
    void HideSectionParameter();
    // The curves the panels show before any edit: the gain overviews and the graphic equalisers.
    void DrawStartCurves();
};
