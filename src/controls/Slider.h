#pragma once

#include "controls/Tagged.h"

#include <cstdint>
#include <functional>

#include <QWidget>

// A track bar with the position rules the editors depend on:
// - SetPosition(v) with v different from the current position clamps v to Min..Max, takes it and
//   runs the change handler, even when the clamped value equals the old position (a typed value
//   beyond the range still re-sends the limit); SetPosition(current) does nothing. This works the
//   same while the slider is disabled.
// - The user moves it by dragging the thumb, clicking the track (one page towards the click), the
//   wheel (one line per notch) and the keys (arrows one line, Page Up/Down one page, Home/End the
//   ends); each real change runs the handler once, a move that changes nothing runs it not.
// - Changing Min or Max clamps the position silently.
// Vertical sliders have Max at the top, like a fader.
class Slider : public QWidget, public Tagged {
    Q_OBJECT

public:
    using ChangeHandler = std::function<void(Slider& sender)>;

    explicit Slider(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    int GetPosition() const { return m_position; }
    int GetPageSize() const { return m_pageSize; }
    int GetLineSize() const { return m_lineSize; }
    Qt::Orientation GetOrientation() const { return m_orientation; }

    // Min above Max drags the other limit along, so the range is never empty.
    void SetMin(int min);
    void SetMax(int max);
    void SetRange(int min, int max);
    void SetPosition(int position);
    void SetPageSize(int pageSize);
    void SetLineSize(int lineSize);
    void SetOrientation(Qt::Orientation orientation);

    void SetOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A move by the user: clamped first, so only a real change runs the handler.
    void MoveByUser(int64_t position);
    void ClampSilently();
    // Geometry along the slider's axis, in pixels from the low end of the value range.
    int TrackLength() const;
    int PixelOfValue(int value) const;
    int ValueOfPixel(int pixel) const;
    int AxisPixel(QPointF point) const;
    QRect ThumbRect() const;

    Qt::Orientation m_orientation;
    int m_min = 0;
    int m_max = 10;
    int m_position = 0;
    int m_pageSize = 1;
    int m_lineSize = 1;
    bool m_dragging = false;
    int m_dragOffset = 0; // pointer position within the thumb when the drag began
    int m_wheelRemainder = 0;
    ChangeHandler m_onChange;
};
