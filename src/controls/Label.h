#pragma once

#include "controls/KeyClick.h"
#include "controls/Tagged.h"

#include <functional>

#include <QColor>
#include <QLabel>
#include <QPointer>

class QMouseEvent;

// A text label, transparent over its parent. Captions are plain text, never markup.
// Labels can be clicked (routing page labels) and can follow the mouse (delay lines):
// - the click handler runs when the left button is pressed and released over the label, before
//   the release handler;
// - the mouse handlers see every press, move and release, with the position in the label's
//   coordinates; once a move handler is set, moves arrive also with no button held.
// A label that stands for a command can be made keyboard-reachable, as a button can: it takes the
// focus by Tab only, shows a dotted focus mark while it has it, and Space (on release) or Enter
// runs the click handler, but not while the mouse holds a press on the label. The mouse handlers
// see no key.
class Label : public QLabel, public Tagged {
    Q_OBJECT

public:
    using ClickHandler = std::function<void(Label& sender)>;
    using MouseHandler = std::function<void(Label& sender, const QMouseEvent& event)>;

    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& caption, QWidget* parent = nullptr);

    QString GetCaption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    void SetFontColor(const QColor& color);
    // A rounded plate of this colour behind the drawn caption, for a caption colour that does not
    // read on the surface the label stands on; an invalid colour takes it away.
    void SetBackdrop(const QColor& color);
    QColor GetBackdrop() const { return m_backdrop; }
    // Where the plate is drawn, in the label's coordinates; empty without a plate or caption.
    QRect BackdropRect() const;
    // Keeps the drawn caption inside `box` (a sibling the label stands on, or the label itself),
    // however long it is: a condensed cut of the face, smaller down to minPixelSize, then cut with
    // an ellipsis. The caption itself stays whole.
    void SetFitInside(const QWidget* box, int minPixelSize);
    // The font and text the caption is drawn with.
    QFont DrawnFont() const;
    QString DrawnText() const;

    void Click();
    void SetOnClick(ClickHandler handler) { m_onClick = std::move(handler); }
    void SetOnMouseDown(MouseHandler handler) { m_onMouseDown = std::move(handler); }
    void SetOnMouseMove(MouseHandler handler);
    void SetOnMouseUp(MouseHandler handler) { m_onMouseUp = std::move(handler); }

    bool IsKeyboardReachable() const { return m_keyboardReachable; }
    void SetKeyboardReachable(bool reachable);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRect FitArea() const;

    bool m_leftDown = false;
    KeyClick m_keys;
    bool m_keyboardReachable = false;
    QColor m_backdrop;
    QPointer<const QWidget> m_fitBox;
    int m_fitMinPixels = 0;
    ClickHandler m_onClick;
    MouseHandler m_onMouseDown;
    MouseHandler m_onMouseMove;
    MouseHandler m_onMouseUp;
};
