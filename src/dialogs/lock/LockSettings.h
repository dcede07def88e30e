#pragma once

#include <QString>

// Settings of the lock dialogs, handed down by whoever makes them.
struct LockSettings {
    // What the lock setup offers each time it opens; the processor's makers have always shipped
    // this value, so it stays the default.
    QString LockDefaultPassword = QStringLiteral("9208");
};
