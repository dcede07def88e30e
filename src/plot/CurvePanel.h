#pragma once

#include "plot/Colors.h"

// How a curve is drawn on a panel. The calculator draws every curve as a line.
enum TMyPlotStyle : int {
    PlotStyleLine = 0,
    PlotStyleSquares = 1,           // a square at each point, filled with the curve colour
    PlotStyleHollowSquares = 2,     // a square at each point, filled with the background
    PlotStyleLineSquares = 3,       // line and squares filled with the curve colour
    PlotStyleLineHollowSquares = 4, // line and squares filled with the background
};

// The shape of a band marker.
enum BlockStyle : int {
    BlockSquare = 0,   // square with the band number
    BlockCircle = 1,   // circle with the band number (parametric bands)
    BlockLowPass = 2,  // square with "LPF"
    BlockHighPass = 3, // square with "HPF"
};

// What the curve calculator needs of the panel it draws on. The panel widget implements it; the
// calculator itself stays free of any window code. x values are grid points, y values curve units.
class CurvePanel {
public:
    virtual ~CurvePanel() = default;

    // Adds curve id, or replaces its points when it exists (keeping its colour and style then).
    // Returns true when the curve existed.
    virtual bool FFTDraw(const double* y, int n, int id, TColor colour, int style) = 0;
    // Returns false when there was no such curve.
    virtual bool RemovePlot(int id) = 0;
    virtual void DrawBlock(double y, double x, TColor colour, int index, bool hidden, int style) = 0;
    virtual void SetBlockParameter(int index, double freq, double gain, double q, int type) = 0;
    virtual void DrawParam(int layout, double gain, double x, float freq, double q, TColor colour) = 0;
    virtual void DrawCurveFill(int layout, const double* y, int n) = 0;
    virtual void SetCurveDisplay(bool on) = 0;
    // Copies the finished off-screen page to the screen.
    virtual void UpdateCurvePage() = 0;
};
