/*
 * For each channel that has a plot, reads the parametric bands and their bypass flags from the
 * model and draws the parametric, high-pass and low-pass parts. It then copies that plot's total
 * response into section ch of its side's overview plot. After the channels, it reads each input's
 * graphic-equaliser gains from the model and draws that input's curve on its panel. A channel or
 * input without a plot is skipped, and the rest are still drawn.
 */
#include "editors/eq/ImageCurves.h"

#include "editors/EditorContext.h"
#include "model/Channels.h"
#include "model/LUnitControl.h"
#include "plot/CurveBuilders.h"

#include <vector>

namespace {

constexpr int kInputOverview = 8;
constexpr int kOutputOverview = 9;

} // namespace

void DrawImageCurves(const EditorContext& context) {
    const LUnitControl& model = context.Model();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        Plot* plot = context.Plots(ch);
        if (plot == nullptr) {
            continue;
        }
        const int count = PeqBandCount(ch);
        std::vector<PeqBand> bands(static_cast<size_t>(count));
        uint32_t bypass = 0;
        for (int r = 0; r < count; ++r) {
            bands[static_cast<size_t>(r)] = model.GetPeqBand(ch, r);
            if (model.IsPeqBypassed(ch, r)) {
                // One bit per band, band r at bit r: bands 0 and 2 bypassed give a mask of 0b101.
                bypass |= 1u << r;
            }
        }
        DrawPeqCurve(*plot, ch, bands, bypass);
        const CrossoverFilters filters = model.GetFilters(ch);
        DrawHighPassCurve(*plot, ch, filters);
        DrawLowPassCurve(*plot, ch, filters);

        // The copy runs after the three draws above, so section ch of the overview gets the total
        // the channel's plot holds at that point. Inputs go to plot 8 and outputs to plot 9.
        if (Plot* overview = context.Plots(IsInput(ch) ? kInputOverview : kOutputOverview)) {
            overview->Section(ch).response() = plot->Section(Plot::kTotalSection).response();
        }
    }
    for (int input = 0; input < kInputCount; ++input) {
        // The graphic-equaliser plots follow one another from kFirstGeqPanel, one per input; the
        // same index is handed to DrawGeqCurve.
        if (Plot* plot = context.Plots(EditorContext::kFirstGeqPanel + input)) {
            std::array<uint16_t, kGeqBands> gains{};
            for (int band = 0; band < kGeqBands; ++band) {
                gains[static_cast<size_t>(band)] = model.GetGeqBand(input, band);
            }
            DrawGeqCurve(*plot, EditorContext::kFirstGeqPanel + input, gains);
        }
    }
}
