#pragma once

#include "plot/Colors.h"

#include <cstddef>
#include <vector>

// One curve of a panel: its own copy of the points, colour, drawing style and id.
struct PlotCurve {
    std::vector<double> x;
    std::vector<double> y;
    TColor colour = 0;
    int style = 0;
    int id = 0;

    int Count() const { return static_cast<int>(y.size()); }
};

// The curves of a panel by id, newest first. Curves are drawn in list order, so the oldest curve
// lies on top. An id occurs at most once.
class CurveList {
public:
    // Adds curve id in front, or, when the id is present, replaces its points in place (its colour,
    // style and place in the drawing order stay). Returns true when the id was present. A negative
    // n counts as 0.
    bool AddOrReplace(const double* x, const double* y, int n, int id, TColor colour, int style);
    // Returns false when there was no such curve.
    bool Remove(int id);
    PlotCurve* Find(int id);
    const PlotCurve* Find(int id) const;
    // A copy holding the curves in reverse order, each with its own points.
    CurveList ReversedCopy() const;

    bool Empty() const { return m_curves.empty(); }
    int Size() const { return static_cast<int>(m_curves.size()); }
    void Clear() { m_curves.clear(); }
    const PlotCurve& operator[](int i) const { return m_curves[static_cast<std::size_t>(i)]; }
    std::vector<PlotCurve>::const_iterator begin() const { return m_curves.begin(); }
    std::vector<PlotCurve>::const_iterator end() const { return m_curves.end(); }

private:
    std::vector<PlotCurve> m_curves; // front of the list first
};
