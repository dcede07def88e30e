#pragma once

#include "windowbase/DialogWindow.h"

#include <array>

#include <QString>

class ChannelNameHost;
class QLabel;
class QLineEdit;
class QPushButton;

// fmChNameList: all eight channel names at once, edMatrixChNameInA ... edMatrixChNameOut6 beside
// fixed labels; OK (btnOK) renames the channels whose name was changed, Cancel (btnCancel) none.
// A changed name holding a character the code page cannot keep, or longer than the field's 8
// bytes, is refused with a message that says which.
class TfmChNameList : public DialogWindow {
    Q_OBJECT

public:
    explicit TfmChNameList(ChannelNameHost& host, QWidget* parent = nullptr);

    void btnOKClick();
    void btnCancelClick();

    QLineEdit* NameBox(int ch) const;

protected:
    // Also reads every name anew from the model.
    void ApplyTexts() override;
    // Each showing opens on InA's box with its name selected, ready to be typed over.
    void showEvent(QShowEvent* event) override;

private:
    ChannelNameHost& m_host;
    std::array<QLineEdit*, 8> m_boxes{};
    std::array<QString, 8> m_shown; // the texts the boxes were shown with
    QLabel* m_lbRefused = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
