#include "dialogs/TfmExit.h"

#include "dialogs/DialogHost.h"

#include <QPushButton>

namespace {
constexpr MessageDialogLayout kExitLayout{
    .windowName = u"fmExit",
    .labelName = u"lbExit",
    .cancelName = u"btnExit",
    .captionKey = u"SID_INFO_TITLE",
    .messageKey = u"SID_EXIT_QUIT",
    .okKey = u"SID_EXIT_OK",
    .cancelKey = u"SID_EXIT_CANCEL",
};
} // namespace

TfmExit::TfmExit(DialogHost& host, QWidget* parent) : MessageDialog(host, kExitLayout, parent) {
    connect(OkButton(), &QPushButton::clicked, this, &TfmExit::btnOKClick);
    connect(CancelButton(), &QPushButton::clicked, this, &TfmExit::btnExitClick);
}

void TfmExit::btnOKClick() {
    Host().SetQuitFlag(1);
    // Still on screen while the main window closes: its close handler shows this window again,
    // which must then be a no-op rather than a new showing.
    Host().CloseMainWindow();
    // Ends a modal showing (File > Exit) as well as a non-modal one.
    done(QDialog::Accepted);
}

void TfmExit::btnExitClick() {
    done(QDialog::Rejected);
    Host().SetQuitFlag(0);
}
