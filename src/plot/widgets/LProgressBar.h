#pragma once

#include "controls/Tagged.h"
#include "plot/Colors.h"

#include <vector>

#include <QPixmap>
#include <QRect>
#include <QWidget>

class QPaintEvent;
class QResizeEvent;

// Segmented level meter: a vertical column of segments in three colour zones (zone 1 at the top),
// lit from the bottom up. A segment's only state is its fill colour, and whether it is lit is read
// from that colour, so a segment painted from outside in a colour of no zone is left alone.
//
// The meter draws its segments into an off-screen page and shows the page; a position that does
// not change a segment's colour draws nothing, so steady levels cost no repainting.
class LProgressBar : public QWidget, public Tagged {
    Q_OBJECT

public:
    explicit LProgressBar(QWidget* parent = nullptr);

    // Shows a value: clamps it to Min..Max and lights the matching number of bottom segments. A
    // value equal to the stored position does nothing.
    void SetPosition(int value);
    int GetPosition() const { return m_position; }

    // The bounds are only stored; the next SetPosition uses them.
    void SetMax(int value) { m_max = value; }
    int GetMax() const { return m_max; }
    void SetMin(int value) { m_min = value; }
    int GetMin() const { return m_min; }

    // Segment counts of the zones. A change rebuilds the column with every segment unlit; the stored
    // position shows again with the next SetPosition of another value. A negative count counts as 0.
    void SetFirstNum(int count);
    void SetSecondNum(int count);
    void SetThirdNum(int count);
    int GetFirstNum() const { return m_zoneCount[0]; }
    int GetSecondNum() const { return m_zoneCount[1]; }
    int GetThirdNum() const { return m_zoneCount[2]; }

    // Unlit colours: every segment of the zone takes the new colour, lit or not.
    void SetFirstColor(TColor color);
    void SetSecondColor(TColor color);
    void SetThirdColor(TColor color);
    TColor GetFirstColor() const { return m_unlit[0]; }
    TColor GetSecondColor() const { return m_unlit[1]; }
    TColor GetThirdColor() const { return m_unlit[2]; }

    // Lit colours: the zone's segments that show the old lit colour take the new one.
    void SetLFirstColor(TColor color);
    void SetLSecondColor(TColor color);
    void SetLThirdColor(TColor color);
    TColor GetLFirstColor() const { return m_lit[0]; }
    TColor GetLSecondColor() const { return m_lit[1]; }
    TColor GetLThirdColor() const { return m_lit[2]; }

    // Segments are numbered 1 (top) to SegmentCount() (bottom).
    int SegmentCount() const { return static_cast<int>(m_segments.size()); }
    // The fill colour of segment k; 0 for a segment that does not exist.
    TColor GetSegmentColor(int k) const;
    // Paints segment k from outside (nothing when it does not exist).
    void SetSegmentColor(int k, TColor color);
    // Where segment k lies on the meter: left 0, full width, H div N + 2 high, its top at
    // trunc(H / N * k) - 1 with k counted from 0, so neighbours overlap and their outlines divide.
    QRect SegmentRect(int k) const;

    // The off-screen page as last drawn, and how often it was drawn.
    const QPixmap& GetPage() const { return m_page; }
    int GetDrawCount() const { return m_drawCount; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Zone { Zone1, Zone2, Zone3, ZoneCount };

    void SetZoneCount(Zone zone, int count);
    void SetUnlitColor(Zone zone, TColor color);
    void SetLitColor(Zone zone, TColor color);
    Zone ZoneOf(int index) const;
    // Draws the page after a change of colours or size and shows it.
    void Redraw();
    void DrawPage();

    int m_zoneCount[ZoneCount] = {1, 1, 3};
    TColor m_unlit[ZoneCount] = {colors::clMaroon, colors::clOlive, 0x008000 /* clGreen */};
    TColor m_lit[ZoneCount] = {colors::clRed, colors::clYellow, colors::clLime};
    int m_position = 0;
    int m_max = 100;
    int m_min = 0;
    // Fill colours, top segment first.
    std::vector<TColor> m_segments;
    QPixmap m_page;
    int m_drawCount = 0;
};
