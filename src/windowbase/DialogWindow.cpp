#include "windowbase/DialogWindow.h"

#include <QShowEvent>

DialogWindow::DialogWindow(QWidget* parent) : QDialog(parent) {}

int DialogWindow::ShowModal() {
    if (isVisible()) {
        BringToFront();
        return QDialog::Rejected;
    }
    m_openerOnTop.Follow(*this);
    return exec();
}

void DialogWindow::Show() {
    if (isVisible()) {
        BringToFront();
        return;
    }
    // A window that was last shown modally keeps that modality unless told otherwise.
    setWindowModality(Qt::NonModal);
    m_openerOnTop.Follow(*this);
    show();
}

void DialogWindow::ShowBeside() {
    if (isVisible()) {
        BringToFront();
        return;
    }
    setWindowModality(Qt::NonModal);
    // A window manager keeps a modal window above the windows that belong to it (openbox does), so
    // the window it is transient for would cover it: it stays on top while it is shown. Only for
    // this showing: shown another way later, it is an ordinary window again.
    m_openerOnTop.Follow(*this);
    m_openerOnTop.Give(*this);
    show();
    raise();
    activateWindow();
}

void DialogWindow::ShowModalNoWait() {
    if (isVisible()) {
        BringToFront();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    m_openerOnTop.Follow(*this);
    show();
    raise();
    activateWindow();
}

void DialogWindow::ApplyTexts() {}

void DialogWindow::showEvent(QShowEvent* event) {
    // A spontaneous show (the window coming back from being minimised) is not a new showing.
    if (!event->spontaneous()) {
        ApplyTexts();
    }
    QDialog::showEvent(event);
}

void DialogWindow::BringToFront() {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}
