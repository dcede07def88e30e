#pragma once

#include "model/UnitHost.h"

#include <QString>
#include <QStringView>

// What the preset store and recall windows need of the main window.
class PresetDialogHost {
public:
    virtual ~PresetDialogHost() = default;

    virtual QString GetLangText(QStringView key) const = 0;
    // True while a processor is linked: only then do store and recall reach one.
    virtual bool IsLinkUp() const = 0;
    // Stores the processor's settings as user preset index + 1 (index 0 to 19) under name.
    virtual void StorePreset(int index, const PresetNameBytes& name) = 0;
    // Recalls preset n: 0 the factory preset F00, 1 to 20 the user presets U01 to U20.
    virtual void RecallPreset(int n) = 0;

protected:
    PresetDialogHost() = default;
    PresetDialogHost(const PresetDialogHost&) = default;
    PresetDialogHost& operator=(const PresetDialogHost&) = default;
};
