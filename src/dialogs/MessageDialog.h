#pragma once

#include "windowbase/DialogWindow.h"

#include <QStringView>

class DialogHost;
class QLabel;
class QPushButton;

// Control names and language-table keys of one message window.
struct MessageDialogLayout {
    QStringView windowName = {}; // the window's objectName
    QStringView labelName = {};  // the message label
    QStringView cancelName = {}; // the Cancel button; empty: the window has none
    QStringView captionKey = {}; // window caption
    QStringView messageKey = {}; // message label; empty: the caller sets the message
    QStringView okKey = {};      // button btnOK
    QStringView cancelKey = {};  // Cancel button
};

// A window with a one-line message, an OK button `btnOK` and, for the confirmations, a Cancel
// button. Its texts come from the language table each time it is shown; the subclasses connect
// the buttons to their handlers.
class MessageDialog : public DialogWindow {
    Q_OBJECT

public:
    QLabel* MessageLabel() const { return m_message; }
    QPushButton* OkButton() const { return m_ok; }
    // Null for a window without a Cancel button.
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    MessageDialog(DialogHost& host, const MessageDialogLayout& layout, QWidget* parent);

    DialogHost& Host() const { return m_host; }
    void ApplyTexts() override;

private:
    DialogHost& m_host;
    MessageDialogLayout m_layout;
    QLabel* m_message;
    QPushButton* m_ok;
    QPushButton* m_cancel = nullptr;
};
