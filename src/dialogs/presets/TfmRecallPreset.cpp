/*
 * A preset list in recall mode, so list row n shows preset n, starting at F00.
 */
#include "dialogs/presets/TfmRecallPreset.h"

TfmRecallPreset::TfmRecallPreset(PresetDialogHost& host, QWidget* parent)
    : PresetListDialog(host, false, parent) {
    setObjectName(QStringLiteral("fmRecallPreset"));
    setWindowTitle(QStringLiteral("Recall Preset"));
}
