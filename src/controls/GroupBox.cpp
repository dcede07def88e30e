/*
 * Both constructors only forward to QGroupBox, with and without a title.
 */
#include "controls/GroupBox.h"

GroupBox::GroupBox(QWidget* parent) : QGroupBox(parent) {}

GroupBox::GroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}
