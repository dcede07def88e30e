/*
 * Makes an empty dialog that carries the given object name and title.
 */
#include "shell/window/PlaceholderWindow.h"

PlaceholderWindow::PlaceholderWindow(const QString& name, const QString& caption, QWidget* parent)
    : DialogWindow(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    resize(320, 160);
}
