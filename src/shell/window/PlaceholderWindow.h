#pragma once

#include "windowbase/DialogWindow.h"

// A dialog window whose content is not built yet: it exists under its name, so that the code
// which shows it and the order of creation at start-up hold already.
class PlaceholderWindow : public DialogWindow {
    Q_OBJECT

public:
    PlaceholderWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);
};
