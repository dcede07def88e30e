#pragma once

#include "controls/Tagged.h"

#include <cstdint>
#include <functional>

#include <QTimer>
#include <QWidget>

// A pair of arrow buttons holding a position, with the "changing" rule the editors depend on:
// - SetPosition(v) with v different from the current position runs the changing handler with v
//   (direction None) before anything changes; unless the handler clears allowChange, the position
//   then becomes v clamped to Min..Max. SetPosition(current) does nothing.
// - A click on an arrow runs the changing handler with position +/- Increment (direction Up or
//   Down), also at a limit: the value handed over may lie outside Min..Max, and handlers that only
//   store in-range values simply ignore it; then, if allowed, the position becomes that value
//   clamped. Holding an arrow repeats the click.
// - allowChange lets a handler veto the change: the position then stays as it was.
// The arrows take no keyboard focus, so clicking them never makes a neighbouring value box lose it.
class UpDown : public QWidget, public Tagged {
    Q_OBJECT

public:
    enum class Direction { None, Up, Down };
    using ChangingHandler =
        std::function<void(UpDown& sender, bool& allowChange, int newValue, Direction direction)>;

    explicit UpDown(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    int GetPosition() const { return m_position; }
    int GetIncrement() const { return m_increment; }
    Qt::Orientation GetOrientation() const { return m_orientation; }

    // Min above Max drags the other limit along; the position is clamped silently.
    void SetMin(int min);
    void SetMax(int max);
    void SetRange(int min, int max);
    void SetIncrement(int increment);
    void SetPosition(int position);

    void SetOnChanging(ChangingHandler handler) { m_onChanging = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Runs the changing handler, then takes the clamped value unless it was vetoed.
    void Change(int64_t newValue, Direction direction);
    void Step(Direction direction);
    void Repeat();
    Direction ArrowAt(QPointF point) const;
    QRect ArrowRect(Direction direction) const;

    Qt::Orientation m_orientation;
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_increment = 1;
    Direction m_pressed = Direction::None;
    QPointF m_pointer; // where the held button's pointer is, for the repeat
    QTimer m_repeat;
    ChangingHandler m_onChanging;
};
