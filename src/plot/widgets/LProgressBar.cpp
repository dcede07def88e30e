#include "plot/widgets/LProgressBar.h"

#include "plot/widgets/PanelColor.h"

#include <cmath>

#include <QColor>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>

namespace {

constexpr int kDefaultWidth = 14;
constexpr int kDefaultHeight = 132;
constexpr TColor kBevelShadow = 0x808080;
constexpr TColor kBevelLight = 0xFFFFFF;

// A lowered bevel: shadow on the top and left edges, light on the bottom and right.
void DrawLoweredBevel(QPainter& p, const QRect& r) {
    p.setPen(ToQColor(kBevelShadow));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(ToQColor(kBevelLight));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

LProgressBar::LProgressBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kDefaultWidth, kDefaultHeight);
    m_segments.assign(static_cast<std::size_t>(m_zoneCount[Zone1] + m_zoneCount[Zone2] + m_zoneCount[Zone3]),
                      0);
    for (int i = 0; i < SegmentCount(); ++i) {
        m_segments[i] = m_unlit[ZoneOf(i)];
    }
    Redraw();
}

QSize LProgressBar::sizeHint() const {
    return {kDefaultWidth, kDefaultHeight};
}

void LProgressBar::SetPosition(int value) {
    if (value == m_position) {
        return;
    }
    m_position = value > m_max ? m_max : (value < m_min ? m_min : value);

    const int n = SegmentCount();
    int lit = 0;
    // A meter without a positive Max has no scale to light; it stays dark.
    if (n > 0 && m_max > 0) {
        const float step = static_cast<float>(m_max) / static_cast<float>(n);
        const float steps = static_cast<float>(m_position) / step;
        if (steps >= static_cast<float>(n)) {
            lit = n;
        } else if (steps > 0.0F) {
            lit = static_cast<int>(steps);
        }
        // A value at or above Max lights every segment whatever the rounding of the step.
        if (value >= m_max && lit < n) {
            ++lit;
        }
    }

    bool changed = false;
    for (int i = 0; i < n; ++i) {
        TColor& c = m_segments[i];
        const TColor old = c;
        if (i >= n - lit) {
            if (c == m_unlit[Zone1]) {
                c = m_lit[Zone1];
            } else if (c == m_unlit[Zone2]) {
                c = m_lit[Zone2];
            } else if (c == m_unlit[Zone3]) {
                c = m_lit[Zone3];
            }
        } else {
            if (c == m_lit[Zone1]) {
                c = m_unlit[Zone1];
            } else if (c == m_lit[Zone2]) {
                c = m_unlit[Zone2];
            } else if (c == m_lit[Zone3]) {
                c = m_unlit[Zone3];
            }
        }
        changed = changed || c != old;
    }
    if (changed) {
        Redraw();
    }
}

void LProgressBar::SetFirstNum(int count) {
    SetZoneCount(Zone1, count);
}

void LProgressBar::SetSecondNum(int count) {
    SetZoneCount(Zone2, count);
}

void LProgressBar::SetThirdNum(int count) {
    SetZoneCount(Zone3, count);
}

void LProgressBar::SetFirstColor(TColor color) {
    SetUnlitColor(Zone1, color);
}

void LProgressBar::SetSecondColor(TColor color) {
    SetUnlitColor(Zone2, color);
}

void LProgressBar::SetThirdColor(TColor color) {
    SetUnlitColor(Zone3, color);
}

void LProgressBar::SetLFirstColor(TColor color) {
    SetLitColor(Zone1, color);
}

void LProgressBar::SetLSecondColor(TColor color) {
    SetLitColor(Zone2, color);
}

void LProgressBar::SetLThirdColor(TColor color) {
    SetLitColor(Zone3, color);
}

TColor LProgressBar::GetSegmentColor(int k) const {
    if (k < 1 || k > SegmentCount()) {
        return 0;
    }
    return m_segments[k - 1];
}

void LProgressBar::SetSegmentColor(int k, TColor color) {
    if (k < 1 || k > SegmentCount() || m_segments[k - 1] == color) {
        return;
    }
    m_segments[k - 1] = color;
    Redraw();
}

QRect LProgressBar::SegmentRect(int k) const {
    const int n = SegmentCount();
    if (k < 1 || k > n) {
        return {};
    }
    const int h = height();
    const int top = static_cast<int>(std::trunc(static_cast<double>(h) / n * (k - 1))) - 1;
    return {0, top, width(), h / n + 2};
}

void LProgressBar::paintEvent(QPaintEvent* event) {
    // The page follows the size (and pixel ratio) the layout gave the meter since it was drawn.
    if (m_page.size() != size() * devicePixelRatioF()) {
        DrawPage();
    }
    // Drawn whole at its logical size: the page holds device pixels, so a source rectangle in the
    // widget's coordinates would pick the wrong part of it at any scale but 1.
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawPixmap(QPoint(0, 0), m_page);
}

void LProgressBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Redraw();
}

void LProgressBar::SetZoneCount(Zone zone, int count) {
    count = count < 0 ? 0 : count;
    if (count == m_zoneCount[zone]) {
        return;
    }
    m_zoneCount[zone] = count;
    // Every segment starts unlit; only the next SetPosition of another value lights them again.
    m_segments.assign(static_cast<std::size_t>(m_zoneCount[Zone1] + m_zoneCount[Zone2] + m_zoneCount[Zone3]),
                      0);
    for (int i = 0; i < SegmentCount(); ++i) {
        m_segments[i] = m_unlit[ZoneOf(i)];
    }
    Redraw();
}

void LProgressBar::SetUnlitColor(Zone zone, TColor color) {
    if (color == m_unlit[zone]) {
        return;
    }
    m_unlit[zone] = color;
    for (int i = 0; i < SegmentCount(); ++i) {
        if (ZoneOf(i) == zone) {
            m_segments[i] = color;
        }
    }
    Redraw();
}

void LProgressBar::SetLitColor(Zone zone, TColor color) {
    if (color == m_lit[zone]) {
        return;
    }
    for (int i = 0; i < SegmentCount(); ++i) {
        if (ZoneOf(i) == zone && m_segments[i] == m_lit[zone]) {
            m_segments[i] = color;
        }
    }
    m_lit[zone] = color;
    Redraw();
}

LProgressBar::Zone LProgressBar::ZoneOf(int index) const {
    if (index < m_zoneCount[Zone1]) {
        return Zone1;
    }
    if (index < m_zoneCount[Zone1] + m_zoneCount[Zone2]) {
        return Zone2;
    }
    return Zone3;
}

void LProgressBar::Redraw() {
    DrawPage();
    update();
}

void LProgressBar::DrawPage() {
    if (width() <= 0 || height() <= 0) {
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (m_page.size() != pixels) {
        m_page = QPixmap(pixels);
        m_page.setDevicePixelRatio(ratio);
    }
    m_page.fill(Qt::black);
    {
        QPainter p(&m_page);
        const QRect whole = rect();
        DrawLoweredBevel(p, whole);
        DrawLoweredBevel(p, whole.adjusted(1, 1, -1, -1));
        // Each segment is a filled rectangle with a one-pixel black outline; neighbours overlap so
        // that their outlines form the dividing lines.
        p.setPen(QPen(Qt::black, 0));
        for (int k = 1; k <= SegmentCount(); ++k) {
            p.setBrush(ToQColor(m_segments[k - 1]));
            p.drawRect(SegmentRect(k).adjusted(0, 0, -1, -1));
        }
    }
    ++m_drawCount;
}
