#pragma once

#include "controls/Tagged.h"

#include <QWidget>

// PLACEHOLDER for the curve panel (LMyFFTDrawHpLp6dB) until the response-plot widgets exist: a
// black panel with the frequency grid (about 13 Hz to 24 kHz, logarithmic) and the +/-18 dB
// magnitude grid, so that the pages have their real proportions. It holds no curves and takes no
// mouse input; the curve panel of the plot widgets replaces it under the same name and Tag
// (the PanelNumber).
class CurvePanelStandIn : public QWidget, public Tagged {
    Q_OBJECT

public:
    explicit CurvePanelStandIn(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
