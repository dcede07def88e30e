/*
 * Builds the gate page: BuildGatePage fills the curve box through BuildCurveArea and adds one
 * parameter block per input through BuildBlock. The curve area holds a title, a two-channel
 * transfer chart and meter panels. Each meter panel is described by a MeterPanelSpec that
 * GateMeter fills and BuildMeterPanel turns into widgets. GateMeter serves both the page's own
 * meter, chosen by kPageMeter, and the per-input meters. Each block lays out four slider fields
 * from a DynamicsField table through BuildSliderField.
 */
#include "form/GatePageBuilder.h"

#include "controls/Controls.h"
#include "form/DynamicsFields.h"
#include "form/FormGeometry.h"
#include "form/FormLook.h"
#include "form/FormNames.h"
#include "form/FormWidgets.h"
#include "form/MeterPanel.h"
#include "model/Channels.h"

namespace gatepage {

namespace {

constexpr int kBlockWidth = 524;
constexpr int kFieldWidth = 124;
constexpr int kFieldStep = 128;

MeterPanelSpec GateMeter(int ch) {
    // kPageMeter selects the page's own meter, with fixed names and the place
    // formgeo::kGatePageMeterPanel. Any other value is taken as an input index whose panel is
    // moved right by kGateMeterPanelStep per channel.
    const bool page = ch == kPageMeter;
    MeterPanelSpec spec;
    spec.panel = page ? QStringLiteral("plLevelGateIn") : ChannelName(u"plLevelGate", ch);
    spec.place =
        page ? formgeo::kGatePageMeterPanel
             : QRect(formgeo::kGateMeterPanelLeft + formgeo::kGateMeterPanelStep * ch,
                     formgeo::kMeterPanelTop, formgeo::kGateMeterPanelWidth, formgeo::kMeterPanelHeight);
    spec.head = page ? QStringLiteral("lbHeadGateIn") : ChannelName(u"lbHeadGate", ch);
    spec.headText = page ? QStringLiteral("In A") : Suffix(ch);
    spec.meter = page ? QStringLiteral("pbLevelGateIn") : ChannelName(u"pbLevelGate", ch);
    spec.meterTop = formgeo::kGateBarTop;
    spec.meterHeight = formgeo::kGateBarHeight;
    // The scale labels' names depend on the channel, their captions only on the label index.
    for (int k = 0; k < kScaleLabelCount; ++k) {
        spec.scaleNames[static_cast<std::size_t>(k)] = GateScaleName(k, ch);
        spec.scaleCaptions[static_cast<std::size_t>(k)] = GateScaleCaption(k);
    }
    spec.scaleTops = formgeo::kGateScaleTops;
    return spec;
}

void BuildCurveArea(GroupBox& box) {
    // The title starts in the form PageTitleText gives a gate title: the input's letter, two
    // blanks, then the page name.
    formw::MakeTitle(&box, QStringLiteral("lbGateName"), QStringLiteral("In A  Gate"),
                     QRect(formgeo::kGateChart.left(), 8, formgeo::kGateTitleWidth, 24),
                     QColor(formlook::kTitle), 14, Qt::AlignLeft | Qt::AlignVCenter);
    auto* chart = new TransferChart(2, &box);
    chart->setObjectName(QStringLiteral("ipGate"));
    chart->setGeometry(formgeo::kGateChart);
    chart->SetChannelColor(0, Qt::white);
    chart->SetChannelColor(1, QColor(255, 128, 128));
    BuildMeterPanel(box, GateMeter(kPageMeter));
    for (int ch = 0; ch < kInputCount; ++ch) {
        BuildMeterPanel(box, GateMeter(ch));
    }
}

void BuildBlock(GroupBox& box, int ch) {
    // Blocks are 524 wide with an 8-pixel gap: input 0 at x 8, input 1 at 8 + 532 = 540.
    GroupBox* block =
        formw::MakeGroup(&box, ChannelName(u"rzgGate", ch),
                         QRect(8 + ch * (kBlockWidth + 8), 4, kBlockWidth, 282), formlook::Depth::Group);
    Label* title =
        formw::MakeChannelTitle(block, ChannelName(u"lbGate", ch), ch, QRect(0, 6, kBlockWidth, 20), 14);
    title->SetTag(ch);
    const DynamicsField fields[] = {
        {QStringLiteral("GateThreshold"),
         QStringLiteral("Threshold"),
         {-180, 0, 0},
         QStringLiteral("+ 0.0dB")},
        {QStringLiteral("GateAttack"), QStringLiteral("Attack"), {0, 998, 1}, QStringLiteral("1ms")},
        {QStringLiteral("GateRelease"), QStringLiteral("Release"), {9, 2999, 99}, QStringLiteral("100ms")},
        {QStringLiteral("GateHold"), QStringLiteral("Hold"), {9, 998, 99}, QStringLiteral("100ms")},
    };
    // Fields sit 128 apart in 124-wide slots at 8, 136, 264 and 392; the last ends at 516, inside
    // the 524-wide block. The count 4 is the size of the fields table.
    for (int f = 0; f < 4; ++f) {
        BuildSliderField(*block, fields[f], ch, QRect(8 + f * kFieldStep, 32, kFieldWidth, 244));
    }
}

} // namespace

void BuildGatePage(GroupBox& curveBox, GroupBox& paramBox) {
    BuildCurveArea(curveBox);
    for (int ch = 0; ch < kInputCount; ++ch) {
        BuildBlock(paramBox, ch);
    }
}

} // namespace gatepage
