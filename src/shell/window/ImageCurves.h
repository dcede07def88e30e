#pragma once

#include "plot/Plot.h"

#include <array>
#include <memory>

class LUnitControl;

// Draws the curves of the model's current image on the twelve plots (by PanelNumber, any of them
// may be null): every channel's parametric, high-pass and low-pass parts and its total, the two
// graphic-equaliser curves, and each channel's total copied into its side's gain overview (section
// k of plot 8 or 9), where the caller draws the overview curves that are switched on.
using PanelPlots = std::array<std::unique_ptr<Plot>, Plot::kPanelCount>;
void DrawImageCurves(const LUnitControl& model, const PanelPlots& plots);
