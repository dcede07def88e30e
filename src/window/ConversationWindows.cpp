/*
 * Gives the conversation the dialogs kept in the shared AppWindows. Each method either checks the
 * stored pointer or returns it as is, so a dialog not yet created is skipped or comes back null.
 */
#include "window/ConversationWindows.h"

#include "dialogs/TfmInformation.h"
#include "dialogs/lock/TfmLockPassWord.h"
#include "window/AppWindows.h"

void ConversationWindows::ShowInformation(const QString& text) {
    // Without the information dialog, the message is dropped.
    if (m_windows.fmInformation == nullptr) {
        return;
    }
    m_windows.fmInformation->SetMessage(text);
    m_windows.fmInformation->ShowModal();
}

TfmProcess* ConversationWindows::ProcessWindow() {
    return m_windows.fmProcess;
}

TfmHidData* ConversationWindows::TraceWindow() {
    return m_windows.fmHidData;
}

void ConversationWindows::ShowUnlockDialog() {
    ShowWindowModal(m_windows.fmLockPassWord);
}

void ConversationWindows::CloseUnlockDialog() {
    if (m_windows.fmLockPassWord != nullptr) {
        m_windows.fmLockPassWord->CloseWithLink();
    }
}

void ConversationWindows::SetUnlockResult(int verdict) {
    if (m_windows.fmLockPassWord != nullptr) {
        // The verdict is narrowed to uint8_t before it reaches the dialog.
        m_windows.fmLockPassWord->SetResult(static_cast<uint8_t>(verdict));
    }
}
