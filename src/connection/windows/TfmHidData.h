#pragma once

#include "windowbase/DialogWindow.h"

class QListWidget;
class QPushButton;

// fmHidData, the traffic trace: every frame the open link writes or reads, one line each, while
// the window is shown. Fixed texts: caption "Hid Data", the list `hbHidData`, the button `bnClear`
// ("Clear"). Shown without blocking; lines made while it is hidden are not kept.
class TfmHidData : public DialogWindow {
    Q_OBJECT

public:
    // The oldest lines give way beyond this many, so a trace left open does not grow for ever.
    static constexpr int kMaxLines = 5000;

    explicit TfmHidData(QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QPushButton* ClearButton() const { return m_clear; }

    // Adds a line at the end and selects it; nothing while the window is hidden.
    void AddLine(const QString& line);
    // Clear: empties the list.
    void bnClearClick();

private:
    QListWidget* m_list;
    QPushButton* m_clear;
};
