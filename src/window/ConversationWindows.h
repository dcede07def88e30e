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
    void CloseUnlockDialog() override;
    // The processor's verdict on a password goes to the unlock dialog, which polls it.
    void SetUnlockResult(int verdict) override;

private:
    AppWindows& m_windows;
};
