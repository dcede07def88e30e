/*
 * Drives the progress window, whose range and position live in the conversation. Range and
 * position are kept even when the windows host has no process window; every call that touches the
 * window itself then does nothing.
 */
#include "connection/ProgressDisplay.h"

#include "connection/ConversationWindowsHost.h"
#include "connection/ExchangeProgress.h"
#include "connection/windows/TfmProcess.h"

#include <algorithm>

ProgressDisplay::ProgressDisplay(ExchangeProgress& conversation, ConversationWindowsHost& window)
    : m_conversation(conversation), m_window(window) {}

void ProgressDisplay::Prepare(const QString& status, int maximum) {
    if (TfmProcess* process = m_window.ProcessWindow()) {
        process->SetStatusText(status);
    }
    // A negative maximum becomes 0, so the clamp in SetPosition never gets a high bound below its
    // low one.
    m_conversation.SetProgressMaximum(std::max(maximum, 0));
    m_conversation.SetProgress(0);
}

void ProgressDisplay::SetPosition(int position) {
    // With a maximum of 20, a position of 21 stands at 20 and -1 stands at 0.
    m_conversation.SetProgress(std::clamp(position, 0, m_conversation.ProgressMaximum()));
}

int ProgressDisplay::Position() const {
    return m_conversation.ProgressPosition();
}

void ProgressDisplay::ShowModalLater() {
    if (TfmProcess* process = m_window.ProcessWindow()) {
        process->RequestShow();
        // Without a process window, no later show is scheduled either.
        m_conversation.ShowProgressLater();
    }
}

void ProgressDisplay::ShowModeless() {
    if (TfmProcess* process = m_window.ProcessWindow()) {
        process->Show();
    }
}

void ProgressDisplay::Close() {
    if (TfmProcess* process = m_window.ProcessWindow()) {
        process->Close();
    }
}

void ProgressDisplay::ClearStatus() {
    if (TfmProcess* process = m_window.ProcessWindow()) {
        process->SetStatusText(QString());
    }
}
