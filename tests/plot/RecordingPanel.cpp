/*
 * Implements the recording panel: each override appends its name to calls and its arguments to the
 * matching list. FFTDraw and RemovePlot also keep a set of live curve ids.
 */
#include "RecordingPanel.h"

// Returns true when the id was already drawn, which is when the set insert finds it present.
bool RecordingPanel::FFTDraw(const double* y, int n, int id, TColor colour, int style) {
    calls.push_back("FFTDraw");
    curves.push_back({std::vector<double>(y, y + n), id, colour, style});
    return !m_ids.insert(id).second;
}

// Returns true only when the id was still live; unknown or already removed ids give false.
bool RecordingPanel::RemovePlot(int id) {
    calls.push_back("RemovePlot");
    removed.push_back(id);
    return m_ids.erase(id) != 0;
}

void RecordingPanel::DrawBlock(double y, double x, TColor colour, int index, bool hidden, int style) {
    calls.push_back("DrawBlock");
    blocks.push_back({y, x, colour, index, hidden, style});
}

void RecordingPanel::SetBlockParameter(int index, double freq, double gain, double q, int type) {
    calls.push_back("SetBlockParameter");
    blockParameters.push_back({index, freq, gain, q, type});
}

void RecordingPanel::DrawParam(int layout, double gain, double x, float freq, double q, TColor colour) {
    calls.push_back("DrawParam");
    params.push_back({layout, gain, x, freq, q, colour});
}

void RecordingPanel::DrawCurveFill(int layout, const double* y, int n) {
    calls.push_back("DrawCurveFill");
    fills.push_back({layout, std::vector<double>(y, y + n)});
}

void RecordingPanel::SetCurveDisplay(bool on) {
    calls.push_back("SetCurveDisplay");
    curveDisplay.push_back(on);
}

void RecordingPanel::UpdateCurvePage() {
    calls.push_back("UpdateCurvePage");
    ++pageUpdates;
}

// Empties every recorded list, but m_ids is kept, so ids drawn before Clear still count as live
// for later FFTDraw and RemovePlot calls.
void RecordingPanel::Clear() {
    calls.clear();
    curves.clear();
    removed.clear();
    blocks.clear();
    blockParameters.clear();
    params.clear();
    fills.clear();
    curveDisplay.clear();
    pageUpdates = 0;
}
