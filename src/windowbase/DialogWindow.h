#pragma once

#include "windowbase/OpenerOnTop.h"

#include <QDialog>

class QShowEvent;

// Base of the editor's dialog windows. Each window is made once at start-up and then shown and
// hidden again and again, so its texts are put on its controls each time it is shown.
//
// Showing a window that is already shown does nothing but bring it to the front: closing the main
// window twice shows the one quit confirmation, and a modal showing of a window that is already on
// screen returns at once instead of running a second, nested modal loop.
class DialogWindow : public QDialog {
    Q_OBJECT

public:
    explicit DialogWindow(QWidget* parent = nullptr);

    // Shows the window modally and returns its result (QDialog::Accepted or Rejected). When the
    // window is already shown it is only brought to the front and the call returns
    // QDialog::Rejected at once.
    int ShowModal();
    // Shows the window without blocking; a window already shown is only brought to the front.
    void Show();
    // Shows the window modal to the whole application, on top and with the keyboard focus, and
    // returns at once: no modal loop of its own runs, so the showing never nests inside another
    // window's loop (nor in one of its own still unwinding). A window already shown is only
    // brought to the front.
    void ShowModalNoWait();
    // Shows the window without blocking anything, above the window it belongs to (its parent, which
    // it is transient for; it stays on top while shown, as a modal parent would cover it), and
    // gives it the keyboard. Both windows stay usable. A window already shown is only brought to
    // the front.
    void ShowBeside();

protected:
    // Puts the window's texts on its controls; runs every time the window is shown.
    virtual void ApplyTexts();
    void showEvent(QShowEvent* event) override;

private:
    void BringToFront();

    OpenerOnTop m_openerOnTop;
};
