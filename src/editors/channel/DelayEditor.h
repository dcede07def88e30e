#pragma once

#include "editors/Editor.h"

#include <QString>

class BitmapButton;
class Label;
class QMouseEvent;
class Slider;

// The text of a delay of `samples` in the display unit: 0 "%4.3f ms", 1 "%4.3f m", 2 "%4.3f ft"
// (sound at 343.5 m/s, 3.2808 ft to the metre). Any other unit reads as milliseconds.
QString DelayText(int samples, int delayUnit);
// The unit the delays are shown and typed in for an image's `DelayUnit`: a unit beyond the last,
// which only a damaged image holds, is brought into range as an opened file's would be: the last
// (feet). The image keeps its unit until one is chosen.
int ShownDelayUnit(int delayUnit);
// Left edge of a delay marker: 40 at 0 samples, the line's width - 50 at the slider's maximum.
int DelayMarkerLeft(int samples, int lineWidth, int maxSamples);
// The run of dashes that draws a delay line up to a marker at markerLeft: one per 6 pixels past
// the line's start, at most 132.
QString DelayDashes(int markerLeft);

// The delay editor: sliders, value boxes, unit buttons and the delay lines with their markers.
class DelayEditor : public Editor {
public:
    using Editor::Editor;

    void Attach() override;
    // Sliders and markers from the model's delays; the button of the image's unit (as shown)
    // pressed and clicked, which writes every delay text in that unit.
    void ShowImage() override;

    // Puts ch's delay-time label beside its marker and redraws its delay line from the marker.
    void UpdateDelayLine(int ch);
    // UpdateDelayLine for the eight channels (after the layout moved the lines).
    void UpdateDelayLines();
    // Shows a delay on the slider, box, marker, line and time label of every channel of ch's link
    // group, storing and sending nothing.
    void SyncLinkedDelay(int ch, int samples, int markerLeft);

    // Handlers, one per family for all channels: slider change, unit button click (Tag = unit)
    // and the mouse on a delay line (Tag = channel), which drags its marker.
    void DelayChange(Slider& sender);
    void UnitClick(BitmapButton& sender);
    void LineMouseDown(Label& sender, const QMouseEvent& event);
    void LineMouseMove(Label& sender, const QMouseEvent& event);
    void LineMouseUp(Label& sender, const QMouseEvent& event);

    // True from a button press on a marker until a button is released over any delay line.
    bool IsDelayDragActive() const { return m_delayDragActive; }

private:
    bool m_delayDragActive = false;
};
