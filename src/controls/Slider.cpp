/*
 * Keeps a position inside Min..Max and turns pointer, wheel and key input into new positions, then
 * paints the groove, the fill up to the value and the thumb. Values and pixels are converted along
 * one axis, counted from the low end of the range, over a track that is the widget's length minus
 * the thumb's. Every user move goes through MoveByUser, which clamps in 64 bits and hands over to
 * SetPosition, the one place that runs the change handler. Range setters clamp through
 * ClampSilently, which runs nothing. A drag keeps its state between press, move and release, and
 * the wheel keeps partial notches between events.
 */
#include "controls/Slider.h"

#include "controls/ControlLook.h"

#include <algorithm>
#include <cstdint>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
constexpr int kThumbLength = 14;    // along the axis
constexpr int kThumbThickness = 26; // across the axis
constexpr int kGrooveThickness = 6;
// One notch of a common mouse wheel, in angleDelta's eighths of a degree.
constexpr int kWheelNotch = 120;
} // namespace

Slider::Slider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(orientation == Qt::Vertical ? QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding)
                                              : QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
}

void Slider::SetMin(int min) {
    // SetMin(15) with Max 10 gives the range 15..15.
    SetRange(min, std::max(min, m_max));
}

void Slider::SetMax(int max) {
    SetRange(std::min(m_min, max), max);
}

void Slider::SetRange(int min, int max) {
    m_min = min;
    m_max = std::max(min, max);
    // The range may now exclude the position; it is pulled inside without running the handler.
    ClampSilently();
    update();
}

void Slider::SetPosition(int position) {
    if (position == m_position) {
        return;
    }
    m_position = std::clamp(position, m_min, m_max);
    update();
    // Last statement: the handler may move this slider again or reach anything else.
    if (auto handler = m_onChange) {
        handler(*this);
    }
}

void Slider::SetPageSize(int pageSize) {
    // Kept at 1 or more, so a page or line step always moves the thumb unless it already sits at a
    // limit.
    m_pageSize = std::max(1, pageSize);
}

void Slider::SetLineSize(int lineSize) {
    m_lineSize = std::max(1, lineSize);
}

void Slider::SetOrientation(Qt::Orientation orientation) {
    if (orientation == m_orientation) {
        return;
    }
    m_orientation = orientation;
    // Swaps Fixed and Expanding, so the slider stays fixed across its axis after turning.
    setSizePolicy(sizePolicy().transposed());
    updateGeometry();
    update();
}

QSize Slider::sizeHint() const {
    return m_orientation == Qt::Vertical ? QSize(kThumbThickness + 4, 160) : QSize(160, kThumbThickness + 4);
}

QSize Slider::minimumSizeHint() const {
    return m_orientation == Qt::Vertical ? QSize(kThumbThickness / 2, kThumbLength * 3)
                                         : QSize(kThumbLength * 3, kThumbThickness / 2);
}

void Slider::MoveByUser(int64_t position) {
    // Clamped in 64 bits, because position plus a step can pass the int range. At Max, one step up
    // clamps back to Max, equals the current position, and SetPosition returns without running the
    // handler.
    SetPosition(static_cast<int>(std::clamp<int64_t>(position, m_min, m_max)));
}

void Slider::ClampSilently() {
    m_position = std::clamp(m_position, m_min, m_max);
}

int Slider::TrackLength() const {
    const int length = m_orientation == Qt::Vertical ? height() : width();
    // The thumb's own length is not travel: a 214-pixel-wide slider moves its thumb over 200
    // pixels. At least 1, because ValueOfPixel divides by it.
    return std::max(1, length - kThumbLength);
}

int Slider::PixelOfValue(int value) const {
    const int64_t span = int64_t{m_max} - m_min;
    if (span == 0) {
        return 0;
    }
    // Rounds to the nearest pixel by adding half the span. Range 0..10 on a 200-pixel track: value
    // 3 gives (600 + 5) / 10 = 60.
    return static_cast<int>(((int64_t{value} - m_min) * TrackLength() + span / 2) / span);
}

int Slider::ValueOfPixel(int pixel) const {
    const int64_t span = int64_t{m_max} - m_min;
    const int64_t track = TrackLength();
    const int64_t p = std::clamp<int64_t>(pixel, 0, track);
    // The pixel is clamped to the track first, so dragging past either end gives Min or Max. Range
    // 0..10, track 200, pixel 61 gives (610 + 100) / 200 = 3.
    return static_cast<int>(m_min + (p * span + track / 2) / track);
}

int Slider::AxisPixel(QPointF point) const {
    // Pixels from the low end of the range: the left edge, or the bottom edge of a vertical slider.
    return m_orientation == Qt::Vertical ? height() - 1 - qRound(point.y()) : qRound(point.x());
}

QRect Slider::ThumbRect() const {
    const int along = PixelOfValue(m_position);
    if (m_orientation == Qt::Vertical) {
        // Never wider than the widget minus 2, so the border stays inside a narrow slider.
        const int thickness = std::min(kThumbThickness, width() - 2);
        // Pixels grow upwards: at value Min the thumb touches the bottom edge; at Max it is
        // shifted up by the whole track and touches the top.
        return QRect((width() - thickness) / 2, height() - kThumbLength - along, thickness, kThumbLength);
    }
    const int thickness = std::min(kThumbThickness, height() - 2);
    return QRect(along, (height() - thickness) / 2, kThumbLength, thickness);
}

void Slider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    const QRect thumb = ThumbRect();

    QRectF groove;
    QRectF fill;
    if (m_orientation == Qt::Vertical) {
        const qreal x = (width() - kGrooveThickness) / 2.0;
        groove = QRectF(x, kThumbLength / 2.0, kGrooveThickness, height() - kThumbLength);
        // The fill runs from the thumb's centre down to the groove's bottom, the low end of the
        // range.
        fill = QRectF(x, thumb.center().y(), kGrooveThickness, groove.bottom() - thumb.center().y());
    } else {
        const qreal y = (height() - kGrooveThickness) / 2.0;
        groove = QRectF(kThumbLength / 2.0, y, width() - kThumbLength, kGrooveThickness);
        fill = QRectF(groove.left(), y, thumb.center().x() - groove.left(), kGrooveThickness);
    }
    painter.setPen(QColor(look::kBorder));
    painter.setBrush(QColor(look::kGroove));
    painter.drawRoundedRect(groove, 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(enabled ? look::kAccent : look::kTextDisabled));
    painter.drawRoundedRect(fill, 2, 2);

    painter.setPen(QPen(QColor(hasFocus() ? look::kAccent : look::kBorder), 1));
    painter.setBrush(QColor(enabled ? look::kThumb : look::kFace));
    // Moving in by half a pixel puts the one-pixel border on whole pixels.
    painter.drawRoundedRect(QRectF(thumb).adjusted(0.5, 0.5, -0.5, -0.5), look::kCornerRadius,
                            look::kCornerRadius);
    painter.setPen(QPen(QColor(look::kBorder), 1));
    if (m_orientation == Qt::Vertical) {
        const qreal y = thumb.center().y() + 0.5;
        painter.drawLine(QPointF(thumb.left() + 4, y), QPointF(thumb.right() - 3, y));
    } else {
        const qreal x = thumb.center().x() + 0.5;
        painter.drawLine(QPointF(x, thumb.top() + 4), QPointF(x, thumb.bottom() - 3));
    }
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int pointer = AxisPixel(event->position());
    const int thumbStart = PixelOfValue(m_position);
    // The hit test is along the axis only, from the same start pixel that ThumbRect uses.
    if (pointer >= thumbStart && pointer < thumbStart + kThumbLength) {
        m_dragging = true;
        // Remembers where inside the thumb the pointer grabbed it, so the thumb does not jump
        // under the pointer when the drag begins.
        m_dragOffset = pointer - thumbStart;
    } else {
        // A click beside the thumb pages towards the pointer, as a track bar does.
        MoveByUser(pointer < thumbStart ? int64_t{m_position} - m_pageSize
                                        : int64_t{m_position} + m_pageSize);
    }
    event->accept();
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Subtracting the grab offset turns the pointer into the thumb's start pixel, which
    // ValueOfPixel maps back to a value.
    MoveByUser(ValueOfPixel(AxisPixel(event->position()) - m_dragOffset));
    event->accept();
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    // Other buttons, or a release with no drag, go to the base class.
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void Slider::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A tilt wheel reports only x, so x is used when y is zero.
    m_wheelRemainder += delta.y() != 0 ? delta.y() : delta.x();
    // Fine-step wheels send small deltas, which add up: three of 50 give 0, 0, then one notch,
    // leaving 30. Division truncates towards zero, so scrolling down keeps a negative remainder
    // the same way.
    const int notches = m_wheelRemainder / kWheelNotch;
    m_wheelRemainder -= notches * kWheelNotch;
    if (notches != 0) {
        MoveByUser(m_position + int64_t{notches} * m_lineSize);
    }
    event->accept();
}

void Slider::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        // Up and Right both raise the value, matching a vertical slider with Max at the top.
        MoveByUser(int64_t{m_position} + m_lineSize);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        MoveByUser(int64_t{m_position} - m_lineSize);
        break;
    case Qt::Key_PageUp:
        MoveByUser(int64_t{m_position} + m_pageSize);
        break;
    case Qt::Key_PageDown:
        MoveByUser(int64_t{m_position} - m_pageSize);
        break;
    case Qt::Key_Home:
        MoveByUser(m_min);
        break;
    case Qt::Key_End:
        MoveByUser(m_max);
        break;
    default:
        // Keys not handled here go to the base class, which leaves them to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}
