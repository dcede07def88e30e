#pragma once

#include "model/LevelMeters.h"

class LProgressBar;
class QWidget;

// The look of the main window's meters by kind: input meters 1/2/6 segments and Max 9, output
// meters 1/3/4 and Max 8, and the one-segment compressor and limiter lamps (Max 1, Tag 3) in
// their own amber.
void ConfigureLevelMeter(LProgressBar& meter, MeterKind kind);

// A meter named and configured as `entry` says, owned by `parent`.
LProgressBar* CreateLevelMeter(QWidget* parent, const MeterEntry& entry);
