#pragma once

#include "dialogs/MessageDialog.h"

// fmExit: the quit confirmation. Shown modally by File > Exit and without blocking by the main
// window's close handler. Controls: `lbExit`, `btnOK`, `btnExit` (the Cancel button; its handler
// is btnExitClick).
class TfmExit : public MessageDialog {
    Q_OBJECT

public:
    explicit TfmExit(DialogHost& host, QWidget* parent = nullptr);

    // OK: sets the quit flag to 1 and closes the main window, whose close handler then lets the
    // program end; then closes this window too.
    void btnOKClick();
    // Cancel: closes, then sets the quit flag to 0, so a later close asks again.
    void btnExitClick();
};
