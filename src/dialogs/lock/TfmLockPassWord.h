#pragma once

#include "dialogs/lock/PasswordDialog.h"

#include <cstdint>

class OneShotTimer;

// fmLockPassWord: shown when the processor reports itself locked. It submits the password, polls
// for the processor's verdict and, once the password is taken, carries the handshake on with the
// preset-flags request. Any other way out (Cancel, Escape, the close box, the time-out) ends the
// connection, so the check cannot be skipped. Controls: lblLockPassword, edName, btnOK, bnCancel,
// tmCheck, tmCmd.
class TfmLockPassWord : public PasswordDialog {
    Q_OBJECT

public:
    static constexpr int kCheckMs = 100;
    static constexpr int kCmdDelayMs = 100;
    // Ticks of tmCheck without a verdict before the processor is given up on.
    static constexpr int kMaxChecks = 30;
    static constexpr uint8_t kAwaiting = 255;

    explicit TfmLockPassWord(LockDialogHost& host, QWidget* parent = nullptr);

    // The processor's verdict: 0 wrong, 1 right.
    void SetResult(uint8_t verdict) { m_result = verdict; }
    uint8_t GetResult() const { return m_result; }
    int GetCheckCount() const { return m_checkCount; }

    // OK: submits the password and starts checking for the verdict.
    void RzBmpButton1Click();
    void tmCheckTimer();
    // Sends the preset-flags request and closes: the handshake goes on.
    void tmCmdTimer();
    // Cancel: disconnects and closes.
    void bnCancelClick();
    // The link is gone: the dialog closes without asking for a disconnect, and sends nothing more.
    void CloseWithLink();
    // Every close that is not the unlock itself.
    void reject() override;

    OneShotTimer& CheckTimer() { return *m_tmCheck; }
    OneShotTimer& CmdTimer() { return *m_tmCmd; }

protected:
    void ApplyTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    void StopTimers();

    uint8_t m_result = kAwaiting;
    int8_t m_checkCount = 0;
    OneShotTimer* m_tmCheck = nullptr;
    OneShotTimer* m_tmCmd = nullptr;
};
