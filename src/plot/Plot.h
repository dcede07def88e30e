#pragma once

#include "plot/Colors.h"
#include "plot/PlotSection.h"

#include <array>
#include <memory>

class CurvePanel;

// The curve calculator behind one curve panel: 48 sections on the curve grid, their sum as the
// channel total, and the curves and markers it places on its panel.
//
// Section map: 0..30 bands (graphic or parametric bands, or on a gain overview the copy of
// channel k's total at k), 31 high-pass total, 32 low-pass total, 33 channel total, 34..38
// scratch sub-sections of the crossover cascades, 39 + k copy of the total of channel k of the
// same side. The section index is also the curve id and the marker index on the panel.
class Plot {
public:
    static constexpr int kSectionCount = 48;
    static constexpr int kBandSections = 31;
    static constexpr int kHighPassSection = 31;
    static constexpr int kLowPassSection = 32;
    static constexpr int kTotalSection = 33;
    static constexpr int kScratchFirst = 34;
    static constexpr int kOverlayFirst = 39;
    static constexpr int kPanelCount = 12;

    // The panel is not owned and may be null (a calculator without a screen draws nothing).
    explicit Plot(CurvePanel* panel);
    ~Plot();
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    int GetCount() const { return kSectionCount; }
    CurvePanel* GetPanel() const { return m_panel; }
    bool GetPhaseMode() const { return m_phaseMode; }

    // Index 0..47; the caller keeps to the range.
    PlotSection& Section(int i) { return *m_sections[i]; }
    const PlotSection& Section(int i) const { return *m_sections[i]; }

    // Sets the mode of the calculator and of all sections; recomputes nothing, so the caller
    // rebuilds the curves afterwards.
    void SetPhaseMode(bool on);
    // Writes the sum of sections 0..32 into section 33 and draws it in the colour of panel p. In
    // phase mode the sum is wrapped into the phase axis, -18..+18.
    void DrawTotalCurve(int p);
    void DrawSectionCurve(int i, TColor colour);
    void RemoveCurve(int id);
    // Band marker i at section i's frequency and height y, carrying the section's settings.
    void DrawSectionBlock(int i, float y, int style);
    // Shows or hides the parameter text and fill of section i (an index below 0 counts as 0).
    void ShowSectionParameter(int layout, int i, float gain, float q, bool on);

    // A phase sum brought into -18..+18 by whole turns (36 units); a value off the number range
    // becomes 0.
    static double WrapPhase(double s);

private:
    static bool IsSection(int i) { return i >= 0 && i < kSectionCount; }

    bool m_phaseMode = false;
    CurvePanel* m_panel = nullptr;
    std::array<std::unique_ptr<PlotSection>, kSectionCount> m_sections;
};
