/*
 * Builds the progress window as a fixed-size column with the bar above the status bar, and keeps
 * one pending-show flag that every showing and closing path clears first. ShowModal and Show
 * differ only in the modality they set before show(), and both leave a window that is already
 * visible as it is. Each showing sets the title again and centres the window from showEvent.
 */
#include "connection/windows/TfmProcess.h"

#include "windowbase/LangTextSource.h"

#include <QKeyEvent>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

TfmProcess::TfmProcess(const LangTextSource& texts, QWidget* parent) : QDialog(parent), m_texts(texts) {
    setObjectName(QStringLiteral("fmProcess"));
    // CustomizeWindowHint with only the title hint leaves the title bar without system buttons, so
    // the window goes away only through Close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setMinimumWidth(320);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(false);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_progressBar);
    column->addWidget(m_statusBar);
    // SetFixedSize makes the window take the layout's size, so the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmProcess::SetStatusText(const QString& text) {
    m_statusBar->showMessage(text);
}

QString TfmProcess::GetStatusText() const {
    return m_statusBar->currentMessage();
}

int TfmProcess::ShowModal() {
    // Clearing the flag first means a pending request that meets a window already visible is used
    // up rather than kept for a later timer tick.
    m_showPending = false;
    if (isVisible()) {
        return QDialog::Rejected;
    }
    // Modality is set before show() because Qt applies it when the window is shown.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    return QDialog::Accepted;
}

void TfmProcess::Show() {
    m_showPending = false;
    // A modeless showing goes with a disabled main window (a download), whose windows Qt disables
    // with it. This one is a window of its own and stays enabled, so it is not drawn greyed.
    setEnabled(true);
    if (isVisible()) {
        return;
    }
    setWindowModality(Qt::NonModal);
    show();
}

void TfmProcess::Close() {
    m_showPending = false;
    if (isVisible()) {
        // done() hides the window and ends a modal showing with the Rejected result; a hidden
        // window is skipped.
        done(QDialog::Rejected);
    }
}

void TfmProcess::RequestShow() {
    m_showPending = true;
}

void TfmProcess::CancelPendingShow() {
    m_showPending = false;
}

int TfmProcess::ShowPendingModal() {
    if (!m_showPending) {
        return QDialog::Rejected;
    }
    return ShowModal();
}

void TfmProcess::showEvent(QShowEvent* event) {
    setWindowTitle(m_texts.GetLangText(u"SID_PROCESS"));
    if (const QScreen* s = screen(); s != nullptr) {
        // Centres the window on the screen's free area on every show, for example a 1920x1040 area
        // (centre 959,519) and a 340x80 window (centre 169,39) give a top-left of 790,480.
        move(s->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TfmProcess::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepting Escape here keeps QDialog from rejecting and closing the window.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
