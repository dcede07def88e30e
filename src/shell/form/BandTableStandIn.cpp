/*
 * Paints the outline of a band table that holds no values. Each of GetChannelNumber rows gets a
 * centred row number in a colour from a repeating table, followed by five empty rounded cells at
 * fixed x positions. SetChannelNumber clamps negatives to zero and schedules a repaint. paintEvent
 * divides the height left after the top and bottom margins evenly among the rows.
 */
#include "shell/form/BandTableStandIn.h"

#include "shell/form/FormLook.h"

#include <algorithm>
#include <array>

#include <QPainter>

namespace {

// Row-number colours of the bands (0xBBGGRR), as the band table shows them.
constexpr std::array<std::uint32_t, 14> kBandColors = {0x0000FF, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x00FF00,
                                                       0xFF0000, 0xF0CAA6, 0x800080, 0x808000, 0x000080,
                                                       0xF0FBFF, 0x008080, 0x808080, 0x800000};
// Margin above the first row and below the last one; the rows share the rest of the height.
constexpr int kTopBottomSpace = 15;

struct Column {
    int left;
    int width;
};
// Frequency, Q, gain, type and bypass cells, under the words of the column title above the table.
constexpr std::array<Column, 5> kCells = {{{44, 100}, {154, 68}, {246, 96}, {350, 88}, {462, 72}}};

} // namespace

BandTableStandIn::BandTableStandIn(QWidget* parent) : QWidget(parent) {}

void BandTableStandIn::SetChannelNumber(int rows) {
    m_channelNumber = std::max(0, rows);
    update();
}

void BandTableStandIn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_channelNumber == 0) {
        return;
    }
    // The zero-row return above keeps this from dividing by zero. Example: height 420 with 8 rows
    // gives (420 - 30) / 8 = 48.75 per row, a 22-pixel cell and a first cell top of 15 + (48.75 -
    // 22) / 2 = 28.375.
    const double rowHeight = static_cast<double>(height() - 2 * kTopBottomSpace) / m_channelNumber;
    // Cells are capped at 22 pixels and keep a 5-pixel gap between rows, so rows shorter than 27
    // pixels shrink their cells with them.
    const double cellHeight = std::min(rowHeight - 5.0, 22.0);
    painter.setFont(formlook::TitleFont(12));
    for (int row = 0; row < m_channelNumber; ++row) {
        const double top = kTopBottomSpace + row * rowHeight + (rowHeight - cellHeight) / 2.0;
        painter.setPen(formlook::ReadableColor(
            formlook::FromTColor(kBandColors[static_cast<std::size_t>(row) % kBandColors.size()])));
        painter.drawText(QRectF(6, top, 24, cellHeight), Qt::AlignCenter, QString::number(row + 1));
        for (std::size_t c = 0; c < kCells.size(); ++c) {
            const QRectF cell(kCells[c].left + 0.5, top + 0.5, kCells[c].width - 1.0, cellHeight - 1.0);
            // The last cell is the bypass button and gets a lighter fill than the four value
            // cells.
            const bool button = c == kCells.size() - 1;
            painter.setPen(QColor(0xff3b4249));
            painter.setBrush(QColor(button ? 0xff33373c : 0xff0f1113));
            painter.drawRoundedRect(cell, 3, 3);
        }
    }
}
