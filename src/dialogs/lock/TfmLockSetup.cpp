/*
 * Locks the processor: OK checks for a link, sends the lock command with the typed password and
 * starts tmClose. tmClose waits until the link is idle, then disconnects and accepts. Each showing
 * refills the box from the settings' default password, and Exit closes without sending anything.
 */
#include "dialogs/lock/TfmLockSetup.h"

#include "controls/OneShotTimer.h"
#include "dialogs/lock/LockDialogHost.h"
#include "dialogs/lock/LockPassword.h"
#include "model/LCmd.h"

#include <QLineEdit>
#include <QPushButton>

TfmLockSetup::TfmLockSetup(LockDialogHost& host, LockSettings settings, QWidget* parent)
    : PasswordDialog(host, QStringLiteral("btnExit"), parent), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("fmLockSetup"));
    setWindowTitle(QStringLiteral("Lock Setting"));
    m_tmClose = new OneShotTimer(this);
    m_tmClose->setObjectName(QStringLiteral("tmClose"));
    m_tmClose->SetInterval(kCloseDelayMs);
    m_tmClose->SetOnTimer([this](OneShotTimer&) { tmCloseTimer(); });
    connect(OkButton(), &QPushButton::clicked, this, &TfmLockSetup::RzBmpButton1Click);
    connect(CancelButton(), &QPushButton::clicked, this, &TfmLockSetup::btnExitClick);
}

void TfmLockSetup::RzBmpButton1Click() {
    LockDialogHost& host = Host();
    if (!host.IsLinkUp()) {
        // Locking nothing would look like success; the user must connect first.
        host.ShowInformation(host.GetLangText(u"SID_INFO_CON_FIRST"));
        done(QDialog::Rejected);
        return;
    }
    const PasswordBytes password = PasswordFromText(Edit()->text());
    host.SendCmd(CM_MCS_SET_LOCK(static_cast<uint8_t>(host.GetDeviceId()), password.data()), true);
    // The dialog stays open after sending; tmClose closes it once the command has gone out.
    m_tmClose->SetEnabled(true);
}

void TfmLockSetup::tmCloseTimer() {
    m_tmClose->SetEnabled(false);
    // Closing the link before the lock went out would lose it without a word.
    if (!Host().IsLinkIdle()) {
        // Polled again every 100 ms until the host reports that nothing of ours is waiting to go
        // out.
        m_tmClose->SetEnabled(true);
        return;
    }
    Host().Disconnect();
    done(QDialog::Accepted);
}

void TfmLockSetup::btnExitClick() {
    done(QDialog::Rejected);
}

void TfmLockSetup::ApplyTexts() {
    ApplyDialogTexts(u"SID_LOCK_TITLE", u"SID_LOCK_PASSWORD");
}

void TfmLockSetup::showEvent(QShowEvent* event) {
    PasswordDialog::showEvent(event);
    // Set on every showing, so text typed before an earlier close is replaced by the default.
    ResetEdit(m_settings.LockDefaultPassword);
}
