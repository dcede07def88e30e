#pragma once

#include <span>

#include <QString>

class GroupBox;
class QWidget;

// The curve-overlay show buttons of a panel: one lamp button per shown channel k, named "vrbShow",
// k's letter or digit and the panel's suffix ("vrbShowBInA", "vrbShow3Out1", "vrbShow1Gain"),
// captioned with k's suffix in k's colour, Tag k, in one row in their group box.
GroupBox* BuildShowButtons(QWidget& parent, const QString& groupName, int left, std::span<const int> channels,
                           const QString& panelSuffix);
