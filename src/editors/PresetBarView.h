#pragma once

#include "editors/Editor.h"

// The preset bar: the number (F00, U01..U20) and the name of the image shown.
class PresetBarView : public Editor {
public:
    using Editor::Editor;
    void ShowImage() override;
};
