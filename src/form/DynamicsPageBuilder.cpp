/*
 * Builds the compressor page and the limiter page with one routine, set apart by a Kind. The curve
 * box gets the chart title, a two-channel transfer chart and meter panels: one page meter, then
 * one per output. The parameter box gets one block per output channel, holding Threshold, Attack
 * and Release slider fields over a Knee field, with a Ratio field beside Knee only when the Kind
 * has one. Names insert the Kind's name ("Comp" or "Limit"), so both pages share a layout under
 * different names.
 */
#include "form/DynamicsPageBuilder.h"

#include "controls/Controls.h"
#include "form/DynamicsFields.h"
#include "form/FormGeometry.h"
#include "form/FormLook.h"
#include "form/FormNames.h"
#include "form/FormWidgets.h"
#include "form/MeterPanel.h"
#include "model/Channels.h"

namespace dynamicspage {

namespace {

constexpr int kBlockWidth = 170;
// Blocks are 170 wide and 176 apart, so block n starts at 8 + 176n with 6 pixels between blocks.
constexpr int kBlockStep = 176;
constexpr int kSliderFieldWidth = 54;
constexpr int kSliderFieldHeight = 178;
constexpr int kLowerTop = 212;
constexpr int kLowerHeight = 66;

// What differs between the compressor and the limiter page.
struct Kind {
    QString name;  // "Comp" or "Limit"
    QString title; // the chart title at start
    int titleWidth;
    bool hasRatio;
};

MeterPanelSpec OutputMeter(const Kind& kind, int ch) {
    // kPageMeter selects the page-wide meter instead of a channel's. It takes the page place,
    // "Out" as its name ending, "Out 1" as its head and the page's bar and scale tops.
    const bool page = ch == kPageMeter;
    const QString stemEnd = kind.name + (page ? QStringLiteral("Out") : Suffix(ch));
    MeterPanelSpec spec;
    spec.panel = QStringLiteral("plLevel") + stemEnd;
    spec.place =
        page ? QRect(formgeo::kCompPageMeterPanel)
             : QRect(formgeo::kOutputMeterPanelLeft + formgeo::kOutputMeterPanelStep * (ch - kInputCount),
                     formgeo::kMeterPanelTop, formgeo::kOutputMeterPanelWidth, formgeo::kMeterPanelHeight);
    spec.head = QStringLiteral("lbHead") + stemEnd;
    spec.headText = page ? QStringLiteral("Out 1") : Suffix(ch);
    spec.lamp = QStringLiteral("pbLimit") + stemEnd;
    spec.meter = QStringLiteral("pbLevel") + stemEnd;
    spec.meterTop = page ? formgeo::kPageBarTop : formgeo::kChannelBarTop;
    // The lamp sits directly on top of the meter.
    spec.lampTop = spec.meterTop - formgeo::kLampHeight;
    spec.meterHeight = formgeo::kOutputBarHeight;
    for (int k = 0; k < kScaleLabelCount; ++k) {
        spec.scaleNames[static_cast<std::size_t>(k)] = OutputScaleName(k, kind.name, ch);
        spec.scaleCaptions[static_cast<std::size_t>(k)] = OutputScaleCaption(k);
    }
    spec.scaleTops = page ? formgeo::kPageScaleTops : formgeo::kChannelScaleTops;
    return spec;
}

void BuildCurveArea(GroupBox& box, const Kind& kind) {
    formw::MakeTitle(&box, QStringLiteral("lb") + kind.name + QStringLiteral("Name"), kind.title,
                     QRect(formgeo::kCompChart.left(), 8, kind.titleWidth, 24), QColor(formlook::kTitle), 14,
                     Qt::AlignLeft | Qt::AlignVCenter);
    auto* chart = new TransferChart(2, &box);
    chart->setObjectName(QStringLiteral("ip") + kind.name);
    chart->setGeometry(formgeo::kCompChart);
    chart->SetChannelColor(0, Qt::white);
    chart->SetChannelColor(1, QColor(255, 128, 128));
    // The page meter is built first, then one per output channel.
    BuildMeterPanel(box, OutputMeter(kind, kPageMeter));
    for (int ch = kInputCount; ch < kChannelCount; ++ch) {
        BuildMeterPanel(box, OutputMeter(kind, ch));
    }
}

void BuildBlock(GroupBox& box, const Kind& kind, int ch) {
    const int n = ch - kInputCount;
    GroupBox* block =
        formw::MakeGroup(&box, QStringLiteral("rzg") + kind.name + Suffix(ch),
                         QRect(8 + n * kBlockStep, 4, kBlockWidth, 282), formlook::Depth::Group);
    Label* title = formw::MakeChannelTitle(block, QStringLiteral("lb") + kind.name + Suffix(ch), ch,
                                           QRect(0, 6, kBlockWidth, 20), 14);
    title->SetTag(ch);
    const DynamicsField sliders[] = {
        {kind.name + QStringLiteral("Threshold"),
         QStringLiteral("Threshold"),
         {-180, 40, 40},
         QStringLiteral("+20.0dB")},
        {kind.name + QStringLiteral("Attack"),
         QStringLiteral("Attack"),
         {0, 998, 50},
         QStringLiteral("50ms")},
        {kind.name + QStringLiteral("Release"),
         QStringLiteral("Release"),
         {9, 2999, 499},
         QStringLiteral("500ms")},
    };
    for (int f = 0; f < 3; ++f) {
        // Fields start at x 4, 60 and 116 and are 54 wide, so the last one ends at 170, the
        // block's width.
        BuildSliderField(*block, sliders[f], ch,
                         QRect(4 + f * (kSliderFieldWidth + 2), 30, kSliderFieldWidth, kSliderFieldHeight));
    }
    const DynamicsField knee{
        kind.name + QStringLiteral("Knee"), QStringLiteral("Knee"), {0, 12, 0}, QStringLiteral("12dB")};
    // With Ratio, the two 80-wide fields sit at 4 and 86 and end at 166. Without it, Knee alone is
    // centred: (170 − 80) / 2 = 45.
    if (kind.hasRatio) {
        const DynamicsField ratio{kind.name + QStringLiteral("Ratio"),
                                  QStringLiteral("Ratio"),
                                  {0, 15, 0},
                                  QStringLiteral("1:1.0")};
        BuildUpDownField(*block, ratio, ch, QRect(4, kLowerTop, 80, kLowerHeight));
        BuildUpDownField(*block, knee, ch, QRect(86, kLowerTop, 80, kLowerHeight));
    } else {
        BuildUpDownField(*block, knee, ch, QRect(45, kLowerTop, 80, kLowerHeight));
    }
}

void BuildPage(GroupBox& curveBox, GroupBox& paramBox, const Kind& kind) {
    BuildCurveArea(curveBox, kind);
    for (int ch = kInputCount; ch < kChannelCount; ++ch) {
        BuildBlock(paramBox, kind, ch);
    }
}

} // namespace

// The compressor Kind has a Ratio field and the compressor title width.
void BuildCompPage(GroupBox& curveBox, GroupBox& paramBox) {
    BuildPage(curveBox, paramBox,
              Kind{QStringLiteral("Comp"), QStringLiteral("Out 1  RMS Compressor"), formgeo::kCompTitleWidth,
                   true});
}

// The limiter Kind has no Ratio, so its Knee field is centred in the block.
void BuildLimitPage(GroupBox& curveBox, GroupBox& paramBox) {
    BuildPage(
        curveBox, paramBox,
        Kind{QStringLiteral("Limit"), QStringLiteral("Out 1  Peak Limit"), formgeo::kLimitTitleWidth, false});
}

} // namespace dynamicspage
