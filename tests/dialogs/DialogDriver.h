#pragma once

#include <functional>

#include <QString>

class DialogWindow;

// Shows `dialog` modally and runs `whileShown` from inside its modal loop; a dialog still open the
// shared wait limit after `whileShown` returned is closed and the test fails. Returns ShowModal's
// result.
int RunModal(DialogWindow& dialog, const std::function<void()>& whileShown);

// Clicks the push button named `name` in `dialog` with the mouse; fails the test when missing.
void ClickButton(DialogWindow& dialog, const QString& name);
