#pragma once

#include "editors/Editor.h"
#include "model/Channels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>
#include <QLine>

class BitmapButton;
class Label;
class QPainter;
class UpDown;

// One routing line of the signal-flow page: from an input's row to an output's row.
struct RoutingLine {
    int input = 0;  // 0 InA, 1 InB
    int output = 0; // 0 Out1 ... 5 Out6
    QLine line;
    QColor color;
};

// How far each signal-flow row's centre has moved, relative to the line box, since the form was
// built at its design size (0 there).
struct RowShifts {
    std::array<int, kInputCount> inputs{};
    std::array<int, kOutputCount> outputs{};
};

// The lines for the outputs' routing masks (bit 0 InA, bit 1 InB), InA's first, on a paint box
// `width` pixels wide, their ends moved with the rows they join.
std::vector<RoutingLine> RoutingLines(const std::array<uint16_t, kOutputCount>& masks,
                                      const RowShifts& shifts, int width);

// The routing page: the routing buttons and mix levels of each output, the lines between the
// signal-flow rows, and the rows' blocks, which lead to the pages that edit them. Routing and mix
// levels belong to one output and are never shared through link groups.
class RoutingEditor : public Editor {
public:
    using Editor::Editor;

    void Attach() override;
    // Routing buttons and mix up-downs from the model (the up-downs write their boxes), then the
    // lines are drawn again.
    void ShowImage() override;

    // Handlers: a routing button of output ch (its Tag is the input), a mix up-down of output ch
    // about to change to newValue (its Tag is the input).
    void RoutingClick(BitmapButton& sender, int ch);
    void MixChanging(UpDown& sender, int ch, int newValue);
    // Draws the lines of the model's routing masks on pbMatrix.
    void PaintRouting(QPainter& painter, int width) const;
    // The lines PaintRouting draws, for the rows where they are now.
    std::vector<RoutingLine> CurrentLines(int width) const;

private:
    // Each row's centre in the line box's coordinates; nullopt when a row or the box is missing.
    std::optional<RowShifts> RowCentres() const;
    // Shows the page of `pageButton` as its click does, and keeps the page buttons' states.
    void GoToPage(const QString& pageButton);
    void RepaintLines();

    // The rows' centres as the form was built: the window's layout moves the rows and the line box
    // by rules of their own, and the lines keep to the rows.
    std::optional<RowShifts> m_builtCentres;
};
