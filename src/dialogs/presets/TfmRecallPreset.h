#pragma once

#include "dialogs/presets/PresetListDialog.h"

// fmRecallPreset: the factory preset F00 and the user presets U01 to U20; a row chosen opens the
// name box, whose OK recalls that preset.
class TfmRecallPreset : public PresetListDialog {
    Q_OBJECT

public:
    explicit TfmRecallPreset(PresetDialogHost& host, QWidget* parent = nullptr);
};
