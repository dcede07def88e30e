/*
 * Draws a plain-text label that can keep its caption inside a sibling box, sit on a rounded plate,
 * and act as a clickable, keyboard-reachable command. FitArea gives the space the caption may use.
 * DrawnFont condenses and shrinks the face to that width, and DrawnText elides whatever still does
 * not fit. paintEvent and BackdropRect both work from these, so the plate follows the letters
 * actually drawn. The left-button flag is shared by mouse and key handling, so keys run nothing
 * while a mouse press is held. Clicks from either path go through Click.
 */
#include "controls/Label.h"

#include <algorithm>

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>

Label::Label(QWidget* parent) : Label(QString(), parent) {}

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent) {
    // Plain text, so a caption holding < or & shows as typed.
    setTextFormat(Qt::PlainText);
    setText(caption);
}

void Label::SetFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void Label::SetKeyboardReachable(bool reachable) {
    m_keyboardReachable = reachable;
    // Tab focus only: a mouse click on the label does not take the focus.
    setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
    // Dropping the focus also stops the dotted mark from being drawn.
    if (!reachable && hasFocus()) {
        clearFocus();
    }
    update();
}

void Label::SetBackdrop(const QColor& color) {
    m_backdrop = color;
    update();
}

QRect Label::BackdropRect() const {
    if (!m_backdrop.isValid() || text().isEmpty()) {
        return {};
    }
    // The caption's own box, a little wider than its letters, as tall as a line of the face.
    const QFontMetrics metrics(DrawnFont());
    const QRect area = FitArea();
    // The letters' box comes from the drawn font and text, so the plate shrinks along with a
    // fitted caption.
    const QRect letters = metrics.boundingRect(area, static_cast<int>(alignment()), DrawnText());
    constexpr int kSidePadding = 5;
    // With a 14 px line in a 30 px tall area, the plate is 16 px tall and centred on the letters;
    // the area's height caps it.
    const int lineHeight = std::min(area.height(), metrics.height() + 2);
    const int top = letters.center().y() - lineHeight / 2;
    return QRect(letters.left() - kSidePadding, top, letters.width() + 2 * kSidePadding, lineHeight)
        .intersected(rect());
}

void Label::SetFitInside(const QWidget* box, int minPixelSize) {
    m_fitBox = box;
    // The floor is at least 1 px so the shrinking loop in DrawnFont stops above zero.
    m_fitMinPixels = std::max(1, minPixelSize);
    update();
}

QRect Label::FitArea() const {
    QRect area = contentsRect();
    // The indent trims only the side the text is aligned to.
    if (indent() > 0) {
        if (alignment() & Qt::AlignLeft) {
            area.setLeft(area.left() + indent());
        } else if (alignment() & Qt::AlignRight) {
            area.setRight(area.right() - indent());
        }
    }
    // The box limits the area only when it is a sibling, so its geometry is in the parent's
    // coordinates; subtracting x() moves its edge into the label's. Example: box right 200 and
    // label x 150 give an area right of at most 48.
    if (m_fitBox != nullptr && m_fitBox->parentWidget() == parentWidget()) {
        constexpr int kInnerMargin = 2;
        area.setRight(std::min(area.right(), m_fitBox->geometry().right() - x() - kInnerMargin));
    }
    return area;
}

QFont Label::DrawnFont() const {
    QFont shown = font();
    if (m_fitBox == nullptr) {
        return shown;
    }
    const int width = FitArea().width();
    const auto fits = [&] { return QFontMetrics(shown).horizontalAdvance(text()) <= width; };
    if (fits()) {
        return shown;
    }
    // A narrower cut of the face first, then smaller sizes.
    shown.setStretch(QFont::Condensed);
    // pixelSize() is -1 for a font set in points, so the pixel size is read from the resolved
    // font.
    int pixels = shown.pixelSize() > 0 ? shown.pixelSize() : QFontInfo(shown).pixelSize();
    // From 14 px with a floor of 9, sizes 13 down to 9 are tried, stopping at the first that fits
    // or at 9.
    while (pixels > m_fitMinPixels && !fits()) {
        shown.setPixelSize(--pixels);
    }
    return shown;
}

QString Label::DrawnText() const {
    if (m_fitBox == nullptr) {
        return text();
    }
    // The width is clamped at zero because a box ending left of the label leaves a negative area.
    return QFontMetrics(DrawnFont()).elidedText(text(), Qt::ElideRight, std::max(0, FitArea().width()));
}

void Label::paintEvent(QPaintEvent* event) {
    if (const QRect plate = BackdropRect(); !plate.isEmpty()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_backdrop);
        painter.drawRoundedRect(QRectF(plate), 3, 3);
    }
    // One colour, chosen by the enabled state, serves both the fitted caption and the focus mark.
    const QColor caption =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    if (m_fitBox == nullptr) {
        QLabel::paintEvent(event);
    } else {
        QPainter painter(this);
        painter.setFont(DrawnFont());
        painter.setPen(caption);
        // Drawn directly, because QLabel's own painting would use the full text and the unfitted
        // font.
        painter.drawText(FitArea(), static_cast<int>(alignment()), DrawnText());
    }
    if (m_keyboardReachable && hasFocus()) {
        // The dotted mark of a focused button, just inside the label's edges.
        QPainter painter(this);
        QPen pen(caption);
        pen.setStyle(Qt::DotLine);
        pen.setWidthF(1.0);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Pulling the right and bottom edges in by 2 and offsetting by half a pixel puts a 1 px
        // line on pixel centres inside the label.
        QRect mark = rect().adjusted(1, 1, -2, -2);
        if (m_fitBox != nullptr && m_fitBox->parentWidget() == parentWidget()) {
            // Inside the box the label stands on, as its caption is.
            mark.setRight(std::min(mark.right(), m_fitBox->geometry().right() - x() - 3));
        }
        painter.drawRect(QRectF(mark).adjusted(0.5, 0.5, 0.5, 0.5));
    }
}

void Label::Click() {
    // The handler is copied so it can replace itself through SetOnClick while it runs.
    if (auto handler = m_onClick) {
        handler(*this);
    }
}

void Label::SetOnMouseMove(MouseHandler handler) {
    m_onMouseMove = std::move(handler);
    // Tracking stays on only while a move handler is set, so moves with no button held are
    // delivered only then.
    setMouseTracking(static_cast<bool>(m_onMouseMove));
}

void Label::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The flag also blocks Space and Enter clicks while the mouse holds a press.
        m_leftDown = true;
    }
    if (auto handler = m_onMouseDown) {
        handler(*this, *event);
    }
    event->accept();
}

void Label::mouseMoveEvent(QMouseEvent* event) {
    if (auto handler = m_onMouseMove) {
        handler(*this, *event);
    }
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        event->button() == Qt::LeftButton && m_leftDown && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        m_leftDown = false;
    }
    event->accept();
    // The click comes before the release handler, the order the handlers were written for.
    if (click) {
        // The click handler may delete the label; the guard makes the release handler and
        // everything after it skip a dead object, which is also why the event is accepted before
        // the click.
        const QPointer<Label> alive(this);
        Click();
        if (alive.isNull()) {
            return;
        }
    }
    if (auto handler = m_onMouseUp) {
        handler(*this, *event);
    }
}

void Label::keyPressEvent(QKeyEvent* event) {
    // On a label that is not keyboard-reachable, every key goes to QLabel.
    switch (m_keyboardReachable ? m_keys.OnPress(*event, m_leftDown) : KeyClick::Step::NotTaken) {
    case KeyClick::Step::NotTaken:
        QLabel::keyPressEvent(event);
        return;
    case KeyClick::Step::Pressed:
    case KeyClick::Step::Taken:
        event->accept();
        return;
    case KeyClick::Step::Click:
        event->accept();
        Click(); // last: the click may end up deleting this label
        return;
    }
}

void Label::keyReleaseEvent(QKeyEvent* event) {
    // Only an armed Space press returns Click, and only a reachable label can arm one.
    if (m_keys.OnRelease(*event) != KeyClick::Step::Click) {
        QLabel::keyReleaseEvent(event);
        return;
    }
    event->accept();
    Click(); // last: the click may end up deleting this label
}

void Label::focusOutEvent(QFocusEvent* event) {
    // Space held while the focus leaves runs nothing.
    m_keys.Cancel();
    QLabel::focusOutEvent(event);
}
