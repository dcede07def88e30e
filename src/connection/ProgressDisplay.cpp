#include "connection/ProgressDisplay.h"

#include "connection/ConversationWindowsHost.h"
#include "connection/ExchangeProgress.h"
#include "connection/windows/TfmProcess.h"

#include <algorithm>

#include <QProgressBar>

ProgressDisplay::ProgressDisplay(ExchangeProgress& conversation, ConversationWindowsHost& window)
    : m_conversation(conversation), m_window(window) {}

void ProgressDisplay::Prepare(const QString& status, int maximum) {
    if (TfmProcess* process = m_window.ProcessWindow()) {
        process->SetStatusText(status);
        process->GetProgressBar()->setRange(0, std::max(maximum, 0));
        process->GetProgressBar()->setValue(0);
    }
}

void ProgressDisplay::SetPosition(int position) {
    if (TfmProcess* process = m_window.ProcessWindow()) {
        QProgressBar* bar = process->GetProgressBar();
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
    }
}

int ProgressDisplay::Position() const {
    const TfmProcess* process = m_window.ProcessWindow();
    return process != nullptr ? std::max(process->GetProgressBar()->value(), 0) : 0;
}

void ProgressDisplay::ShowModalLater() {
    if (TfmProcess* process = m_window.ProcessWindow()) {
        process->RequestShow();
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
