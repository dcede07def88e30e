#pragma once

#include "editors/Editor.h"

// The 31-band graphic equalisers of the two inputs.
class GraphicEqEditor : public Editor {
public:
    using Editor::Editor;

    // Resets a graphic equaliser: 8 that of InA, 9 that of InB.
    void ResetGeqBands(int target);
};
