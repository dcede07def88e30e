#include "dialogs/TfmInformation.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr MessageDialogLayout kLayout{
    .windowName = u"fmInformation",
    .labelName = u"lbMessage",
    .captionKey = u"SID_INFO_TITLE",
    .okKey = u"SID_EXIT_OK",
};
} // namespace

TfmInformation::TfmInformation(DialogHost& host, QWidget* parent) : MessageDialog(host, kLayout, parent) {
    connect(OkButton(), &QPushButton::clicked, this, &TfmInformation::btnOKClick);
}

void TfmInformation::SetMessage(const QString& text) {
    MessageLabel()->setText(text);
}

void TfmInformation::btnOKClick() {
    done(QDialog::Accepted);
}
