/*
 * Runs the unlock exchange: OK submits the password, then tmCheck polls the verdict that SetResult
 * stores from outside. A verdict of 1 starts tmCmd, which requests the preset flags and accepts. A
 * verdict of 0 shows an error and readies the box again, and silence past kMaxChecks cancels. Both
 * timers are one-shot and are re-enabled by hand each round; reject disconnects, while
 * CloseWithLink does not.
 */
#include "dialogs/lock/TfmLockPassWord.h"

#include "controls/OneShotTimer.h"
#include "dialogs/lock/LockDialogHost.h"
#include "dialogs/lock/LockPassword.h"
#include "model/LCmd.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Four placeholder characters, the box's maximum length, shown in place of any earlier entry.
const QString kHidden = QStringLiteral("****");

} // namespace

TfmLockPassWord::TfmLockPassWord(LockDialogHost& host, QWidget* parent)
    : PasswordDialog(host, QStringLiteral("bnCancel"), parent) {
    setObjectName(QStringLiteral("fmLockPassWord"));
    setWindowTitle(QStringLiteral("UnLock"));
    m_tmCheck = new OneShotTimer(this);
    m_tmCheck->setObjectName(QStringLiteral("tmCheck"));
    m_tmCheck->SetInterval(kCheckMs);
    m_tmCheck->SetOnTimer([this](OneShotTimer&) { tmCheckTimer(); });
    m_tmCmd = new OneShotTimer(this);
    m_tmCmd->setObjectName(QStringLiteral("tmCmd"));
    m_tmCmd->SetInterval(kCmdDelayMs);
    m_tmCmd->SetOnTimer([this](OneShotTimer&) { tmCmdTimer(); });
    connect(OkButton(), &QPushButton::clicked, this, &TfmLockPassWord::RzBmpButton1Click);
    connect(CancelButton(), &QPushButton::clicked, this, &TfmLockPassWord::bnCancelClick);
}

void TfmLockPassWord::RzBmpButton1Click() {
    LockDialogHost& host = Host();
    const PasswordBytes password = PasswordFromText(Edit()->text());
    host.SendCmd(CM_MCS_PASS_SUBMIT(static_cast<uint8_t>(host.GetDeviceId()), password.data()), true);
    m_checkCount = 0;
    // The verdict is reset before polling, so one left over from an earlier try is not read as
    // this submit's answer.
    m_result = kAwaiting;
    m_tmCheck->SetEnabled(true);
}

void TfmLockPassWord::tmCheckTimer() {
    ++m_checkCount;
    // Disabled first so that each case decides whether another tick follows; only the awaiting
    // case re-arms it.
    m_tmCheck->SetEnabled(false);
    switch (m_result) {
    case 0:
        Host().ShowMessage(QStringLiteral("Password Error!!"), *this);
        if (!isVisible()) {
            break; // closed with the link while the message was up
        }
        // The message took the keyboard; the next try is typed here at once.
        raise();
        activateWindow();
        ResetEdit(kHidden);
        break;
    case 1:
        m_tmCmd->SetEnabled(true);
        break;
    case kAwaiting:
        // With kMaxChecks 30 and 100 ms ticks, the 31st tick without a verdict, about 3.1 s after
        // OK, gives up.
        if (m_checkCount > kMaxChecks) {
            Host().ShowMessage(QStringLiteral("Check Time Out!"), *this);
            if (isVisible()) { // not closed with the link meanwhile: that ended the connection
                // Clicking Cancel goes through reject, so the time-out disconnects just as a
                // user's cancel does.
                CancelButton()->click();
            }
        } else {
            m_tmCheck->SetEnabled(true);
        }
        break;
    default:
        break; // an answer we do not know: wait for the user's OK or Cancel
    }
}

void TfmLockPassWord::tmCmdTimer() {
    m_tmCmd->SetEnabled(false);
    LockDialogHost& host = Host();
    host.SendCmd(CM_MCS_CMD(static_cast<uint8_t>(host.GetDeviceId()), cmd::kPresetFlags), false);
    done(QDialog::Accepted);
}

void TfmLockPassWord::bnCancelClick() {
    reject();
}

void TfmLockPassWord::CloseWithLink() {
    StopTimers();
    if (isVisible()) {
        done(QDialog::Rejected); // not reject(): the link is closed already
    }
}

void TfmLockPassWord::reject() {
    StopTimers();
    // Disconnect runs before the base reject, so every exit other than the unlock, whether Escape,
    // the close box, Cancel or the time-out, ends the connection.
    Host().Disconnect();
    PasswordDialog::reject();
}

void TfmLockPassWord::StopTimers() {
    m_tmCheck->SetEnabled(false);
    m_tmCmd->SetEnabled(false);
}

void TfmLockPassWord::ApplyTexts() {
    ApplyDialogTexts(u"SID_UNLOCK_TITLE", u"SID_UNLOCK_PASSWORD");
}

void TfmLockPassWord::showEvent(QShowEvent* event) {
    PasswordDialog::showEvent(event);
    // A new showing starts a new check.
    StopTimers();
    m_result = kAwaiting;
    m_checkCount = 0;
    ResetEdit(kHidden);
}
