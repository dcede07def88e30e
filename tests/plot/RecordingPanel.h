#pragma once

#include "plot/CurvePanel.h"

#include <set>
#include <string>
#include <vector>

// A curve panel that records what the calculator asks of it.
class RecordingPanel : public CurvePanel {
public:
    // Holds a copy of the points, because the caller's buffer may change after the call.
    struct Curve {
        std::vector<double> y;
        int id = 0;
        TColor colour = 0;
        int style = 0;
    };
    // Fields follow the DrawBlock parameter order, with y before x.
    struct Block {
        double y = 0;
        double x = 0;
        TColor colour = 0;
        int index = 0;
        bool hidden = false;
        int style = 0;
    };
    struct BlockParameter {
        int index = 0;
        double freq = 0;
        double gain = 0;
        double q = 0;
        int type = 0;
    };
    // freq stays a float, matching the DrawParam signature, so tests compare it as the panel
    // received it.
    struct Param {
        int layout = 0;
        double gain = 0;
        double x = 0;
        float freq = 0;
        double q = 0;
        TColor colour = 0;
    };
    struct Fill {
        int layout = 0;
        std::vector<double> y;
    };

    bool FFTDraw(const double* y, int n, int id, TColor colour, int style) override;
    bool RemovePlot(int id) override;
    void DrawBlock(double y, double x, TColor colour, int index, bool hidden, int style) override;
    void SetBlockParameter(int index, double freq, double gain, double q, int type) override;
    void DrawParam(int layout, double gain, double x, float freq, double q, TColor colour) override;
    void DrawCurveFill(int layout, const double* y, int n) override;
    void SetCurveDisplay(bool on) override;
    void UpdateCurvePage() override;

    // Resets the recorded lists and the page update count between steps of a test.
    void Clear();

    std::vector<std::string> calls; // operation names in call order
    std::vector<Curve> curves;
    std::vector<int> removed;
    std::vector<Block> blocks;
    std::vector<BlockParameter> blockParameters;
    std::vector<Param> params;
    std::vector<Fill> fills;
    std::vector<bool> curveDisplay;
    int pageUpdates = 0;

private:
    // Ids currently drawn; FFTDraw adds to it and RemovePlot erases from it.
    std::set<int> m_ids;
};
