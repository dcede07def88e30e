/*
 * Builds the frame both lock dialogs share: a label and a password box above OK and a cancel
 * button whose object name the subclass passes in. Subclasses connect the two buttons, call
 * ApplyDialogTexts from their text refresh and call ResetEdit when shown. Enter in the dialog is
 * routed to OK by ClickOnEnter.
 */
#include "dialogs/lock/PasswordDialog.h"

#include "dialogs/lock/LockDialogHost.h"
#include "dialogs/lock/LockPassword.h"
#include "windowbase/EnterKey.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PasswordDialog::PasswordDialog(LockDialogHost& host, const QString& cancelName, QWidget* parent)
    : DialogWindow(parent), m_host(host) {
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblLockPassword"));
    m_edName = new QLineEdit(this);
    m_edName->setObjectName(QStringLiteral("edName"));
    SetUpPasswordEdit(*m_edName);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(cancelName);
    // Neither button is a default, so Qt's own default-button handling presses neither on Enter;
    // the ClickOnEnter route below decides.
    for (QPushButton* button : {m_ok, m_cancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_label, 0, 0);
    grid->addWidget(m_edName, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize); // no resize or maximise
    ClickOnEnter(*this, *m_ok);
}

void PasswordDialog::ApplyDialogTexts(QStringView captionKey, QStringView labelKey) {
    setWindowTitle(m_host.GetLangText(captionKey));
    m_label->setText(m_host.GetLangText(labelKey));
    m_ok->setText(m_host.GetLangText(u"SID_EXIT_OK"));
    m_cancel->setText(m_host.GetLangText(u"SID_EXIT_CANCEL"));
}

void PasswordDialog::ResetEdit(const QString& text) {
    // Selecting all after taking the focus means the first key typed replaces the whole text.
    m_edName->setText(text);
    m_edName->setFocus();
    m_edName->selectAll();
}
