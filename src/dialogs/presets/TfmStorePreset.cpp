#include "dialogs/presets/TfmStorePreset.h"

// A preset list in store mode, so list row n shows preset n+1, starting at U01.
TfmStorePreset::TfmStorePreset(PresetDialogHost& host, QWidget* parent)
    : PresetListDialog(host, true, parent) {
    setObjectName(QStringLiteral("fmStorePreset"));
    setWindowTitle(QStringLiteral("Store Preset"));
}
