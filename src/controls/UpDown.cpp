/*
 * Paints two arrow halves and turns presses on them into changes of a position held in Min..Max.
 * Every change, from code, a click or a repeat, goes through Change: it asks the changing handler
 * first, leaves at once if the handler destroyed the widget, and stores the clamped value only if
 * the handler did not veto it. A press steps once and starts a timer, which first fires after a
 * longer delay and then at a fast rate. Each tick steps only while the pointer, updated by move
 * events, is still on the pressed arrow. Release stops the timer. m_pressed is shared by the mouse
 * handlers, Repeat and paint, which draws the held arrow pressed.
 */
#include "controls/UpDown.h"

#include "controls/ControlLook.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 70;
} // namespace

UpDown::UpDown(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_repeat, &QTimer::timeout, this, &UpDown::Repeat);
}

void UpDown::SetMin(int min) {
    SetRange(min, std::max(min, m_max));
}

void UpDown::SetMax(int max) {
    SetRange(std::min(m_min, max), max);
}

void UpDown::SetRange(int min, int max) {
    m_min = min;
    m_max = std::max(min, max);
    // Clamped silently: range changes never run the changing handler.
    m_position = std::clamp(m_position, m_min, m_max);
}

void UpDown::SetIncrement(int increment) {
    m_increment = increment;
}

void UpDown::SetPosition(int position) {
    if (position == m_position) {
        return;
    }
    Change(position, Direction::None);
}

QSize UpDown::sizeHint() const {
    return m_orientation == Qt::Vertical ? QSize(18, 26) : QSize(34, 18);
}

void UpDown::Change(int64_t newValue, Direction direction) {
    // The handler sees the value as asked for, which an int can hold; only the stored one is clamped.
    const int asked = static_cast<int>(
        std::clamp<int64_t>(newValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    bool allowChange = true;
    if (auto handler = m_onChanging) {
        // The handler may destroy this widget; QPointer notices, and no member is touched after
        // that.
        const QPointer<UpDown> alive(this);
        handler(*this, allowChange, asked, direction);
        if (alive.isNull()) {
            return;
        }
    }
    if (allowChange) {
        // Range 0..100 at 100, Up with increment 5: the handler sees 105, and 100 is stored.
        m_position = std::clamp(asked, m_min, m_max);
    }
}

void UpDown::Step(Direction direction) {
    // Done in 64 bits, so neither position plus increment nor negating the increment can overflow.
    const int64_t delta = direction == Direction::Up ? m_increment : -int64_t{m_increment};
    Change(m_position + delta, direction);
}

void UpDown::Repeat() {
    // The first timeout comes after the long delay set by the press; every later one comes at the
    // fast rate.
    m_repeat.setInterval(kRepeatMs);
    // Like a held arrow key: repeats only while the pointer stays on the arrow pressed.
    if (m_pressed != Direction::None && ArrowAt(m_pointer) == m_pressed) {
        Step(m_pressed);
    }
}

UpDown::Direction UpDown::ArrowAt(QPointF point) const {
    // Outside the widget no arrow is hit, so dragging off pauses the repeat, and coming back
    // resumes it while the button is held.
    if (!rect().contains(point.toPoint())) {
        return Direction::None;
    }
    if (m_orientation == Qt::Vertical) {
        // Vertical: the top half raises the value. Horizontal: the left half lowers it and the
        // right half raises it.
        return point.y() < height() / 2.0 ? Direction::Up : Direction::Down;
    }
    return point.x() < width() / 2.0 ? Direction::Down : Direction::Up;
}

QRect UpDown::ArrowRect(Direction direction) const {
    if (m_orientation == Qt::Vertical) {
        const int half = height() / 2;
        // With an odd height, the extra pixel goes to the lower arrow.
        return direction == Direction::Up ? QRect(0, 0, width(), half)
                                          : QRect(0, half, width(), height() - half);
    }
    const int half = width() / 2;
    // With an odd width, the extra pixel goes to the right arrow.
    return direction == Direction::Down ? QRect(0, 0, half, height())
                                        : QRect(half, 0, width() - half, height());
}

void UpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    for (const Direction direction : {Direction::Up, Direction::Down}) {
        // Moving in by half a pixel puts the one-pixel border on whole pixels.
        const QRectF box = QRectF(ArrowRect(direction)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QColor(look::kBorder));
        painter.setBrush(QColor(m_pressed == direction ? look::kFacePressed : look::kFace));
        painter.drawRoundedRect(box, 2, 2);

        // A small triangle pointing the way the arrow moves the value.
        const QPointF c = box.center();
        // The triangle scales with the smaller side of its arrow box.
        const qreal s = std::min(box.width(), box.height()) * 0.22;
        QPainterPath arrow;
        if (m_orientation == Qt::Vertical) {
            // The sign of dy picks the tip's side: the tip lies at 0.9 dy from the centre, the
            // base at 0.6 dy on the other side, so Up points upwards.
            const qreal dy = direction == Direction::Up ? -s : s;
            arrow.moveTo(c.x() - s * 1.3, c.y() - dy * 0.6);
            arrow.lineTo(c.x() + s * 1.3, c.y() - dy * 0.6);
            arrow.lineTo(c.x(), c.y() + dy * 0.9);
        } else {
            const qreal dx = direction == Direction::Up ? s : -s;
            arrow.moveTo(c.x() - dx * 0.6, c.y() - s * 1.3);
            arrow.lineTo(c.x() - dx * 0.6, c.y() + s * 1.3);
            arrow.lineTo(c.x() + dx * 0.9, c.y());
        }
        arrow.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(enabled ? look::kText : look::kTextDisabled));
        painter.drawPath(arrow);
    }
}

void UpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pointer = event->position();
    // Also kept for paint, which shows the held arrow pressed; a press between arrows or outside
    // them holds none.
    m_pressed = ArrowAt(m_pointer);
    update();
    if (m_pressed != Direction::None) {
        const QPointer<UpDown> alive(this);
        Step(m_pressed);
        // The handler run by the step may have destroyed the widget; then the timer must not be
        // started.
        if (alive.isNull()) {
            return;
        }
        m_repeat.start(kFirstRepeatMs);
    }
    event->accept();
}

void UpDown::mouseMoveEvent(QMouseEvent* event) {
    m_pointer = event->position();
    // Kept for Repeat, which checks that the pointer is still on the pressed arrow.
    QWidget::mouseMoveEvent(event);
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Stops the repeat and releases the pressed face before repainting.
        m_repeat.stop();
        m_pressed = Direction::None;
        update();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
