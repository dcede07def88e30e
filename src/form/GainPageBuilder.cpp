/*
 * Fills the gain page's two boxes: BuildGainPage hands the curve box to BuildOverview and the
 * parameter box to BuildStrips, and the two halves share no state. The overview gets an input and
 * an output title, a group of show buttons per side and two curve panels numbered kPanelGain and
 * kPanelGain + 1. BuildStrips makes an input and an output group and calls BuildStrip once per
 * channel. Each call places that channel's slider, meters, value box, and mute and polarity
 * toggles inside a 122-pixel strip, every name carrying the channel's suffix through ChannelName.
 */
#include "form/GainPageBuilder.h"

#include "controls/Controls.h"
#include "form/FormCurvePanel.h"
#include "form/FormGeometry.h"
#include "form/FormLook.h"
#include "form/FormMeters.h"
#include "form/FormNames.h"
#include "form/FormWidgets.h"
#include "form/ShowButtons.h"
#include "model/Channels.h"

#include <array>

namespace gainpage {

namespace {

using formlook::Depth;

constexpr int kPanelGain = 8; // PanelNumber of the input overview; the output overview is 9
constexpr int kStripWidth = 122;
constexpr int kStripStep = 127;
constexpr int kStripTop = 28;
constexpr int kStripHeight = 248;

void BuildOverview(GroupBox& box) {
    formw::MakeTitle(&box, QStringLiteral("lbFftGainIn"), QStringLiteral("Input"), QRect(24, 3, 150, 22),
                     QColor(formlook::kTitle), 14, Qt::AlignLeft | Qt::AlignVCenter);
    formw::MakeTitle(&box, QStringLiteral("lbFftGainOut"), QStringLiteral("Output"),
                     QRect(formgeo::kGainOutLabelLeft, 3, 110, 22), QColor(formlook::kTitle), 14,
                     Qt::AlignLeft | Qt::AlignVCenter);
    // Channel indices that each side's show buttons stand for, in this order: inputs 0 and 1,
    // outputs 2 to 7.
    constexpr std::array<int, kInputCount> inputs = {0, 1};
    constexpr std::array<int, kOutputCount> outputs = {2, 3, 4, 5, 6, 7};
    // The returned show groups are kept so that the buttons active at start are looked up among
    // each group's own children, by the names BuildShowButtons gave them.
    GroupBox* showIn = BuildShowButtons(box, QStringLiteral("rzgFftShowChIn"), formgeo::kGainShowGroupLeftIn,
                                        inputs, QStringLiteral("Gain"));
    GroupBox* showOut = BuildShowButtons(box, QStringLiteral("rzgFftShowChOut"),
                                         formgeo::kGainShowGroupLeftOut, outputs, QStringLiteral("Gain"));
    // InA and Out1 are shown at start.
    showIn->findChild<LampButton*>(QStringLiteral("vrbShowAGain"))->SetActive(true);
    showOut->findChild<LampButton*>(QStringLiteral("vrbShow1Gain"))->SetActive(true);

    formw::MakeCurvePanel(&box, QStringLiteral("fftDrawGainIn"), formgeo::kGainPanelIn, kPanelGain);
    formw::MakeCurvePanel(&box, QStringLiteral("fftDrawGainOut"), formgeo::kGainPanelOut, kPanelGain + 1);
}

// The gain page's twin of a channel's gain, mute and polarity controls.
void BuildStrip(GroupBox& group, int ch, int left) {
    GroupBox* strip = formw::MakeGroup(&group, ChannelName(u"rzgGainBackup", ch),
                                       QRect(left, kStripTop, kStripWidth, kStripHeight), Depth::Field);
    formw::MakeChannelTitle(strip, ChannelName(u"lbGainBackupName", ch), ch, QRect(0, 4, kStripWidth, 18),
                            14);
    // mid is 61: the slider lies left of the centre at 29..54 and the meters right of it from x
    // 69, 14 wide.
    const int mid = kStripWidth / 2;
    formw::MakeVerticalSlider(strip, ChannelName(u"isGainBackup", ch), QRect(mid - 32, 28, 26, 150), ch,
                              {-280, 120, 0}, 6);
    // Inputs get one level meter 142 high. Outputs split the same column into a 14-pixel limit
    // meter at y 28 and a 128-high level meter from y 46, so both kinds end at y 174.
    if (IsInput(ch)) {
        CreateFormMeter(strip, ChannelName(u"pbLevelBackup", ch), QRect(mid + 8, 32, 14, 142));
    } else {
        CreateFormMeter(strip, ChannelName(u"pbLimitBackup", ch), QRect(mid + 8, 28, 14, 14));
        CreateFormMeter(strip, ChannelName(u"pbLevelBackup", ch), QRect(mid + 8, 46, 14, 128));
    }
    formw::MakeValueBox(strip, ChannelName(u"cvdGainBackup", ch), QRect(10, 184, kStripWidth - 20, 22), 0,
                        QStringLiteral("+0.0dB"), true);
    // buttonWidth is (122 - 24) / 2 = 49. Mute spans 10..58 and polarity starts at 122 - 10 - 49 =
    // 63, which leaves 10 pixels at each edge and a 4-pixel gap between the buttons.
    const int buttonWidth = (kStripWidth - 24) / 2;
    BitmapButton* mute = formw::MakeToggle(strip, ChannelName(u"rzbMuteBackup", ch), QStringLiteral("Mute"),
                                           QRect(10, 214, buttonWidth, 24), ch, 2);
    mute->SetDownColor(QColor(0xffa3262b));
    // The polarity toggle starts with the caption Normal; the language bindings later pick its
    // text by whether it is down.
    BitmapButton* phase =
        formw::MakeToggle(strip, ChannelName(u"rzbPhaseBackup", ch), QStringLiteral("Normal"),
                          QRect(kStripWidth - 10 - buttonWidth, 214, buttonWidth, 24), ch, 3);
    phase->SetDownColor(QColor(0xff8a5a12));
}

void BuildStrips(GroupBox& box) {
    // The input group is sized for two strips: 2 × 127 + 12 = 266 wide, which holds strips at 8
    // and 135, the second ending at 257.
    GroupBox* inputs = formw::MakeGroup(&box, QStringLiteral("rzgGainInput"),
                                        QRect(8, 4, 2 * kStripStep + 12, 282), Depth::Group);
    formw::MakeTitle(inputs, QStringLiteral("lbGainInput"), QStringLiteral("Input"),
                     QRect(0, 5, inputs->width(), 18), QColor(formlook::kTitle), 13);
    for (int ch = 0; ch < kInputCount; ++ch) {
        BuildStrip(*inputs, ch, 8 + ch * kStripStep);
    }
    // The output group starts 12 pixels after the input group's right edge. QRect::right() is left
    // + width - 1, so 8 + 266 - 1 + 12 = 285. It is kOutputCount × 127 + 12 wide.
    GroupBox* outputs = formw::MakeGroup(
        &box, QStringLiteral("rzgGainOutput"),
        QRect(inputs->geometry().right() + 12, 4, kOutputCount * kStripStep + 12, 282), Depth::Group);
    formw::MakeTitle(outputs, QStringLiteral("lbGainOutput"), QStringLiteral("Output"),
                     QRect(0, 5, outputs->width(), 18), QColor(formlook::kTitle), 13);
    // Output channels run from kInputCount to kChannelCount - 1; subtracting kInputCount restarts
    // their placement at 8 inside the output group.
    for (int ch = kInputCount; ch < kChannelCount; ++ch) {
        BuildStrip(*outputs, ch, 8 + (ch - kInputCount) * kStripStep);
    }
}

} // namespace

// Both boxes must already exist; each builder only adds children to the box it is given.
void BuildGainPage(GroupBox& curveBox, GroupBox& paramBox) {
    BuildOverview(curveBox);
    BuildStrips(paramBox);
}

} // namespace gainpage
