#pragma once

#include "controls/ControlRegistry.h"

#include <QObject>
#include <QStringView>

// Finds the control named `name` (case ignored) of kind T below `root`, usually the sender's
// window: FindControl<Slider>(sender.window(), u"isGainBackupInA"). Returns nullptr when no such
// control exists or the one of that name is of another kind; handlers then end where they are.
template <class T> T* FindControl(QObject* root, QStringView name) {
    if (root == nullptr) {
        return nullptr;
    }
    return qobject_cast<T*>(ControlRegistry::Of(*root).Find(name, T::staticMetaObject));
}
