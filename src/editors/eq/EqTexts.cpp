/*
 * Formats the frequency and gain texts of the equaliser sliders and paints the bypass watermark on
 * a curve panel. It also rebuilds a channel's or a graphic-equaliser panel's curves from the
 * current table rows and model values. The rebuild fills the value codes and hands them to the
 * global drawing overloads that take a Plot.
 */
#include "editors/eq/EqTexts.h"

#include "editors/EditorContext.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"
#include "plot/CurveBuilders.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/TMyPEQType8.h"

#include <array>
#include <vector>

namespace {

// The system's button-face colour: the overlay reads as a faint watermark over the curves.
constexpr TColor kButtonFace = 0xF0F0F0;
// Text size handed to DrawTextA for the bypass overlay.
constexpr int kBypassTextSize = 60;

} // namespace

// For example, 2500 Hz gives "2.50KHz", and 440 Hz with the blank gives " 440.0Hz". 999.96 Hz
// stays below the threshold and prints "1000.0Hz" through rounding.
QString FreqBoxText(double hz, bool leadingBlank) {
    if (hz >= 1000.0) {
        return QString::asprintf("%4.2f", hz * 0.001) + QStringLiteral("KHz");
    }
    return QString::asprintf(leadingBlank ? " %4.1f" : "%4.1f", hz) + QStringLiteral("Hz");
}

QString EqGainText(int position, const QString& unit) {
    // Positions are tenths of a dB around kEqGainCodeZero: zero+25 gives "+2.5", zero-7 gives
    // "-0.7", and zero itself gives "+0.0".
    const double db = (position - kEqGainCodeZero) * 0.1;
    return QString::asprintf(position >= kEqGainCodeZero ? "+%3.1f" : "%4.1f", db) + unit;
}

void DrawBypassText(QWidget* panel, bool on) {
    auto* fft = qobject_cast<LMyFFTDrawHpLp6dB*>(panel);
    if (fft == nullptr) {
        return;
    }
    // The text is placed a third of the way across and a quarter of the way down. Off draws an
    // empty string.
    fft->DrawTextA(fft->width() / 3, fft->height() / 4, kBypassTextSize, kButtonFace, "Times New Roman",
                   on ? "BYPASS" : "");
}

void DrawPeqCurve(EditorContext& context, int ch) {
    Plot* plot = context.Plots(ch);
    auto* table = context.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch));
    if (plot == nullptr || table == nullptr || !IsChannel(ch)) {
        return;
    }
    const int count = PeqBandCount(ch);
    std::vector<PeqBand> bands(static_cast<size_t>(count));
    uint32_t bypass = 0;
    for (int r = 0; r < count; ++r) {
        PeqBand& band = bands[static_cast<size_t>(r)];
        // The table holds steps relative to the code origins, so kFreqCodeKHz and kEqGainCodeZero
        // are added to get the codes the drawing overload takes.
        band.freq = static_cast<uint16_t>(table->GetFreqStep(r) + kFreqCodeKHz);
        band.gain = static_cast<uint16_t>(table->GetGainStep(r) + kEqGainCodeZero);
        band.q = static_cast<uint8_t>(table->GetQIndex(r));
        const int type = table->GetTypeValue(r);
        band.type = static_cast<uint8_t>(type < 0 ? kPeqTypeMax + 1 : type); // none selected: flat
        if (table->GetBypassValue(r)) {
            // Row r sets bit r of a 32-bit mask.
            bypass |= 1u << r;
        }
    }
    ::DrawPeqCurve(*plot, ch, bands, bypass);
}

void DrawHighPassCurve(EditorContext& context, int ch) {
    if (Plot* plot = context.Plots(ch); plot != nullptr && IsChannel(ch)) {
        ::DrawHighPassCurve(*plot, ch, context.Model().GetFilters(ch));
    }
}

void DrawLowPassCurve(EditorContext& context, int ch) {
    if (Plot* plot = context.Plots(ch); plot != nullptr && IsChannel(ch)) {
        ::DrawLowPassCurve(*plot, ch, context.Model().GetFilters(ch));
    }
}

void DrawGeqCurve(EditorContext& context, int input) {
    // Input 0 or 1 maps to panel kFirstGeqPanel+input, which is used both to find the plot and for
    // the drawing overload.
    Plot* plot = context.Plots(EditorContext::kFirstGeqPanel + input);
    if (plot == nullptr || !IsInput(input)) {
        return;
    }
    std::array<uint16_t, kGeqBands> gains{};
    for (int band = 0; band < kGeqBands; ++band) {
        gains[static_cast<size_t>(band)] = context.Model().GetGeqBand(input, band);
    }
    ::DrawGeqCurve(*plot, EditorContext::kFirstGeqPanel + input, gains);
}
