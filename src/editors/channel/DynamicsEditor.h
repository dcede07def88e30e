#pragma once

#include "editors/Editor.h"

#include <QString>

class LinkSync;
class OneShotTimer;
class Slider;
class UpDown;
class QWidget;

// The gate (inputs), compressor and limiter (outputs) pages: the change handlers of their sliders
// and up-downs, the routines that put one field into a channel's record in the model, and the
// transfer curve of the channel each page shows. Compressor and limiter curves are redrawn by a
// 1 ms one-shot timer after a change (the up-down takes its new position only after its handler);
// the gate curve is redrawn at once.
class DynamicsEditor : public Editor {
public:
    // Field numbers, shared with the link-group sync.
    enum CompField { kCompThreshold = 0, kCompAttack = 1, kCompRelease = 2, kCompRatio = 3, kCompKnee = 4 };
    enum GateField { kGateThreshold = 0, kGateAttack = 1, kGateRelease = 2, kGateHold = 3 };
    enum LimitField { kLimitThreshold = 0, kLimitAttack = 1, kLimitRelease = 2, kLimitKnee = 3 };

    DynamicsEditor(EditorContext& context, LinkSync& sync);

    void Attach() override;
    // Every slider, up-down and box of the three pages from the model; with the window made (not
    // Starting) also InA's gate curve and Out1's compressor and limiter curves.
    void ShowImage() override;

    // The transfer charts' curves before any image is shown.
    void PutStartTransferCurves();

    // Draw a channel's curve and marker from its controls, caption the curve area and make the
    // channel the one the page shows. A missing control ends them before anything changes.
    void ShowCompCurve(int ch);
    void ShowGateCurve(int ch);
    void ShowLimitCurve(int ch);

    // Change handlers, one per family for all channels (the sender's Tag is its channel).
    void CompSliderChange(Slider& sender, int field);
    void CompUpDownChanging(UpDown& sender, int field, int newValue);
    void LimitSliderChange(Slider& sender, int field);
    void LimitKneeChanging(UpDown& sender, int newValue);
    void GateSliderChange(Slider& sender, int field);

    OneShotTimer& CompRedrawTimer() const { return *m_tmCompDisp; }
    OneShotTimer& LimitRedrawTimer() const { return *m_tmLimitDisp; }

private:
    // What sets the compressor's and the limiter's curve apart.
    struct OutputCurvePage;
    static const OutputCurvePage kCompCurvePage;
    static const OutputCurvePage kLimitCurvePage;
    // Draws an output's compressor or limiter curve: ShowCompCurve and ShowLimitCurve.
    void ShowOutputCurve(int ch, const OutputCurvePage& page);
    // Draws the gate curve of the threshold slider's position and captions the area for input ch.
    void DrawGate(int ch, int thresholdPosition);
    // A press of any mouse button on `control` shows channel `tag`'s curve through `show`.
    void SelectOnPress(QWidget* control, void (DynamicsEditor::*show)(int));

    LinkSync& m_sync;
    OneShotTimer* m_tmCompDisp;
    OneShotTimer* m_tmLimitDisp;
    int m_compRedrawChannel = 2;
    int m_limitRedrawChannel = 2;
};
