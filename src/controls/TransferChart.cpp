/*
 * Holds a list of points for each channel and paints them over a fixed dB grid. Each channel's
 * points stay in the order they were added. Every public call first checks the channel index with
 * HasChannel and refuses unknown channels. Paint maps values to the plot area with toPixel and
 * draws the grid, labels and frame unclipped. It then clips to the plot area and draws each
 * channel as a polyline, or as a ring when it holds a single point.
 */
#include "controls/TransferChart.h"

#include "controls/ControlLook.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kMarginLeft = 36;
constexpr int kMarginBottom = 22;
constexpr int kMarginTop = 10;
constexpr int kMarginRight = 12;
// One grid line every 10 dB; labels every 20 dB from the axis minimum.
constexpr double kGridStep = 10.0;
constexpr double kLabelStep = 20.0;
// Far outside the axes a point only gives the line its direction; keep the painter's
// coordinates small enough for its integer conversions.
constexpr double kDrawLimit = 10000.0;

// Colours are handed out in turn; a fifth channel starts over with the first colour.
const QRgb kChannelColors[] = {0xff45c4ff, 0xffffb347, 0xff9be15d, 0xffff6b8b};
} // namespace

TransferChart::TransferChart(int channelCount, QWidget* parent) : QWidget(parent) {
    // A negative count gives a chart with no channels, on which every channel call fails.
    m_channels.resize(static_cast<size_t>(std::max(0, channelCount)));
    for (size_t i = 0; i < m_channels.size(); ++i) {
        m_channels[i].color = QColor(kChannelColors[i % std::size(kChannelColors)]);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

bool TransferChart::AddXY(int channel, double x, double y) {
    // NaN or an infinite value would break the painted path, so they are refused before anything
    // is stored.
    if (!HasChannel(channel) || !std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    m_channels[static_cast<size_t>(channel)].points.emplace_back(x, y);
    update();
    return true;
}

bool TransferChart::DeletePoints(int channel, int count) {
    if (!HasChannel(channel) || count < 0) {
        return false;
    }
    auto& points = m_channels[static_cast<size_t>(channel)].points;
    // A count equal to the size empties the channel; only a larger count fails.
    if (static_cast<size_t>(count) > points.size()) {
        return false;
    }
    // Removes from the front: the oldest points, in the order they were added.
    points.erase(points.begin(), points.begin() + count);
    update();
    return true;
}

int TransferChart::GetPointCount(int channel) const {
    return HasChannel(channel) ? static_cast<int>(m_channels[static_cast<size_t>(channel)].points.size()) : 0;
}

std::optional<QPointF> TransferChart::GetPoint(int channel, int index) const {
    if (!HasChannel(channel) || index < 0 || index >= GetPointCount(channel)) {
        return std::nullopt;
    }
    return m_channels[static_cast<size_t>(channel)].points[static_cast<size_t>(index)];
}

QColor TransferChart::GetChannelColor(int channel) const {
    // An invalid QColor marks an unknown channel.
    return HasChannel(channel) ? m_channels[static_cast<size_t>(channel)].color : QColor();
}

void TransferChart::SetChannelColor(int channel, const QColor& color) {
    if (HasChannel(channel)) {
        m_channels[static_cast<size_t>(channel)].color = color;
        update();
    }
}

QSize TransferChart::sizeHint() const {
    return QSize(280, 260);
}

QSize TransferChart::minimumSizeHint() const {
    return QSize(kMarginLeft + kMarginRight + 60, kMarginTop + kMarginBottom + 60);
}

QRectF TransferChart::PlotArea() const {
    // Kept at least one pixel each way, so a tiny widget still maps values to a non-empty area.
    return QRectF(kMarginLeft, kMarginTop, std::max(1, width() - kMarginLeft - kMarginRight),
                  std::max(1, height() - kMarginTop - kMarginBottom));
}

void TransferChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(look::kFace).darker(115));
    const QRectF area = PlotArea();
    painter.fillRect(area, QColor(look::kGroove));

    const double span = kAxisMax - kAxisMin;
    const auto toPixel = [&](double x, double y) {
        x = std::clamp(x, -kDrawLimit, kDrawLimit);
        y = std::clamp(y, -kDrawLimit, kDrawLimit);
        // Span 120, area left 36, width 240: x = -40 maps to 36 + 60 / 120 * 240 = 156. y is
        // measured up from the bottom, so higher levels sit higher.
        return QPointF(area.left() + (x - kAxisMin) / span * area.width(),
                       area.bottom() - (y - kAxisMin) / span * area.height());
    };

    // Grid: a line every 10 dB, labels every 20 dB, the 0 dB lines a little brighter.
    const QColor grid(look::kGrid);
    const QColor zero = grid.lighter(150);
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
    painter.setFont(small);
    // 120 / 10 gives 12 steps, which draw 13 lines from -100 to +20.
    const int steps = static_cast<int>(std::lround(span / kGridStep));
    for (int i = 0; i <= steps; ++i) {
        // Computed by multiplying rather than adding up steps, so the 0 dB line comes out exactly
        // 0.0 for the equality test below.
        const double db = kAxisMin + i * kGridStep;
        // The grid sits on the diagonal, so one mapping gives both the vertical line's x and the
        // horizontal line's y.
        const QPointF p = toPixel(db, db);
        painter.setPen(QPen(db == 0.0 ? zero : grid, 1));
        painter.drawLine(QPointF(p.x(), area.top()), QPointF(p.x(), area.bottom()));
        painter.drawLine(QPointF(area.left(), p.y()), QPointF(area.right(), p.y()));
        // Labels fall at -100, -80, and so on up to 0 and +20, every multiple of 20 above the axis
        // minimum.
        if (std::fmod(db - kAxisMin, kLabelStep) == 0.0) {
            const QString text = QString::number(static_cast<int>(db));
            painter.setPen(QColor(look::kTextMuted));
            // The level label sits right-aligned in the left margin, level with the horizontal
            // line; the second label is centred below the vertical line.
            painter.drawText(QRectF(0, p.y() - 8, kMarginLeft - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                             text);
            painter.drawText(QRectF(p.x() - 20, area.bottom() + 2, 40, kMarginBottom - 4), Qt::AlignCenter,
                             text);
        }
    }
    painter.setPen(QPen(QColor(look::kBorder), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);

    // Turned on only now, so the grid and frame above were drawn without antialiasing.
    painter.setRenderHint(QPainter::Antialiasing);
    // Clipping from here on cuts the curves at the plot border, after the frame and labels have
    // been drawn outside it.
    painter.setClipRect(area);
    for (const Channel& channel : m_channels) {
        if (channel.points.empty()) {
            continue;
        }
        // A disabled chart darkens its curves rather than hiding them.
        const QColor color = isEnabled() ? channel.color : channel.color.darker(170);
        if (channel.points.size() == 1) {
            // A lone point (the threshold marker) is a small ring, not an invisible line.
            painter.setPen(QPen(color, 3));
            painter.drawEllipse(toPixel(channel.points.front().x(), channel.points.front().y()), 5.0, 5.0);
            continue;
        }
        // Points are joined in the order they were added, not sorted by x.
        QPainterPath path(toPixel(channel.points.front().x(), channel.points.front().y()));
        for (size_t i = 1; i < channel.points.size(); ++i) {
            path.lineTo(toPixel(channel.points[i].x(), channel.points[i].y()));
        }
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
}
