/*
 * Paints a black plot area inside fixed margins, with a logarithmic frequency grid, a symmetric
 * level grid of plus and minus 18 dB, and labels in the left and bottom margins. A frequency is
 * placed by its position on a 4096-point logarithmic grid that ends at 48 kHz. Only grid points
 * 966 to 3840 span the plot width, which is roughly 12.7 Hz to 24.4 kHz. The widget fills its
 * whole rect itself, which is why it is marked opaque.
 */
#include "shell/form/CurvePanelStandIn.h"

#include "shell/form/FormLook.h"

#include <array>
#include <cmath>

#include <QPainter>

namespace {

// The panels show grid points 966 to 3840 of the 4096-point grid f = 48000^(i/4096).
constexpr double kGridMin = 966.0;
constexpr double kGridMax = 3840.0;
constexpr double kGridPoints = 4096.0;
constexpr double kTopFrequency = 48000.0;
constexpr double kDbRange = 18.0;
constexpr int kHorizontalLines = 12; // 3 dB apart
constexpr int kLeftMargin = 34;
constexpr int kBottomMargin = 15;
constexpr int kTopMargin = 6;
constexpr int kRightMargin = 8;

const QColor kAxis(0, 140, 0);
const QColor kGrid(0, 72, 0);
const QColor kLabel(180, 184, 190);

// Example: 1 kHz gives 4096 * 3 / log10(48000), which is about 4096 * 3 / 4.681, or roughly 2625.
double GridPointOf(double hz) {
    return kGridPoints * std::log10(hz) / std::log10(kTopFrequency);
}

// Values from 1000 up are shown in kilohertz: 2000 becomes "2k", while 500 stays "500".
QString FrequencyLabel(double hz) {
    return hz >= 1000.0 ? QString::number(hz / 1000.0) + QStringLiteral("k") : QString::number(hz);
}

} // namespace

CurvePanelStandIn::CurvePanelStandIn(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CurvePanelStandIn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(formlook::kPanelBlack));
    const QRectF plot(kLeftMargin, kTopMargin, width() - kLeftMargin - kRightMargin,
                      height() - kTopMargin - kBottomMargin);
    // A plot narrower or shorter than 10 pixels gets only the black fill.
    if (plot.width() < 10 || plot.height() < 10) {
        return;
    }
    const auto xOf = [&](double hz) {
        return plot.left() + (GridPointOf(hz) - kGridMin) / (kGridMax - kGridMin) * plot.width();
    };
    // +18 dB maps to the top edge, -18 dB to the bottom and 0 dB to the middle.
    const auto yOf = [&](double db) { return plot.top() + (kDbRange - db) / (2 * kDbRange) * plot.height(); };

    painter.setFont(formlook::CaptionFont(10));
    // Frequency grid: a line per 1-2-...-9 step, brighter at the decades, labels on the usual steps.
    for (double decade = 10.0; decade <= 10000.0; decade *= 10.0) {
        for (int step = 1; step <= 9; ++step) {
            const double hz = decade * step;
            const double x = xOf(hz);
            if (x < plot.left() || x > plot.right()) {
                continue;
            }
            painter.setPen(step == 1 ? kAxis : kGrid);
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            if (step == 1 || step == 2 || step == 5) {
                painter.setPen(kLabel);
                painter.drawText(QRectF(x - 20, plot.bottom() + 1, 40, kBottomMargin - 1), Qt::AlignCenter,
                                 FrequencyLabel(hz));
            }
        }
    }
    // Level grid, every 3 dB, labelled every 6 dB.
    for (int k = 0; k <= kHorizontalLines; ++k) {
        // Goes from +18 down to -18 in 3 dB steps. At k = 6 the result is exactly 0, so the
        // equality test gives that line the axis colour.
        const double db = kDbRange - k * (2 * kDbRange / kHorizontalLines);
        const double y = yOf(db);
        painter.setPen(db == 0.0 ? kAxis : kGrid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        // Even k labels the lines at 18, 12, 6, 0, -6, -12 and -18.
        if (k % 2 == 0) {
            painter.setPen(kLabel);
            painter.drawText(QRectF(0, y - 7, kLeftMargin - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(static_cast<int>(db)));
        }
    }
    painter.setPen(kAxis);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
}
