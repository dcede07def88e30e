#pragma once

#include "editors/Editor.h"

#include <Qt>

class BitmapButton;
class LampButton;
class PushButton;
class Slider;
class TMyPEQType8;
class ValueBox;

// The parametric equalisers of the eight channel pages: the band tables, the band buttons, the
// selected band's three sliders with their boxes and keys, show-all, reset and bypass.
class ParametricEditor : public Editor {
public:
    using Editor::Editor;

    // Row 15 of a band table is never shown; as the current row it means that no band is selected.
    static constexpr int kNoBandRow = 15;

    void Attach() override;
    // Every band table filled from the model (the change handler then only applies its type and Q
    // rules) and the bypass overlays of the channel panels.
    void ShowImage() override;

    // No band selected on any channel page: buttons up, sliders disabled at 19.7 Hz, Q 0.40, 0 dB.
    void ResetPeqViews();
    // Band 1 selected on every channel page.
    void RefreshPeqViews();
    // Channel ch's bands back to their defaults (the reset dialog's verdict).
    void ResetPeqBands(int ch);
    // One band on channel ch's sliders and boxes; the sliders enabled or not. Nothing while
    // UiUpdating is set.
    void SyncPeqControls(int ch, bool enabled, double q, double gainDb, double freqHz);
    // The input focus to channel ch's frequency box, where the keys step the selected band.
    void FocusPeqFreqBox(int ch);

    // The handlers, public for the curve dragging and for tests.
    void peqPeqInAChange(TMyPEQType8& table);
    void peqPeqInAEditMouseDown(TMyPEQType8& table);
    void isEqFreqInAChange(Slider& slider);
    void isEqBwInAChange(Slider& slider);
    void isEqGainInAChange(Slider& slider);
    void tmEqCurveTimer();
    void rzbEq1InAClick(BitmapButton& button);
    void vrbEqShowAllInAClick(LampButton& button);
    void vrbEqResetInAClick(PushButton& button);
    void vrbEqBypassInAClick(PushButton& button);
    void cvdEqFreqInAKeyDown(ValueBox& box, int key, Qt::KeyboardModifiers modifiers);

private:
    // Whether a band's sliders follow it while UiUpdating is set.
    enum class SliderMove { UnlessUpdating, EvenWhileUpdating };
    // Shows band b of channel ch: highlight, sliders, marker, parameter text, total curve.
    void ShowBand(int ch, int b, SliderMove sliders);
    // SyncPeqControls without the UiUpdating check; the sliders move under a guard of their own.
    void MovePeqControls(int ch, bool enabled, double q, double gainDb, double freqHz);
    BitmapButton* BandButton(int ch, int row) const;
};
