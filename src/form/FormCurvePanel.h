#pragma once

#include <QRect>
#include <QString>

class LMyFFTDrawHpLp6dB;
class QWidget;

namespace formw {

// A curve panel as the main window defines all twelve: black, fixed ranges (grid points 966 to
// 3840, -18 to +18 dB) on the 96 kHz scale, 11-pixel fonts. tag is the PanelNumber.
LMyFFTDrawHpLp6dB* MakeCurvePanel(QWidget* parent, const QString& name, const QRect& place, int tag);

} // namespace formw
