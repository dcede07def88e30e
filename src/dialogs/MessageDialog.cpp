/*
 * Builds the shared body of the message windows from a MessageDialogLayout: a centred, wrapping
 * label above OK and, when the layout names one, a Cancel button, with stretches centring the
 * button row. The layout is kept so ApplyTexts can fetch every text again from the host in the
 * current language.
 */
#include "dialogs/MessageDialog.h"

#include "dialogs/DialogHost.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MessageDialog::MessageDialog(DialogHost& host, const MessageDialogLayout& layout, QWidget* parent)
    : DialogWindow(parent), m_host(host), m_layout(layout) {
    setObjectName(layout.windowName.toString());

    m_message = new QLabel(this);
    m_message->setObjectName(layout.labelName.toString());
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(260);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    // An empty cancelName leaves m_cancel null, and every later use in this file checks for that.
    if (!layout.cancelName.isEmpty()) {
        m_cancel = new QPushButton(this);
        m_cancel->setObjectName(layout.cancelName.toString());
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    if (m_cancel != nullptr) {
        buttons->addWidget(m_cancel);
    }
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_message);
    column->addLayout(buttons);
    // A message has nothing to show in more room: the window manager offers no resize or maximise.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void MessageDialog::ApplyTexts() {
    setWindowTitle(m_host.GetLangText(m_layout.captionKey));
    // An empty messageKey leaves the label's text as the caller set it.
    if (!m_layout.messageKey.isEmpty()) {
        m_message->setText(m_host.GetLangText(m_layout.messageKey));
    }
    m_ok->setText(m_host.GetLangText(m_layout.okKey));
    if (m_cancel != nullptr) {
        m_cancel->setText(m_host.GetLangText(m_layout.cancelKey));
    }
}
