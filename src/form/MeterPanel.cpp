/*
 * Builds one black meter panel from a MeterPanelSpec: a framed panel, a head label across its top,
 * an optional lamp above the meter, and a column of scale labels to the right of the meter.
 * Everything is placed in the panel's own coordinates.
 */
#include "form/MeterPanel.h"

#include "controls/Controls.h"
#include "form/FormGeometry.h"
#include "form/FormLook.h"
#include "form/FormMeters.h"
#include "form/FormWidgets.h"

namespace {
constexpr int kMeterLeft = 7;
constexpr int kMeterWidth = 14;
constexpr int kScaleLeft = 24;
constexpr int kScaleHeight = 14;
} // namespace

Panel* BuildMeterPanel(QWidget& parent, const MeterPanelSpec& spec) {
    Panel* panel = formw::MakePanel(&parent, spec.panel, spec.place, Qt::black);
    panel->setFrameShape(QFrame::Box);
    QPalette palette = panel->palette();
    // The panel's WindowText colour is the one its box frame is drawn in.
    palette.setColor(QPalette::WindowText, QColor(0xff2c3036));
    panel->setPalette(palette);
    formw::MakeTitle(panel, spec.head, spec.headText, QRect(1, 3, spec.place.width() - 2, 16),
                     QColor(formlook::kCaption), 11);
    if (!spec.lamp.isEmpty()) {
        CreateFormMeter(panel, spec.lamp, QRect(kMeterLeft, spec.lampTop, kMeterWidth, formgeo::kLampHeight));
    }
    CreateFormMeter(panel, spec.meter, QRect(kMeterLeft, spec.meterTop, kMeterWidth, spec.meterHeight));
    // The three scale arrays are read in step. A panel 60 wide gets labels 60 - 24 - 2 = 34 wide.
    for (std::size_t k = 0; k < spec.scaleNames.size(); ++k) {
        formw::MakeSmallLabel(
            panel, spec.scaleNames[k], spec.scaleCaptions[k],
            QRect(kScaleLeft, spec.scaleTops[k], spec.place.width() - kScaleLeft - 2, kScaleHeight),
            Qt::AlignLeft | Qt::AlignVCenter);
    }
    return panel;
}
