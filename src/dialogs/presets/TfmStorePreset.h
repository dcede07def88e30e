#pragma once

#include "dialogs/presets/PresetListDialog.h"

// fmStorePreset: the 20 user presets U01 to U20; a row chosen opens the name box to store there.
class TfmStorePreset : public PresetListDialog {
    Q_OBJECT

public:
    explicit TfmStorePreset(PresetDialogHost& host, QWidget* parent = nullptr);
};
