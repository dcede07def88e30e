#pragma once

#include "editors/Editor.h"

// The parametric equalisers of the eight channel pages.
class ParametricEditor : public Editor {
public:
    using Editor::Editor;

    // Every band table back to its first row with no band selected.
    void ResetPeqViews();
    // Channel ch's bands back to their defaults (the reset dialog's verdict).
    void ResetPeqBands(int ch);
};
