/*
 * Builds one curve panel with fixed axis ranges and fixed fonts. A small helper pairs one font
 * face with a colour, so the plot title, axis titles and mouse readout are green and the axis
 * labels are grey.
 */
#include "form/FormCurvePanel.h"

#include "controls/FontFace.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"

#include <QString>

namespace formw {

namespace {

// The system's active-border colour the axis labels are written in.
const QColor kActiveBorder(180, 180, 180);

// Every panel font uses whatever face ClosestFace picks for Tahoma at size 11; only the colour
// differs.
PanelFont PanelTextFont(const QColor& color) {
    return {ClosestFace(QStringLiteral("Tahoma"), 11), color};
}

} // namespace

LMyFFTDrawHpLp6dB* MakeCurvePanel(QWidget* parent, const QString& name, const QRect& place, int tag) {
    auto* panel = new LMyFFTDrawHpLp6dB(parent);
    panel->setObjectName(name);
    panel->SetTag(tag);
    panel->setGeometry(place);
    panel->SetColor(colors::clBlack);
    // Autoscale is off on both axes so the fixed X and Y limits set next stay in force.
    panel->SetXAutoScale(false);
    panel->SetYAutoScale(false);
    panel->SetXMax(3840.0);
    panel->SetXMin(966.0);
    panel->SetYMax(18.0);
    panel->SetYMin(-18.0);
    panel->SetPlotTitleFont(PanelTextFont(Qt::green));
    panel->SetAxisTitleFont(PanelTextFont(Qt::green));
    panel->SetAxisLabelFont(PanelTextFont(kActiveBorder));
    panel->SetMouseCoordFont(PanelTextFont(Qt::green));
    panel->SetSampleRate(TSampleRate::n96000);
    return panel;
}

} // namespace formw
