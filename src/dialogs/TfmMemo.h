#pragma once

#include "windowbase/DialogWindow.h"

class QPlainTextEdit;
class QPushButton;

// fmMemo: the message list, shown without blocking. Fixed texts: caption "Message List", the memo
// `Memo` holding the line "Memo" when made, and the button `bnClearMemo` ("Clear").
class TfmMemo : public DialogWindow {
    Q_OBJECT

public:
    explicit TfmMemo(QWidget* parent = nullptr);

    QPlainTextEdit* MemoBox() const { return m_memo; }
    QPushButton* ClearButton() const { return m_clear; }

    // Clear: empties the memo.
    void bnClearMemoClick();

private:
    QPlainTextEdit* m_memo;
    QPushButton* m_clear;
};
