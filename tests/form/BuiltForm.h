#pragma once

#include "form/MainForm.h"

#include <memory>

#include <QScrollArea>
#include <QWidget>

// A main-window form built as the main window builds it: the form root inside a scroll area.
struct BuiltForm {
    std::unique_ptr<QScrollArea> scroller = std::make_unique<QScrollArea>();
    QWidget* root;

    BuiltForm() : root(InstallMainForm(*scroller)) {}
};
