#pragma once

#include "editors/Editor.h"

// The gate, compressor and limiter pages and their transfer curves.
class DynamicsEditor : public Editor {
public:
    using Editor::Editor;

    // The transfer charts' curves before any image is shown.
    void PutStartTransferCurves();
};
