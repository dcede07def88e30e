/*
 * Makes a level meter for a main-window control, taking its kind from the control's name; any name
 * FindMeterKind does not know gets an output-level meter.
 */
#include "form/FormMeters.h"

#include "model/LevelMeters.h"
#include "plot/widgets/LProgressBar.h"
#include "plot/widgets/LevelMeterStyle.h"

#include <string>

#include <QWidget>

QWidget* CreateFormMeter(QWidget* parent, const QString& name, const QRect& geometry) {
    const std::string latin = name.toStdString();
    const MeterKind kind = FindMeterKind(latin).value_or(MeterKind::OutputLevel);
    QWidget* meter = CreateLevelMeter(parent, {latin, kind});
    meter->setGeometry(geometry);
    return meter;
}
