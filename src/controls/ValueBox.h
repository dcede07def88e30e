#pragma once

#include "controls/Tagged.h"

#include <functional>

#include <QLineEdit>

// A one-line box that shows a value and takes a typed one.
// - The key-down handler sees every key press (Enter, arrows, +/-...) before the box does; it
//   gets the Qt key code by reference and sets it to 0 to swallow the key, otherwise the box
//   handles the key as usual (any other value written into it is ignored).
// - The exit handler runs every time the box loses the focus to another control, also when the
//   text did not change (unlike editingFinished). Losing it because the window was deactivated,
//   a popup opened or the menu bar was entered is no exit: the box still has the focus in its
//   window then, and a handler that shows a message window would otherwise run again.
class ValueBox : public QLineEdit, public Tagged {
    Q_OBJECT

public:
    using KeyDownHandler = std::function<void(ValueBox& sender, int& key, Qt::KeyboardModifiers modifiers)>;
    using ExitHandler = std::function<void(ValueBox& sender)>;

    explicit ValueBox(QWidget* parent = nullptr);

    QString GetText() const { return text(); }
    void SetText(const QString& text) { setText(text); }

    // Sends an End key press and release through the box's own key handling (the key-down handler
    // included), which puts the caret behind the text.
    void SendEndKey();

    void SetOnKeyDown(KeyDownHandler handler) { m_onKeyDown = std::move(handler); }
    void SetOnExit(ExitHandler handler) { m_onExit = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    KeyDownHandler m_onKeyDown;
    ExitHandler m_onExit;
};
