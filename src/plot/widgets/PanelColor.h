#pragma once

#include "plot/Colors.h"

#include <QColor>

// A panel colour (0x00BBGGRR, red in the low byte) as Qt's; inline, as the curve and fill loops
// call it often.
inline QColor ToQColor(TColor c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}
