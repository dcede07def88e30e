#pragma once

#include <array>

// A page's rectangle on the panel: left, top, right, bottom (right and bottom excluded).
struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PageRect&) const = default;
};

// The panel's off-screen pages.
enum PanelPage : int {
    PlotPage,
    XLabelPage,
    YLabelPage,
    PlotTitlePage,
    XTitlePage,
    YTitlePage,
    MarginPage,
    CoordPage,
    PanelPageCount
};

using PageRects = std::array<PageRect, PanelPageCount>;

// What a panel shows around its plot area.
struct PanelParts {
    bool showXLabel = true;
    bool showXTitle = false;
    bool showYLabel = true;
    bool showYTitle = false;
    bool showPlotTitle = false;
    bool showCoordinates = true;
    bool operator==(const PanelParts&) const = default;
};

// Text sizes the layout needs, measured in the fonts of the pages. Only the parts shown are asked.
class PanelTextMetrics {
public:
    virtual ~PanelTextMetrics() = default;
    // Height of XMin written as an X label number.
    virtual int XLabelHeight() const = 0;
    virtual int XTitleHeight() const = 0;
    // The widest of the sample numbers a Y label can show.
    virtual int YLabelWidth() const = 0;
    virtual int YTitleHeight() const = 0;
    virtual int PlotTitleHeight() const = 0;
    // Width and height of the widest coordinate text.
    virtual int CoordTextWidth() const = 0;
    virtual int CoordTextHeight() const = 0;
};

// Places the pages on a panel of width x height. Parts that do not fit are switched off in `parts`
// (the title and the X labels and title when the panel is too low, the Y labels and title when it
// is too narrow) and the layout is repeated. When top meets bottom or left meets the width, the
// pages keep the rectangles they have. The coordinate box is placed whenever it is shown.
void LayOutPanel(int width, int height, PanelParts& parts, const PanelTextMetrics& metrics, PageRects& rects);
