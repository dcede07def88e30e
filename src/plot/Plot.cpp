/*
 * Drives one panel from 48 sections. Each section computes its own response; DrawTotalCurve adds
 * sections 0 to 32 into the total section; the draw methods hand responses, markers and parameter
 * text to the panel by section index. The mode set by SetPhaseMode is shared with every section.
 * It decides whether the total is wrapped as phase or clamped as magnitude. With no panel, the
 * draw methods draw nothing; DrawTotalCurve still computes the total.
 */
#include "plot/Plot.h"

#include "model/ValueCodes.h"
#include "plot/CurvePanel.h"
#include "plot/FilterTables.h"

#include <cmath>

Plot::Plot(CurvePanel* panel) : m_panel(panel) {
    // On a 0 dB shelf the section computes nothing and allocates no response; its response is
    // created zero-filled when first read.
    for (auto& section : m_sections) {
        section = std::make_unique<PlotSection>();
        // A high shelf of 0 dB is exactly flat: every section starts at 0 in either mode.
        section->SetSectionParameter(0.0, 1000.0, 0.4, SectionHighShelf);
    }
}

Plot::~Plot() = default;

void Plot::SetPhaseMode(bool on) {
    m_phaseMode = on;
    for (auto& section : m_sections) {
        section->SetPhase(on);
    }
}

double Plot::WrapPhase(double s) {
    if (!std::isfinite(s)) {
        return 0.0;
    }
    const double turn = 2.0 * PhaseLimit;
    // As many whole turns as repeated subtraction would take: 54 stays at the edge as 18.
    if (s > PhaseLimit) {
        // For example, 20 becomes 20 - 36 = -16 and -40 becomes -40 + 36 = -4; values exactly at
        // ±PhaseLimit are kept.
        s -= turn * std::ceil((s - PhaseLimit) / turn);
    } else if (s < -PhaseLimit) {
        s += turn * std::ceil((-PhaseLimit - s) / turn);
    }
    return s;
}

void Plot::DrawTotalCurve(int p) {
    PlotSection::Response& total = m_sections[kTotalSection]->response();
    // Cleared so that each call starts the sum from 0 rather than from the previous total.
    total.fill(0.0);
    for (int k = 0; k < kTotalSection; ++k) {
        if (m_sections[k]->IsUntouched()) {
            continue; // adds 0
        }
        const PlotSection::Response& r = m_sections[k]->response();
        for (int i = 0; i < PlotSection::kPoints; ++i) {
            total[i] += r[i];
        }
    }
    if (m_phaseMode) {
        for (double& s : total) {
            s = WrapPhase(s);
        }
    } else {
        // Only a response overwritten from outside can hold such a value; keep it off the screen.
        for (double& s : total) {
            if (!std::isfinite(s)) {
                s = std::isnan(s) ? 0.0 : std::copysign(PlotSection::kResponseLimit, s);
            }
        }
    }
    if (m_panel) {
        // A panel index outside 0 to 11 draws the total in white.
        const TColor colour = p >= 0 && p < kPanelCount ? ChannelColors[p] : colors::clWhite;
        m_panel->FFTDraw(total.data(), PlotSection::kPoints, kTotalSection, colour, PlotStyleLine);
    }
}

void Plot::DrawSectionCurve(int i, TColor colour) {
    if (m_panel && IsSection(i)) {
        m_panel->FFTDraw(m_sections[i]->response().data(), PlotSection::kPoints, i, colour, PlotStyleLine);
    }
}

void Plot::RemoveCurve(int id) {
    if (m_panel) {
        m_panel->RemovePlot(id);
    }
}

void Plot::DrawSectionBlock(int i, float y, int style) {
    if (!m_panel || !IsSection(i)) {
        return;
    }
    const PlotSection& section = *m_sections[i];
    const double freq = CurveGrid::DisplayFreq(section.GetFreq());
    // A non-finite height puts the marker at 0.
    const double height = std::isfinite(y) ? y : 0.0;
    m_panel->DrawBlock(height, CurveGrid::PointOf(freq), BandColors[i], i, false, style);
    m_panel->SetBlockParameter(i, freq, section.GetGain(), section.GetQ(), section.GetType());
}

void Plot::ShowSectionParameter(int layout, int i, float gain, float q, bool on) {
    if (!m_panel) {
        return;
    }
    if (i < 0) {
        i = 0;
    }
    // Switching off, or an index past the last section, hides the parameter display and the fill.
    if (!on || !IsSection(i)) {
        m_panel->SetCurveDisplay(false);
        return;
    }
    const PlotSection& section = *m_sections[i];
    const double freq = CurveGrid::DisplayFreq(section.GetFreq());
    // Only the gain is checked for being finite; q is passed on as given. The display is switched
    // on only after both the text and the fill are set.
    m_panel->DrawParam(layout, std::isfinite(gain) ? gain : 0.0, CurveGrid::PointOf(freq),
                       static_cast<float>(freq), q, colors::clYellow);
    m_panel->DrawCurveFill(layout, section.response().data(), PlotSection::kPoints);
    m_panel->SetCurveDisplay(true);
}
