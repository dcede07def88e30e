#pragma once

#include "windowbase/DialogWindow.h"

class LockDialogHost;
class QLabel;
class QLineEdit;
class QPushButton;

// The frame both lock dialogs share: a label, the password box edName, btnOK and a Cancel button.
// Enter in the box clicks OK; the box opens with the focus and its text selected.
class PasswordDialog : public DialogWindow {
    Q_OBJECT

protected:
    PasswordDialog(LockDialogHost& host, const QString& cancelName, QWidget* parent);

    LockDialogHost& Host() const { return m_host; }
    QLabel* Label() const { return m_label; }
    QLineEdit* Edit() const { return m_edName; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    // Caption, label and buttons from the language table.
    void ApplyDialogTexts(QStringView captionKey, QStringView labelKey);
    // The box shows text, takes the focus and has it all selected.
    void ResetEdit(const QString& text);

private:
    LockDialogHost& m_host;
    QLabel* m_label = nullptr;
    QLineEdit* m_edName = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
