#pragma once

#include "editors/Editor.h"

class BitmapButton;
class OneShotTimer;
class PushButton;
class Slider;

// The 31-band graphic equalisers of the two inputs: band sliders and their gain labels, the input
// selector, bypass and reset.
class GraphicEqEditor : public Editor {
public:
    using Editor::Editor;

    void Attach() override;
    // Sliders and labels from the model's bands, and the bypass overlays of the two panels.
    void ShowImage() override;

    // Resets a graphic equaliser: 8 that of InA, 9 that of InB.
    void ResetGeqBands(int target);

    // The handlers, public for tests.
    void isGeqCh01InAChange(Slider& slider, int input);
    void tmGeqCurveTimer();
    void rzbGeqSelInAClick(BitmapButton& button);
    void vrbEqBypassGeqInAClick(PushButton& button);
    void vrbEqResetGeqInAClick(PushButton& button);

    OneShotTimer* GeqCurveTimer() const { return m_tmGeqCurve; }

private:
    // The band edited last, for the redraw timer and the selector.
    struct PendingGeqBand {
        int band = 0;
        double gain = 0.0; // dB
        float q = 0.0f;
    };
    PendingGeqBand m_pending;
    OneShotTimer* m_tmGeqCurve = nullptr;
};
