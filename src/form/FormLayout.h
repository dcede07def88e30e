#pragma once

#include <optional>
#include <vector>

#include <QSize>
#include <QString>

class QScrollArea;
class QWidget;

// The proportional layout of the main window. The form is designed for an outer window size of
// 1118 x 720; a larger window stretches the pages (dx = Width - 1118 and dy = Height - 720 added to
// the sizes and places below), a smaller one scrolls, and a dimension below its base keeps the
// layout it had at its last size at or above the base.

enum class LayoutProperty { Left, Top, Width, Height };

struct LayoutEntry {
    QString name; // control name
    LayoutProperty property;
    int value;

    bool operator==(const LayoutEntry&) const = default;
};

struct FormLayout {
    bool autoScroll = false;
    // dy, when the height was at least 1118 x 720's height (the main window keeps it as ExtraHeight,
    // which the routing lines read); nothing otherwise.
    std::optional<int> extraHeight;
    // Size of the form root in each dimension that is laid out.
    std::optional<int> formWidth;
    std::optional<int> formHeight;
    // Heights and tops (when the height is laid out), then lefts and widths (when the width is), in
    // the order they are made.
    std::vector<LayoutEntry> entries;
};

// The layout for a window of outer size `windowSize`: a pure function of the size.
FormLayout ComputeFormLayout(QSize windowSize);

// The value the layout gives control `name`'s property, if it gives one.
std::optional<int> FindLayoutValue(const FormLayout& layout, const QString& name, LayoutProperty property);

struct LayoutOutcome {
    bool completed = false;
    QString missing; // the first control not found, which ended the run
};

// Applies a layout to a built form: the form root's size, every entry in order, then the delay
// markers (each channel's marker follows its slider along its line, its time label beside it) and
// a repaint of the page area. A control that is not found ends the run there; what was done before
// stands.
LayoutOutcome ApplyFormLayout(QWidget& formRoot, const FormLayout& layout);

struct FormResize {
    FormLayout layout;
    LayoutOutcome outcome;
};

// What the main window calls from its resize handler, with its outer size (the window's size when
// the platform reports no frame), when its central widget is a QScrollArea holding the form root
// (widgetResizable off): the scroll bars appear as needed while the window is below 1118 x 720 in
// either dimension and are off otherwise, and the form is laid out for the size. The main window
// keeps layout.extraHeight as ExtraHeight when it is set, and redraws the delay lines
// (UpdateDelayLine for channels 0 to 7) when the run completed and its link dialog exists.
FormResize ResizeMainForm(QScrollArea& scroller, QSize windowSize);
