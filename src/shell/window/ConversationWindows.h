#pragma once

#include "connection/ConversationWindowsHost.h"

struct AppWindows;

// The windows the conversation shows, taken from the dialogs made at start-up; a window not made
// yet is skipped.
class ConversationWindows final : public ConversationWindowsHost {
public:
    explicit ConversationWindows(AppWindows& windows) : m_windows(windows) {}

    void ShowInformation(const QString& text) override;
    TfmProcess* ProcessWindow() override;
    TfmHidData* TraceWindow() override;
    void ShowUnlockDialog() override;
    void SetUnlockResult(int verdict) override { m_unlockResult = verdict; }

    // The processor's last verdict on a password, for the unlock dialog.
    int GetUnlockResult() const { return m_unlockResult; }

private:
    AppWindows& m_windows;
    int m_unlockResult = 0;
};
