#include "dialogs/TfmPeqRst.h"

#include "dialogs/DialogHost.h"

#include <QPushButton>

namespace {
constexpr MessageDialogLayout kPeqResetLayout{
    .windowName = u"fmPeqRst",
    .labelName = u"lbReset",
    .cancelName = u"btnExit",
    .captionKey = u"SID_PEQRST",
    .messageKey = u"SID_PEQRST_RESET",
    .okKey = u"SID_PEQRST_OK",
    .cancelKey = u"SID_PEQRST_CANCEL",
};

constexpr int kLastPeqTarget = 7; // InA..Out6
constexpr int kLastGeqTarget = 9; // 8 InA, 9 InB
} // namespace

TfmPeqRst::TfmPeqRst(DialogHost& host, QWidget* parent) : MessageDialog(host, kPeqResetLayout, parent) {
    connect(OkButton(), &QPushButton::clicked, this, &TfmPeqRst::btnOKClick);
    connect(CancelButton(), &QPushButton::clicked, this, &TfmPeqRst::btnExitClick);
}

void TfmPeqRst::btnOKClick() {
    // Hiding ends a modal loop with the result set last, so set it first.
    setResult(QDialog::Accepted);
    hide();
    // A target outside 0..9 names no equaliser; resetting nothing is safer than passing it on.
    if (m_resetTarget > kLastPeqTarget && m_resetTarget <= kLastGeqTarget) {
        Host().ResetGeqBands(m_resetTarget);
    } else if (m_resetTarget >= 0 && m_resetTarget <= kLastPeqTarget) {
        Host().ResetPeqBands(m_resetTarget);
    }
    done(QDialog::Accepted);
}

void TfmPeqRst::btnExitClick() {
    done(QDialog::Rejected);
}
