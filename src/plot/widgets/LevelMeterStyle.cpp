/*
 * Sets up level meters by kind. The zone segment counts come first; a lamp gets a single
 * second-zone segment with its own colours and tag. Then come the bounds from MeterMaximum and a
 * fixed width. CreateLevelMeter makes, names and configures one meter.
 */
#include "plot/widgets/LevelMeterStyle.h"

#include "plot/widgets/LProgressBar.h"

#include <QString>

namespace {

constexpr int kMeterWidth = 14;
constexpr int kLampTag = 3;
constexpr TColor kLampUnlit = 0x004E9B;
constexpr TColor kLampLit = 0x46A3FF;

} // namespace

void ConfigureLevelMeter(LProgressBar& meter, MeterKind kind) {
    switch (kind) {
    case MeterKind::InputLevel:
        meter.SetFirstNum(1);
        meter.SetSecondNum(2);
        meter.SetThirdNum(6);
        break;
    case MeterKind::OutputLevel:
        meter.SetFirstNum(1);
        meter.SetSecondNum(3);
        meter.SetThirdNum(4);
        break;
    // Colours set before the counts still reach the lone segment, because each count change
    // rebuilds the column from the unlit colours and leaves it dark until a SetPosition of another
    // value.
    case MeterKind::Lamp:
        meter.SetSecondColor(kLampUnlit);
        meter.SetFirstNum(0);
        meter.SetSecondNum(1);
        meter.SetThirdNum(0);
        meter.SetLSecondColor(kLampLit);
        meter.SetTag(kLampTag);
        break;
    }
    // Both bounds are only stored, so they take effect at the meter's next SetPosition.
    meter.SetMin(0);
    meter.SetMax(MeterMaximum(kind));
    meter.resize(kMeterWidth, meter.height());
}

LProgressBar* CreateLevelMeter(QWidget* parent, const MeterEntry& entry) {
    auto* meter = new LProgressBar(parent);
    meter->setObjectName(QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
    ConfigureLevelMeter(*meter, entry.kind);
    return meter;
}
