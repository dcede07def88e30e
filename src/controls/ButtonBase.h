#pragma once

#include "controls/KeyClick.h"
#include "controls/Tagged.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// Common ground of the flat buttons (bitmap button, lamp button, push button): a caption, its
// colour, and the detection of a user click: left button pressed and released over the button.
// A button takes no keyboard focus, so clicking it never ends the typing in a value box. A button
// made keyboard-reachable takes the focus by Tab only (a click still leaves it where it is), shows
// a dotted focus mark while it has it, and Space (on release) or Enter presses it.
// What a click does is the subclass's: UserClick() for a click by the user.
class ButtonBase : public QWidget, public Tagged {
    Q_OBJECT

public:
    QString GetCaption() const { return m_caption; }
    void SetCaption(const QString& caption);
    QColor GetFontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& color);
    // A rounded plate of this colour behind the caption, for a caption colour that does not read on
    // the button's faces; an invalid colour takes it away.
    void SetCaptionBackdrop(const QColor& color);
    QColor GetCaptionBackdrop() const { return m_captionBackdrop; }

    QSize sizeHint() const override;
    // The part of the button the caption is centred in.
    virtual QRect CaptionArea() const { return rect(); }

    bool IsKeyboardReachable() const { return m_keyboardReachable; }
    void SetKeyboardReachable(bool reachable);

protected:
    explicit ButtonBase(QWidget* parent);

    // Runs once per click by the user, after the button has been released.
    virtual void UserClick() = 0;

    bool IsHovered() const { return m_hovered; }
    bool IsPressed() const { return m_pressed; }
    // The caption colour to paint with, greyed while disabled.
    QColor CaptionColor() const;
    // The rounded face with its border, shaded while pressed or hovered.
    void PaintFace(QPainter& painter) const;
    // The dotted focus mark just inside `face`, while the button has the keyboard focus; in the
    // caption colour (the plain one for a caption on a plate) unless another colour is given (a
    // face of its own may need a darker one).
    void PaintFocusMark(QPainter& painter, const QRectF& face, const QColor& color = QColor()) const;
    // The caption centred in CaptionArea(), on its plate when the button has one.
    void PaintCaption(QPainter& painter) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_caption;
    QColor m_fontColor;
    QColor m_captionBackdrop;
    bool m_hovered = false;
    bool m_pressed = false;   // left button held and the pointer over the button
    bool m_mouseDown = false; // left button held since a press on the button
    KeyClick m_keys;
    bool m_keyboardReachable = false;
};
