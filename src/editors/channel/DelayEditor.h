#pragma once

#include "editors/Editor.h"

// The delay editor: sliders, value boxes, unit buttons and the delay lines with their markers.
class DelayEditor : public Editor {
public:
    using Editor::Editor;

    // Puts ch's delay-time label beside its marker and redraws its delay line from the marker.
    void UpdateDelayLine(int ch);
    // UpdateDelayLine for the eight channels (after the layout moved the lines).
    void UpdateDelayLines();
};
