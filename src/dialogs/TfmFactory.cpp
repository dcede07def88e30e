/*
 * Confirms a factory reset with the shared message window. OK asks the host to start the reset and
 * then accepts; Cancel only rejects.
 */
#include "dialogs/TfmFactory.h"

#include "dialogs/DialogHost.h"

#include <QPushButton>

namespace {
constexpr MessageDialogLayout kFactoryLayout{
    .windowName = u"fmFactory",
    .labelName = u"lbMessage",
    .cancelName = u"bnCancel",
    .captionKey = u"SID_INFO_TITLE",
    .messageKey = u"SID_FACTORY_DEFAULT",
    .okKey = u"SID_EXIT_OK",
    .cancelKey = u"SID_EXIT_CANCEL",
};
} // namespace

TfmFactory::TfmFactory(DialogHost& host, QWidget* parent) : MessageDialog(host, kFactoryLayout, parent) {
    connect(OkButton(), &QPushButton::clicked, this, &TfmFactory::btnOKClick);
    connect(CancelButton(), &QPushButton::clicked, this, &TfmFactory::bnCancelClick);
}

void TfmFactory::btnOKClick() {
    // The reset starts before the window closes with Accepted.
    Host().StartFactoryDefault();
    done(QDialog::Accepted);
}

void TfmFactory::bnCancelClick() {
    done(QDialog::Rejected);
}
