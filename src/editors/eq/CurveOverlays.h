#pragma once

#include "editors/Editor.h"

class LampButton;
class RadioButton;

// The changed-curve marks of the channel panels and the gain overviews, the other channels' curves
// laid over each panel (copied lazily from their totals), the magnitude/phase switch of each
// channel panel, and the total curves the page switch redraws.
class CurveOverlays : public Editor {
public:
    using Editor::Editor;

    static constexpr int kInputOverview = 8;
    static constexpr int kOutputOverview = 9;

    // The show buttons and the view selectors of every panel.
    void Attach() override;

    // Channel ch's response changed: every panel of its side and its side's gain overview must
    // redraw its curve.
    void MarkCurveChanged(int ch);
    // Every channel's total copied into the gain overviews; the changed ones that are switched on
    // are drawn again, and both overviews repainted.
    void RefreshGainOverview();
    // The changed totals of the other channels of a channel page's side copied into its panel,
    // those switched on drawn again; nothing for the other pages.
    void RefreshCurveOverlays(int page);
    // On the Plot of masterPanel: the total response redrawn in channel colourChannel's colour and
    // copied to the screen.
    void RedrawTotalCurve(int masterPanel, int colourChannel);
    // The graphic-equaliser panel of the last edit stops showing its section parameters.
    void HideSectionParameter();
    // The curves the panels show before any edit: the gain overviews and the graphic equalisers.
    void DrawStartCurves();

    // Where channel k's copy lies on `panel` (0..7 a channel panel, 8 and 9 the overviews): its
    // section, which is also its curve id. -1 when k is not shown on that panel.
    static int OverlayCurveId(int panel, int k);

    // The handlers: a show button of `panel` switched (its state already flipped), and a view
    // selector clicked (`phase` picks the view).
    void ShowButtonClick(LampButton& button, int panel);
    void ViewClick(RadioButton& radio, bool phase);
};
