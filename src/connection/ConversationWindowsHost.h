#pragma once

#include <QString>

class TfmHidData;
class TfmProcess;

// The windows the conversation and its exchanges show. A window that is already shown is left as
// it is (a second modal showing returns at once). Every call comes on the user-interface thread.
class ConversationWindowsHost {
public:
    virtual ~ConversationWindowsHost() = default;

    // fmInformation with `text` in lbMessage, modally.
    virtual void ShowInformation(const QString& text) = 0;
    // fmProcess and fmHidData; null while the dialogs are not made yet.
    virtual TfmProcess* ProcessWindow() = 0;
    virtual TfmHidData* TraceWindow() = 0;
    // The unlock dialog fmLockPassWord, modally; it sends 0x22 once the processor took the password.
    virtual void ShowUnlockDialog() = 0;
    // Closes the unlock dialog, if open, without its own way out (the link is gone already).
    virtual void CloseUnlockDialog() = 0;
    // The processor's verdict on the password (reply 0x2D, data byte 1), for the unlock dialog.
    virtual void SetUnlockResult(int verdict) = 0;

protected:
    ConversationWindowsHost() = default;
    ConversationWindowsHost(const ConversationWindowsHost&) = default;
    ConversationWindowsHost& operator=(const ConversationWindowsHost&) = default;
};
