#pragma once

#include "controls/Tagged.h"

#include <optional>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QWidget>

// An XY chart for the dynamics transfer curves (input level against output level): a fixed grid
// from -100 to +20 dB on both axes and a few channels, each a polyline through its points in the
// order they were added. Points outside the axes are clipped by the plot area.
// Every change schedules a repaint; the calls themselves never paint.
class TransferChart : public QWidget, public Tagged {
    Q_OBJECT

public:
    static constexpr double kAxisMin = -100.0;
    static constexpr double kAxisMax = 20.0;

    explicit TransferChart(int channelCount = 2, QWidget* parent = nullptr);

    int GetChannelCount() const { return static_cast<int>(m_channels.size()); }

    // Appends (x, y) to the channel. False, and nothing added, for an unknown channel or a value
    // that is not a finite number.
    bool AddXY(int channel, double x, double y);
    // Removes the channel's first `count` points, all of them when count equals the point count.
    // False, and nothing removed, for an unknown channel, a negative count or one above the count.
    bool DeletePoints(int channel, int count);
    // 0 for an unknown channel.
    int GetPointCount(int channel) const;
    std::optional<QPointF> GetPoint(int channel, int index) const;

    QColor GetChannelColor(int channel) const;
    void SetChannelColor(int channel, const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Channel {
        std::vector<QPointF> points;
        QColor color;
    };

    bool HasChannel(int channel) const { return channel >= 0 && channel < GetChannelCount(); }
    QRectF PlotArea() const;

    std::vector<Channel> m_channels;
};
