#pragma once

#include "dialogs/lock/LockSettings.h"
#include "dialogs/lock/PasswordDialog.h"

class OneShotTimer;

// fmLockSetup: locks the processor with a password, then ends the connection; the next editor to
// connect must give the password. Controls: lblLockPassword, edName, btnOK, btnExit, tmClose.
class TfmLockSetup : public PasswordDialog {
    Q_OBJECT

public:
    static constexpr int kCloseDelayMs = 100;

    TfmLockSetup(LockDialogHost& host, LockSettings settings, QWidget* parent = nullptr);

    // OK: without a processor only says so; with one sends the lock and starts tmClose.
    void RzBmpButton1Click();
    // Once the lock has gone out: disconnects and closes. Until then it waits another round.
    void tmCloseTimer();
    // Cancel: closes; nothing is sent.
    void btnExitClick();

    OneShotTimer& CloseTimer() { return *m_tmClose; }

protected:
    void ApplyTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    LockSettings m_settings;
    OneShotTimer* m_tmClose = nullptr;
};
