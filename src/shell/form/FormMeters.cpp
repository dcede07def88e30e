/*
 * Creates one meter widget of the main window at the given geometry. Whether
 * NARVO_FORM_HAS_LEVEL_METERS is defined at build time decides which widget it is.
 */
#include "shell/form/FormMeters.h"

#include "model/LevelMeters.h"

#include <string>

#include <QWidget>

#ifdef NARVO_FORM_HAS_LEVEL_METERS
#include "plot/widgets/LProgressBar.h"
#include "plot/widgets/LevelMeterStyle.h"
#else
#include "controls/Panel.h"
#endif

QWidget* CreateFormMeter(QWidget* parent, const QString& name, const QRect& geometry) {
    const std::string latin = name.toStdString();
    // A name that matches no known kind is treated as an output meter. The kind is used only in
    // the level-meter build.
    [[maybe_unused]] const MeterKind kind = FindMeterKind(latin).value_or(MeterKind::OutputLevel);
#ifdef NARVO_FORM_HAS_LEVEL_METERS
    QWidget* meter = CreateLevelMeter(parent, {latin, kind});
#else
    // Stand-in until the level meter widget exists: a black strip of the meter's size.
    auto* meter = new Panel(parent);
    meter->setObjectName(name);
    meter->SetColor(Qt::black);
    meter->setFrameShape(QFrame::Box);
#endif
    meter->setGeometry(geometry);
    return meter;
}
