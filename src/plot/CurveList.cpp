/*
 * Keeps a panel's curves in a vector, newest at the front. Each curve owns copies of its points,
 * so the caller's arrays need not outlive AddOrReplace.
 */
#include "plot/CurveList.h"

#include <algorithm>

bool CurveList::AddOrReplace(const double* x, const double* y, int n, int id, TColor colour, int style) {
    const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    if (PlotCurve* curve = Find(id)) {
        curve->x.assign(x, x + count);
        curve->y.assign(y, y + count);
        return true;
    }
    PlotCurve curve;
    curve.x.assign(x, x + count);
    curve.y.assign(y, y + count);
    curve.colour = colour;
    curve.style = style;
    curve.id = id;
    // Inserting at the front keeps the newest first, at the cost of shifting every existing curve.
    m_curves.insert(m_curves.begin(), std::move(curve));
    return false;
}

bool CurveList::Remove(int id) {
    const auto it =
        std::find_if(m_curves.begin(), m_curves.end(), [id](const PlotCurve& c) { return c.id == id; });
    if (it == m_curves.end()) {
        return false;
    }
    m_curves.erase(it);
    return true;
}

PlotCurve* CurveList::Find(int id) {
    for (PlotCurve& curve : m_curves) {
        if (curve.id == id) {
            return &curve;
        }
    }
    return nullptr;
}

const PlotCurve* CurveList::Find(int id) const {
    // The non-const Find only reads, so the const one reuses it.
    return const_cast<CurveList*>(this)->Find(id);
}

// Oldest first, with each curve's points copied.
CurveList CurveList::ReversedCopy() const {
    CurveList copy;
    copy.m_curves.assign(m_curves.rbegin(), m_curves.rend());
    return copy;
}
