#pragma once

class EditorContext;

// Draws the curves of the model's current image on the context's twelve plots (any of them may
// lack a panel): every channel's parametric, high-pass and low-pass parts and its total, the two
// graphic-equaliser curves, and each channel's total copied into its side's gain overview (section
// k of plot 8 or 9), where the caller draws the overview curves that are switched on.
void DrawImageCurves(const EditorContext& context);
