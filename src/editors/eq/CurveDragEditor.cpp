#include "editors/eq/CurveDragEditor.h"

#include "controls/Controls.h"
#include "editors/EditorContext.h"
#include "editors/eq/ParametricEditor.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"
#include "plot/CurvePanel.h"
#include "plot/FilterTables.h"
#include "plot/PanelLayout.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/TMyPEQType8.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPalette>

namespace {

// How close (in pixels) the pointer must come to a marker.
constexpr int kHitPixels = 5;
// Levels within this many dB of a marker's level hit it.
constexpr int kHitLevels = 2;
// The editable range of a dragged band and corner.
constexpr double kGainLimit = 12.0;
constexpr double kLowestHz = 19.6;
constexpr double kLowestSnapHz = 19.7;
constexpr double kHighestHz = 20160.0;
constexpr int kHighestFreqCode = 300;
constexpr int kGridPoints = 4096;
constexpr double kSampleRate = 48000.0;

const QColor kDraggedBoxText(0x00, 0x80, 0x00);

QString BandButtonName(int ch, int band) {
    return QStringLiteral("rzbEq") + QString::number(band + 1) + SideAndTail(ch);
}

QString FilterName(const char* stem, bool highPass, const char* part, int ch) {
    return QLatin1StringView(stem) + (highPass ? QStringLiteral("LowCut") : QStringLiteral("HighCut")) +
           QLatin1StringView(part) + Suffix(ch);
}

// The dragged filter's box shows its text in the drag colour until the mouse is released, then in
// the box's own colour again. The window's look colours the boxes by style sheet, which only the
// box's own style sheet overrides.
void ShowDragged(QWidget& box, bool dragged) {
    box.setStyleSheet(dragged ? QStringLiteral("color: %1;").arg(kDraggedBoxText.name()) : QString());
}

// The pointer in the panel's terms: its grid position and its x in plot pixels.
struct Pointer {
    double xv = 0.0; // grid point
    double px = 0.0; // plot pixels
    double y = 0.0;  // plot pixels, from the top of the level scale
};

bool HasPlotArea(const LMyFFTDrawHpLp6dB& panel) {
    return panel.GetPlotWidth() > 0 && panel.GetPlotHeight() > 0 && panel.GetXMax() != panel.GetXMin();
}

// Where the plot area begins inside the panel: the markers and curves are drawn from there, so the
// pointer is measured from there too, whatever room the panel's labels take.
QPoint PlotOrigin(const LMyFFTDrawHpLp6dB& panel) {
    const PageRect plot = panel.GetPageRect(PlotPage);
    return {plot.left, plot.top};
}

Pointer MapPointer(const LMyFFTDrawHpLp6dB& panel, int x, int y) {
    const double w = panel.GetPlotWidth();
    const double span = panel.GetXMax() - panel.GetXMin();
    Pointer p;
    // The pointer's x in plot pixels is taken as it is: the round trip through the grid position
    // could cost a pixel and make a marker's zone lopsided.
    p.px = x - PlotOrigin(panel).x();
    p.xv = p.px / w * span + panel.GetXMin();
    p.y = y - PlotOrigin(panel).y(); // from the top of the level scale
    return p;
}

// The gain a handle lies at: its band's for a band, 0 dB for a filter corner.
double HandleGain(const TMyPEQType8& table, int ch, int h) {
    return h < PeqBandCount(ch) ? table.GetGainValue(h) : 0.0;
}

// The pointer's level (measured downward) lies within a marker's level.
bool LevelHit(const LMyFFTDrawHpLp6dB& panel, const Pointer& p, double gain) {
    const double h = panel.GetPlotHeight();
    double v = std::trunc(p.y / h * (panel.GetYMax() - panel.GetYMin())) + panel.GetYMin();
    if (gain < 0.0) {
        v += 1.0;
    }
    return std::trunc(std::fabs(v + gain)) < kHitLevels;
}

} // namespace

CurveDragEditor::CurveDragEditor(EditorContext& context, ParametricEditor& parametric)
    : Editor(context), m_parametric(parametric) {}

void CurveDragEditor::Attach() {
    EditorContext& c = Context();
    // The channel panels and the gain overviews; the graphic-equaliser panels take no drags.
    for (int panel = 0; panel < kChannelCount + 2; ++panel) {
        auto* fft = dynamic_cast<LMyFFTDrawHpLp6dB*>(c.PanelWidget(panel));
        if (fft == nullptr) {
            continue;
        }
        fft->SetOnMouseDown(
            [this](LMyFFTDrawHpLp6dB& s, const QMouseEvent& e) { fftDrawInAMouseDown(s, e); });
        fft->SetOnMouseMove(
            [this](LMyFFTDrawHpLp6dB& s, const QMouseEvent& e) { fftDrawInAMouseMove(s, e); });
        fft->SetOnMouseUp([this](LMyFFTDrawHpLp6dB& s, const QMouseEvent& e) { fftDrawInAMouseUp(s, e); });
    }
    c.MouseEqCurveTimer().SetOnTimer([this](OneShotTimer&) { tmMouseEqCurveTimer(); });
}

void CurveDragEditor::fftDrawInAMouseDown(LMyFFTDrawHpLp6dB& panel, const QMouseEvent& event) {
    EditorContext& c = Context();
    c.dragHandle = -1;
    const int ch = panel.GetTag();
    auto* table = IsChannel(ch) ? c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch)) : nullptr;
    if (table == nullptr || !HasPlotArea(panel)) {
        return;
    }
    const QPoint at = event.position().toPoint();
    const Pointer p = MapPointer(panel, at.x(), at.y());
    const int px = static_cast<int>(std::trunc(p.px));
    // From the top down, so that a filter corner wins over bands and the lowest band under the
    // pointer is the one grabbed.
    for (int h = kLastHandle; h >= 0; --h) {
        if (std::abs(px - panel.GetBlockPos(h).x()) >= kHitPixels || event.button() != Qt::LeftButton ||
            !LevelHit(panel, p, HandleGain(*table, ch, h))) {
            continue;
        }
        c.dragHandle = h;
        if (h >= kHighPassHandle) {
            return;
        }
        auto* button = c.Find<BitmapButton>(BandButtonName(ch, h));
        if (button == nullptr) {
            return;
        }
        button->SetDown(true);
        button->Click(); // selects the band: row, sliders, boxes, marker, focus
    }
}

void CurveDragEditor::fftDrawInAMouseMove(LMyFFTDrawHpLp6dB& panel, const QMouseEvent& event) {
    EditorContext& c = Context();
    const QPoint at = event.position().toPoint();
    if (at == m_lastMove) {
        return;
    }
    m_lastMove = at;
    const double factor = c.Form().logicalDpiX() == 96 ? 1.5 : 1.0;
    const int ch = panel.GetTag();
    auto* table = IsChannel(ch) ? c.Find<TMyPEQType8>(ChannelName(u"peqPeq", ch)) : nullptr;
    if (table == nullptr || !HasPlotArea(panel)) {
        return;
    }
    const Pointer p = MapPointer(panel, at.x(), at.y());

    if (c.dragHandle == -1) {
        const int px = static_cast<int>(std::trunc(std::trunc(p.px) * factor));
        for (int h = kLastHandle; h >= 0; --h) {
            const int bx = static_cast<int>(std::trunc(panel.GetBlockPos(h).x() * factor));
            panel.setCursor(Qt::ArrowCursor);
            if (std::abs(px - bx) < kHitPixels && LevelHit(panel, p, HandleGain(*table, ch, h))) {
                panel.setCursor(Qt::CrossCursor);
                break;
            }
        }
        return;
    }

    // One drag step. The level counts for bands only; a band below 0 dB lies 1 dB under the
    // pointer's level, as the hit test finds it.
    double v = p.y / panel.GetPlotHeight() * (panel.GetYMax() - panel.GetYMin()) + panel.GetYMin();
    if (c.dragHandle < kHighPassHandle && HandleGain(*table, ch, c.dragHandle) < 0.0) {
        v += 1.0;
    }
    v = std::clamp(v, -kGainLimit, kGainLimit);
    const double gain = std::trunc(-v * 10.0) * 0.1;

    double hz = std::pow(10.0, std::log10(kSampleRate) * p.xv / kGridPoints);
    hz = FreqCodeToHz(HzToFreqCode(hz)); // the frequencies the processor knows
    if (hz < kLowestHz) {
        hz = kLowestSnapHz;
    }
    if (hz > kHighestHz) {
        hz = kHighestHz;
    }

    if (c.dragHandle >= kHighPassHandle) {
        FilterStep(panel, *table, ch, c.dragHandle == kHighPassHandle, static_cast<float>(hz));
    } else {
        BandStep(*table, ch, c.dragHandle, static_cast<float>(hz), gain);
    }
}

void CurveDragEditor::FilterStep(LMyFFTDrawHpLp6dB& /*panel*/, TMyPEQType8& table, int ch, bool highPass,
                                 float hz) {
    EditorContext& c = Context();
    auto* box = c.Find<ValueBox>(FilterName("cvd", highPass, "Freq", ch));
    auto* bypass = c.Find<BitmapButton>(FilterName("rzb", highPass, "Bypass", ch));
    auto* selector = c.Find<Selector>(FilterName("rzc", highPass, "Slop", ch));
    auto* slider = c.Find<Slider>(FilterName("is", highPass, "Freq", ch));
    if (box == nullptr || bypass == nullptr || selector == nullptr || slider == nullptr) {
        return;
    }
    // A new position runs the slider's own handler: box text, pending redraw, the filter sent.
    slider->SetPosition(HzToFreqCode(hz));
    const int slope = bypass->IsDown() ? 0 : selector->GetItemIndex() + 1;
    c.HpLpCurveTimer().SetEnabled(true);
    c.pending.channel = ch;
    c.pending.freq = hz;
    c.pending.slope = slope;
    c.pending.kind = highPass ? 1 : 0;
    // Sent on every step, also when the position stayed: the processor holds the corner under the
    // pointer even if an earlier command was lost. The queue keeps only the newest of them.
    CrossoverFilters filters = c.Model().GetFilters(ch);
    if (highPass) {
        filters.hpFreq = static_cast<uint16_t>(slider->GetPosition());
        c.Model().SetHighPass(ch, filters);
    } else {
        filters.lpFreq = static_cast<uint16_t>(slider->GetPosition());
        c.Model().SetLowPass(ch, filters);
    }

    const int row = table.GetNowIndex();
    if (row != ParametricEditor::kNoBandRow) {
        auto* button = c.Find<BitmapButton>(BandButtonName(ch, row));
        if (button == nullptr) {
            return;
        }
        table.SetNowIndex(-1); // the highlight goes; the current row stays
        button->SetDown(false);
    }
    ShowDragged(*box, true);
}

void CurveDragEditor::BandStep(TMyPEQType8& table, int ch, int band, float hz, double gainDb) {
    EditorContext& c = Context();
    auto* button = c.Find<BitmapButton>(BandButtonName(ch, band));
    if (button == nullptr || c.Find<QWidget>(ChannelName(u"lbFftParam", ch)) == nullptr) {
        return;
    }
    const double q = table.GetQValue(band);
    const int type = table.GetTypeValue(band);
    // The table's change handler stands aside during a drag: the step sends below.
    table.SetFreqValue(band, hz);
    table.SetGainValue(band, gainDb);
    button->SetDown(true);
    const bool bypass = table.GetBypassValue(band);

    c.MouseEqCurveTimer().SetEnabled(true);
    c.pending.channel = ch;
    c.pending.freq = hz;
    c.pending.gain = gainDb;
    c.pending.q = static_cast<float>(q);
    c.pending.peqType = type;
    c.pending.band = band;
    c.pending.bypass = bypass ? 1 : 0;
    table.SetNowIndex(band);

    PeqBand values;
    values.gain = static_cast<uint16_t>(DbToEqGainCode(gainDb));
    values.freq = static_cast<uint16_t>(std::min(HzToFreqCode(hz), kHighestFreqCode));
    values.q = static_cast<uint8_t>(QToIndex(q));
    values.type = static_cast<uint8_t>(std::max(type, 0));
    c.Model().SetPeqBand(ch, band, values, bypass ? 1 : 0);
}

void CurveDragEditor::tmMouseEqCurveTimer() {
    EditorContext& c = Context();
    c.MouseEqCurveTimer().SetEnabled(false);
    const PendingCurveEdit& p = c.pending;
    const int ch = p.channel;
    if (!IsChannel(ch) || p.band < 0 || p.band >= PeqBandCount(ch)) {
        return;
    }
    m_parametric.SyncPeqControls(ch, true, p.q, p.gain, p.freq);
    m_parametric.FocusPeqFreqBox(ch);
    Plot* plot = c.Plots(ch);
    if (plot == nullptr) {
        return;
    }
    if (p.bypass != 0) {
        plot->Section(p.band).SetSectionParameter(0.0, p.freq, p.q, SectionFlat);
    } else {
        plot->Section(p.band).SetSectionParameter(p.gain, p.freq, p.q, SectionTypeForPeqType(p.peqType));
    }
    plot->DrawSectionBlock(p.band, static_cast<float>(p.gain), BlockCircle);
    plot->ShowSectionParameter(p.peqType, p.band, static_cast<float>(p.gain), p.q, true);
    plot->DrawTotalCurve(ch);
    auto* hint = c.Find<QWidget>(ChannelName(u"lbFftParam", ch));
    if (hint == nullptr) {
        return;
    }
    hint->setVisible(true);
    if (CurvePanel* panel = plot->GetPanel()) {
        panel->UpdateCurvePage();
    }
}

void CurveDragEditor::fftDrawInAMouseUp(LMyFFTDrawHpLp6dB& panel, const QMouseEvent& /*event*/) {
    EditorContext& c = Context();
    const int ch = panel.GetTag();
    for (const bool highPass : {true, false}) {
        auto* box = IsChannel(ch) ? c.Find<ValueBox>(FilterName("cvd", highPass, "Freq", ch)) : nullptr;
        if (box == nullptr) {
            return;
        }
        ShowDragged(*box, false);
    }
    c.dragHandle = -1;
}
