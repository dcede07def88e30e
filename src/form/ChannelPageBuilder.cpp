/*
 * Builds the controls of one channel page into two given group boxes. The curve box gets the
 * title, the Mag and Phase radios, show buttons for the other channels of the same side, three
 * equaliser buttons and the curve panel. The parameter box gets, left to right at fixed x
 * positions, the band table (4 to 540), the band editor (546 to 776), the high-pass (782) and
 * low-pass (882) groups, each 96 wide, and the gain strip (982 to 1068). Each control is named
 * from a stem plus the channel's name or suffix, so other code can look it up by name.
 */
#include "form/ChannelPageBuilder.h"

#include "controls/Controls.h"
#include "controls/FontFace.h"
#include "form/FormCurvePanel.h"
#include "form/FormGeometry.h"
#include "form/FormLook.h"
#include "form/FormMeters.h"
#include "form/FormNames.h"
#include "form/FormWidgets.h"
#include "form/KeyHintLabel.h"
#include "form/ShowButtons.h"
#include "model/Channels.h"
#include "plot/widgets/TMyPEQType8.h"

#include <vector>

namespace channelpage {

namespace {

using formlook::Depth;
using formw::Range;

// Texts the controls carry until the language tables are applied.
const QString kKeyHint =
    QStringLiteral("Frequency  ( \u2190 / \u2192 )      Q(\uFF0B/\uFF0D)     Gain (  \u2191 / \u2193  )");
// Shown by one label above the band table, so the runs of spaces, not separate widgets, set where
// each heading falls over its column.
const QString kBandTitle = QStringLiteral(
    " PEQ       Frequency              Q                    Gain                 Type                Bypass");

// The slope selector's texts, listed by slope from -6 to -48 in steps of 6: a BW item, a BL item
// and, at -12, -24, -36 and -48, an LK item. The start item is given by index (kSlopeItemAtStart),
// so reordering this list changes which text every selector starts on.
QStringList SlopeItems() {
    return {QStringLiteral("BW -6"),  QStringLiteral("BL -6"),  QStringLiteral("BW -12"),
            QStringLiteral("BL -12"), QStringLiteral("LK -12"), QStringLiteral("BW -18"),
            QStringLiteral("BL -18"), QStringLiteral("BW -24"), QStringLiteral("BL -24"),
            QStringLiteral("LK -24"), QStringLiteral("BW -30"), QStringLiteral("BL -30"),
            QStringLiteral("BW -36"), QStringLiteral("BL -36"), QStringLiteral("LK -36"),
            QStringLiteral("BW -42"), QStringLiteral("BL -42"), QStringLiteral("BW -48"),
            QStringLiteral("BL -48"), QStringLiteral("LK -48")};
}
// Index of the start item in SlopeItems: 19 is the last of the 20 items, "LK -48".
constexpr int kSlopeItemAtStart = 19;

// Colours of the band table: its (hidden) column titles take the dim caption, an unbypassed band's
// button is silver.
constexpr TColor kBandTitleColor = 0xA9A19A;
constexpr TColor kBandBypassColor = 0xC0C0C0;

// Fills the curve box: the channel title at the left, the two view radios, the show-button group,
// the three equaliser buttons at their geometry constants and the curve panel below.
void BuildCurveBox(GroupBox& box, int ch) {
    formw::MakeChannelTitle(&box, ChannelName(u"lbFftChannel", ch), ch, QRect(12, 3, 58, 22), 15,
                            Qt::AlignLeft | Qt::AlignVCenter);
    RadioButton* magnitude = formw::MakeRadio(&box, ChannelName(u"rbShowGain", ch), QStringLiteral("Mag"),
                                              QRect(76, 5, 52, 18), ch, QColor(0xff, 0xff, 0x00));
    // Magnitude is the view a new page opens on; the Phase radio is made unchecked.
    magnitude->SetChecked(true);
    formw::MakeRadio(&box, ChannelName(u"rbShowPhase", ch), QStringLiteral("Phase"), QRect(132, 5, 64, 18),
                     ch, QColor(0xc0, 0xc0, 0xc0));

    // Collects the channels of this channel's side other than itself. With kInputCount 2 and
    // kChannelCount 8, channel 0 gets {1} and channel 2 gets {3, 4, 5, 6, 7}.
    std::vector<int> others;
    for (int k = IsInput(ch) ? 0 : kInputCount; k < (IsInput(ch) ? kInputCount : kChannelCount); ++k) {
        if (k != ch) {
            others.push_back(k);
        }
    }
    // The group starts at a different left edge for inputs and outputs.
    BuildShowButtons(box, ChannelName(u"rzgFftShowCh", ch),
                     IsInput(ch) ? formgeo::kShowGroupLeftInput : formgeo::kShowGroupLeftOutput, others,
                     Suffix(ch));

    formw::MakePushButton(&box, ChannelName(u"vrbEqBypass", ch), QStringLiteral("EQ Bypass"),
                          QRect(formgeo::kEqBypassLeft, 3, 76, 21), ch);
    formw::MakePushButton(&box, ChannelName(u"vrbEqReset", ch), QStringLiteral("EQ Reset"),
                          QRect(formgeo::kEqResetLeft, 3, 72, 21), ch);
    formw::MakeLampButton(&box, ChannelName(u"vrbEqShowAll", ch), QStringLiteral("SHOW ALL EQ"),
                          QRect(formgeo::kEqShowAllLeft, 3, 112, 21), ch);

    formw::MakeCurvePanel(&box, ChannelName(u"fftDraw", ch), formgeo::kCurvePanel, ch);
}

// The band table fills most of the parameter box's left part, under its column-title label, with
// one row per band from PeqBandCount(ch).
void BuildBandTable(GroupBox& box, int ch) {
    Label* title = formw::MakeLabel(&box, ChannelName(u"lbEq", ch), kBandTitle, QRect(6, 2, 536, 18),
                                    Qt::AlignLeft | Qt::AlignVCenter);
    title->setFont(formlook::CaptionFont(13));
    title->SetFontColor(QColor(formlook::kDimCaption));
    // The table's properties in the order its layout depends on: size, rows, then the title colour,
    // whose change lays the rows out for this size and fills the type lists.
    auto* table = new TMyPEQType8(&box);
    table->setObjectName(ChannelName(u"peqPeq", ch));
    table->setProperty("formLevel", 0); // no frame of its own
    table->setFont(ClosestFace(QStringLiteral("新細明體"), 13));
    table->setGeometry(4, 18, 536, 270);
    table->SetTag(ch);
    table->SetChannelNumber(PeqBandCount(ch));
    table->SetLabelColor(kBandTitleColor);
    table->SetEditBackColor(colors::clWhite);
    table->SetBypassBackColor(kBandBypassColor);
}

// Band buttons, the selected band's three sliders and value boxes, and the key hint.
void BuildBandEditor(GroupBox& box, int ch) {
    // The editor group starts at x 546, just right of the band table, which runs from x 4 for 536
    // pixels.
    GroupBox* group =
        formw::MakeGroup(&box, ChannelName(u"rzgEqParam", ch), QRect(546, 4, 230, 282), Depth::Group);
    formw::MakeTitle(group, ChannelName(u"lbEqParam", ch), QStringLiteral("PEQ Parameter"),
                     QRect(0, 5, 230, 18), QColor(formlook::kTitle), 12);

    const int bands = PeqBandCount(ch);
    constexpr int kBandButton = 22;
    constexpr int kBandGap = 2;
    // Width of the centred button row, with no gap after the last button. With 9 bands: 9·22 + 8·2
    // = 214, so the row starts at (230 − 214) / 2 = 8, and band 9 sits at 8 + 8·24 = 200 and ends
    // at 222. With 8 bands: 190 wide, starting at 20.
    const int rowWidth = bands * kBandButton + (bands - 1) * kBandGap;
    for (int band = 1; band <= bands; ++band) {
        // Name and caption count bands from 1, but the button's index in its group is band − 1,
        // counting from 0.
        BitmapButton* button = formw::MakeGroupButton(
            group, QStringLiteral("rzbEq") + QString::number(band) + SideAndTail(ch), QString::number(band),
            QRect((230 - rowWidth) / 2 + (band - 1) * (kBandButton + kBandGap), 28, kBandButton, kBandButton),
            band - 1, ch + 1);
        button->setFont(formlook::TitleFont(11));
    }

    // One slider column. The loop below builds Freq, Q and Gain from the three rows, in that
    // order.
    struct Column {
        const char16_t* label;
        const char16_t* slider;
        const char16_t* box;
        const char* caption;
        Range range;
        int pageSize;
        const char* text;
        bool tagged; // the frequency box serves the key stepping and carries the channel
    };
    const Column columns[] = {
        {u"lbEqFreq", u"isEqFreq", u"cvdEqFreq", "Freq", {0, 300, 0}, 15, "19.7Hz", true},
        {u"lbEqBw", u"isEqBw", u"cvdEqBw", "Q", {0, 100, 0}, 5, "0.4", false},
        {u"lbEqGain", u"isEqGain", u"cvdEqGain", "Gain", {0, 240, 120}, 3, "+0.0dB", false},
    };
    constexpr int kColumnWidth = 68;
    constexpr int kFirstColumn = 12;
    // The columns start at x 12, 81 and 150 and are 68 wide, so the last one ends at 218, inside
    // the 230-wide group. Each slider is centred in its column at x + 21.
    for (int i = 0; i < 3; ++i) {
        const Column& c = columns[i];
        const int x = kFirstColumn + i * (kColumnWidth + 1);
        formw::MakeLabel(group, ChannelName(c.label, ch), QString::fromLatin1(c.caption),
                         QRect(x, 56, kColumnWidth, 16));
        formw::MakeVerticalSlider(group, ChannelName(c.slider, ch),
                                  QRect(x + kColumnWidth / 2 - 13, 74, 26, 120), ch, c.range, c.pageSize);
        // Only the frequency box is handed the channel; the Q and gain boxes get 0.
        formw::MakeValueBox(group, ChannelName(c.box, ch), QRect(x + 2, 198, kColumnWidth - 4, 22),
                            c.tagged ? ch : 0, QString::fromLatin1(c.text), true);
    }
    // The hint wraps between its items, in every language.
    auto* hint = new KeyHintLabel(kKeyHint, group);
    hint->setObjectName(ChannelName(u"lbFftParam", ch));
    hint->setGeometry(QRect(8, 228, 214, 48));
    hint->setAlignment(Qt::AlignCenter);
    hint->setFont(formlook::CaptionFont(10));
    hint->SetFontColor(QColor(formlook::kDimCaption));
}

// One filter editor: frequency group (caption, slider, box) over the slope group (caption,
// selector, bypass toggle). `family` is "LowCut" (high-pass) or "HighCut" (low-pass).
void BuildFilter(GroupBox& box, int ch, const QString& family, const QString& caption, int left, int position,
                 const QString& text) {
    // Used only for the outer group. The inner names put "Freq" or "Slop" between family and
    // suffix; for example "rzg" with "LowCut" gives "rzgLowCut" plus the channel suffix.
    const auto name = [&](const QString& stem) { return stem + family + Suffix(ch); };
    GroupBox* group =
        formw::MakeGroup(&box, name(QStringLiteral("rzg")), QRect(left, 4, 96, 282), Depth::Group);

    GroupBox* freq =
        formw::MakeGroup(group, QStringLiteral("rzg") + family + QStringLiteral("Freq") + Suffix(ch),
                         QRect(4, 4, 88, 188), Depth::Field);
    formw::MakeTitle(freq, QStringLiteral("lb") + family + QStringLiteral("Freq") + Suffix(ch), caption,
                     QRect(0, 5, 88, 16), QColor(formlook::kTitle), 12);
    // Same 0 to 300 range and page size as the band frequency slider. BuildChannelPage starts the
    // high-pass at 0 and the low-pass at 300, one at each end of the range.
    formw::MakeVerticalSlider(freq, QStringLiteral("is") + family + QStringLiteral("Freq") + Suffix(ch),
                              QRect(31, 24, 26, 130), ch, {0, 300, position}, 15);
    formw::MakeValueBox(freq, QStringLiteral("cvd") + family + QStringLiteral("Freq") + Suffix(ch),
                        QRect(6, 158, 76, 22), 0, text, true);

    GroupBox* slope =
        formw::MakeGroup(group, QStringLiteral("rzg") + family + QStringLiteral("Slop") + Suffix(ch),
                         QRect(4, 196, 88, 82), Depth::Field);
    formw::MakeLabel(slope, QStringLiteral("lb") + family + QStringLiteral("Slop") + Suffix(ch),
                     QStringLiteral("Slope"), QRect(0, 3, 88, 16));
    // Every slope selector starts on item kSlopeItemAtStart of the same list.
    formw::MakeSelector(slope, QStringLiteral("rzc") + family + QStringLiteral("Slop") + Suffix(ch),
                        QRect(6, 21, 76, 24), ch, SlopeItems(), kSlopeItemAtStart);
    BitmapButton* bypass =
        formw::MakeToggle(slope, QStringLiteral("rzb") + family + QStringLiteral("Bypass") + Suffix(ch),
                          QStringLiteral("Bypass"), QRect(6, 51, 76, 24), ch, 1);
    bypass->SetDownColor(QColor(0xff8a5a12));
}

// Gain, meter, mute and polarity of the channel page.
void BuildGainStrip(GroupBox& box, int ch) {
    // The strip starts at x 982, just right of the low-pass group (882 + 96 = 978).
    GroupBox* group =
        formw::MakeGroup(&box, ChannelName(u"rzgGain", ch), QRect(982, 4, 86, 282), Depth::Group);
    formw::MakeChannelTitle(group, ChannelName(u"lbGainName", ch), ch, QRect(0, 4, 86, 18), 14);
    formw::MakeSmallLabel(group, ChannelName(u"lbGain", ch), QStringLiteral("Gain"), QRect(0, 22, 86, 14));
    // The gain slider runs from −280 to 120 and starts at 0, which matches the "+0.0dB" text the
    // value box starts with.
    formw::MakeVerticalSlider(group, ChannelName(u"isGain", ch), QRect(14, 40, 26, 150), ch, {-280, 120, 0},
                              6);
    // Both layouts end their meters at y 186. An input gets one meter from 44, 142 tall. An output
    // gets a 14-pixel lamp at 40 and a shorter meter from 58, 128 tall.
    if (IsInput(ch)) {
        CreateFormMeter(group, ChannelName(u"pbLevel", ch), QRect(50, 44, 14, 142));
    } else {
        CreateFormMeter(group, ChannelName(u"pbLimit", ch), QRect(50, 40, 14, 14));
        CreateFormMeter(group, ChannelName(u"pbLevel", ch), QRect(50, 58, 14, 128));
    }
    formw::MakeValueBox(group, ChannelName(u"cvdGain", ch), QRect(6, 194, 74, 22), 0,
                        QStringLiteral("+0.0dB"), true);
    BitmapButton* mute = formw::MakeToggle(group, ChannelName(u"rzbMute", ch), QStringLiteral("Mute"),
                                           QRect(6, 222, 74, 24), ch, 2);
    mute->SetDownColor(QColor(0xffa3262b));
    BitmapButton* phase = formw::MakeToggle(group, ChannelName(u"rzbPhase", ch), QStringLiteral("Normal"),
                                            QRect(6, 250, 74, 24), ch, 1);
    phase->SetDownColor(QColor(0xff8a5a12));
}

void BuildChannelPage(GroupBox& curveBox, GroupBox& paramBox, int ch) {
    BuildCurveBox(curveBox, ch);
    BuildBandTable(paramBox, ch);
    BuildBandEditor(paramBox, ch);
    // The filters fill the gap between the band editor, which ends at 776, and the gain strip,
    // which starts at 982. Each gets its own family stem, caption, slider start and start text.
    BuildFilter(paramBox, ch, QStringLiteral("LowCut"), QStringLiteral("HighPass"), 782, 0,
                QStringLiteral("19.7Hz"));
    BuildFilter(paramBox, ch, QStringLiteral("HighCut"), QStringLiteral("LowPass"), 882, 300,
                QStringLiteral("20.16KHz"));
    BuildGainStrip(paramBox, ch);
}

} // namespace

// Builds nothing when ch is not an input channel, so a caller may pass any channel number.
void BuildInputChannelPage(GroupBox& curveBox, GroupBox& paramBox, int ch) {
    if (IsInput(ch)) {
        BuildChannelPage(curveBox, paramBox, ch);
    }
}

// Builds nothing when ch is not an output channel.
void BuildOutputChannelPage(GroupBox& curveBox, GroupBox& paramBox, int ch) {
    if (IsOutput(ch)) {
        BuildChannelPage(curveBox, paramBox, ch);
    }
}

} // namespace channelpage
