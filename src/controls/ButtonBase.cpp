/*
 * Turns mouse and key input into single UserClick calls and paints the shared face, the caption
 * with its optional plate, and the focus mark. Mouse tracking uses two flags: m_mouseDown runs
 * from a left press on the button until the release, and m_pressed tells whether the pointer is
 * still over it. Dragging off the button and back shades the face again, and a release outside
 * clicks nothing. Key presses reach KeyClick only while the button is keyboard-reachable, and
 * losing the focus cancels a held key. Each UserClick call is the last step of its handler.
 */
#include "controls/ButtonBase.h"

#include "controls/ControlLook.h"

#include <algorithm>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ButtonBase::ButtonBase(QWidget* parent) : QWidget(parent), m_fontColor(look::kText) {
    setFocusPolicy(Qt::NoFocus);
    // WA_Hover makes Qt repaint the widget when the pointer enters or leaves it, which the hover
    // shading needs.
    setAttribute(Qt::WA_Hover);
}

void ButtonBase::SetCaption(const QString& caption) {
    // An unchanged caption returns early, so no layout pass or repaint is started.
    if (caption == m_caption) {
        return;
    }
    m_caption = caption;
    // The size hint depends on the caption width, so the layout must ask for it again.
    updateGeometry();
    update();
}

void ButtonBase::SetFontColor(const QColor& color) {
    m_fontColor = color;
    update();
}

void ButtonBase::SetKeyboardReachable(bool reachable) {
    m_keyboardReachable = reachable;
    // TabFocus rather than StrongFocus, so a mouse click still never takes the focus.
    setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
    // Without this, a button made unreachable would keep the focus and its dotted mark.
    if (!reachable && hasFocus()) {
        clearFocus();
    }
    update();
}

void ButtonBase::SetCaptionBackdrop(const QColor& color) {
    m_captionBackdrop = color;
    update();
}

QSize ButtonBase::sizeHint() const {
    const QFontMetrics metrics(font());
    // A caption 100 px wide in a 16 px high font gives 120x26; a 30 px caption still gets the 64
    // px least width.
    return QSize(std::max(64, metrics.horizontalAdvance(m_caption) + 20),
                 std::max(26, metrics.height() + 10));
}

QColor ButtonBase::CaptionColor() const {
    return isEnabled() ? m_fontColor : QColor(look::kTextDisabled);
}

void ButtonBase::PaintFace(QPainter& painter) const {
    QColor face(look::kFace);
    if (m_pressed) {
        face = QColor(look::kFacePressed);
    } else if (m_hovered && isEnabled()) {
        face = QColor(look::kFaceHover);
    }
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(look::kBorder));
    painter.setBrush(face);
    painter.drawRoundedRect(box, look::kCornerRadius, look::kCornerRadius);
}

void ButtonBase::PaintFocusMark(QPainter& painter, const QRectF& face, const QColor& color) const {
    if (!hasFocus()) {
        return;
    }
    painter.save();
    // A caption on a plate has a colour that does not read on the face: the mark takes the
    // plain caption colour then.
    QColor markColor = color;
    if (!markColor.isValid()) {
        // With no colour given, a caption on a plate gets the plain text colour and any other
        // caption gets its own, greyed while disabled.
        markColor = m_captionBackdrop.isValid() ? QColor(look::kText) : CaptionColor();
    }
    QPen pen(markColor);
    pen.setStyle(Qt::DotLine);
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(face.adjusted(3, 3, -3, -3), 2, 2);
    painter.restore();
}

void ButtonBase::PaintCaption(QPainter& painter) const {
    const QRect area = CaptionArea();
    if (m_captionBackdrop.isValid() && !m_caption.isEmpty()) {
        const QFontMetrics metrics(painter.font());
        // The letters' box is measured as centred in the caption area. The plate is 4 px wider on
        // each side and one line high, capped at the button height less 4, around the letters'
        // vertical centre: 40 px letters in a 16 px font on a 26 px button give a 48x18 plate.
        const QRect letters = metrics.boundingRect(area, Qt::AlignCenter, m_caption);
        constexpr int kSidePadding = 4;
        const int lineHeight = std::min(height() - 4, metrics.height() + 2);
        const QRect plate(letters.left() - kSidePadding, letters.center().y() - lineHeight / 2,
                          letters.width() + 2 * kSidePadding, lineHeight);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_captionBackdrop);
        // Clipping to the rect inset by 2 keeps the plate off the border.
        painter.drawRoundedRect(QRectF(plate.intersected(rect().adjusted(2, 2, -2, -2))), 3, 3);
        painter.restore();
    }
    painter.setPen(CaptionColor());
    painter.drawText(area, Qt::AlignCenter, m_caption);
}

void ButtonBase::mousePressEvent(QMouseEvent* event) {
    // Presses of other mouse buttons go to QWidget unaccepted.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_mouseDown = true;
    m_pressed = true;
    update();
    event->accept();
}

void ButtonBase::mouseMoveEvent(QMouseEvent* event) {
    if (m_mouseDown) {
        // The pointer position is in widget coordinates, so rect() is the right test.
        const bool inside = rect().contains(event->position().toPoint());
        if (inside != m_pressed) {
            m_pressed = inside;
            update();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void ButtonBase::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no press begun on this button, or of another mouse button, is passed on and
    // clicks nothing.
    if (event->button() != Qt::LeftButton || !m_mouseDown) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_mouseDown = false;
    m_pressed = false;
    update();
    event->accept();
    // Only a release over the button counts as a click.
    if (rect().contains(event->position().toPoint())) {
        UserClick(); // last: the click may end up deleting this button
    }
}

void ButtonBase::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ButtonBase::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void ButtonBase::keyPressEvent(QKeyEvent* event) {
    // While the button is not keyboard-reachable, key presses never reach KeyClick. KeyClick is
    // also told whether the mouse holds the button. Pressed shades the face until the key is
    // released, and Taken swallows the key without any other effect.
    switch (m_keyboardReachable ? m_keys.OnPress(*event, m_mouseDown) : KeyClick::Step::NotTaken) {
    case KeyClick::Step::NotTaken:
        QWidget::keyPressEvent(event);
        return;
    case KeyClick::Step::Pressed:
        m_pressed = true;
        update();
        event->accept();
        return;
    case KeyClick::Step::Taken:
        event->accept();
        return;
    case KeyClick::Step::Click:
        event->accept();
        UserClick(); // last: the click may end up deleting this button
        return;
    }
}

void ButtonBase::keyReleaseEvent(QKeyEvent* event) {
    // Releases go to KeyClick whether or not the button is reachable; only a Click result is
    // handled here.
    if (m_keys.OnRelease(*event) != KeyClick::Step::Click) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    m_pressed = false;
    update();
    event->accept();
    UserClick(); // last: the click may end up deleting this button
}

void ButtonBase::focusOutEvent(QFocusEvent* event) {
    // Space held while the focus leaves presses nothing.
    if (m_keys.Cancel()) {
        // A true result from Cancel means a key was holding the button, so the face is no longer
        // shaded as pressed.
        m_pressed = false;
    }
    QWidget::focusOutEvent(event);
}
