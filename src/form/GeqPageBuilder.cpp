/*
 * Builds the graphic-equaliser page as two stacked copies, one per input: a curve area in the
 * curve box and a slider block in the parameter box, plus one input selector group. BuildCurveArea
 * and BuildSliderBlock return their group, so BuildGeqPage can hide every input's pair but input
 * 0's. The selector's buttons are made with input 0's already down. Band controls are named by
 * BandName, which puts a two-digit band number before the channel suffix.
 */
#include "form/GeqPageBuilder.h"

#include "controls/Controls.h"
#include "form/FormCurvePanel.h"
#include "form/FormGeometry.h"
#include "form/FormLook.h"
#include "form/FormNames.h"
#include "form/FormWidgets.h"
#include "model/Channels.h"

#include <array>

namespace geqpage {

namespace {

using formlook::Depth;

// Band captions in band order, index 0 for the first band; BuildSliderBlock reads them by band
// index.
constexpr std::array<const char*, kGeqBands> kBandCaptions = {
    "20",    "25",  "31.5", "40",   "50",  "63",  "80",    "100",   "125",  "160", "200",
    "250",   "315", "400",  "500",  "630", "800", "1K",    "1.25K", "1.6K", "2K",  "2.5K",
    "3.15K", "4K",  "5K",   "6.3K", "8K",  "10K", "12.5K", "16K",   "20K"};
constexpr int kFirstGeqPanel = 10; // PanelNumber of InA's panel; InB's is 11
constexpr int kBlockLeft = 92;
constexpr int kColumnWidth = 31;
constexpr int kSliderTop = 42;
constexpr int kSliderHeight = 206;

// Band numbers are 1-based and padded to two digits: band 0 gives the stem, then "01", then
// Suffix(ch); band 30 gives "31".
QString BandName(const char16_t* stem, int band, int ch) {
    return QString::fromUtf16(stem) + QStringLiteral("%1").arg(band + 1, 2, 10, QLatin1Char('0')) +
           Suffix(ch);
}

GroupBox* BuildCurveArea(GroupBox& box, int ch) {
    // Each area fills the whole curve box from its origin, so the two inputs' areas lie exactly on
    // top of each other.
    GroupBox* area = formw::MakeGroup(&box, ChannelName(u"rzgFftGeq", ch),
                                      QRect(QPoint(0, 0), formgeo::kCurveBox.size()), Depth::Page);
    formw::MakeChannelTitle(area, ChannelName(u"lbFftChGeq", ch), ch, QRect(12, 3, 80, 22), 15,
                            Qt::AlignLeft | Qt::AlignVCenter);
    formw::MakeSmallLabel(area, ChannelName(u"lbFftGeqTitle", ch), QStringLiteral("Graphic EQ"),
                          QRect(56, 3, 200, 22), Qt::AlignLeft | Qt::AlignVCenter);
    formw::MakePushButton(area, ChannelName(u"vrbEqBypassGeq", ch), QStringLiteral("EQ Bypass"),
                          QRect(formgeo::kEqBypassLeft, 3, 76, 21), ch);
    formw::MakePushButton(area, ChannelName(u"vrbEqResetGeq", ch), QStringLiteral("EQ Reset"),
                          QRect(formgeo::kEqResetLeft, 3, 72, 21), ch);
    formw::MakeCurvePanel(area, ChannelName(u"fftDrawGeq", ch), formgeo::kCurvePanel, kFirstGeqPanel + ch);
    return area;
}

GroupBox* BuildSliderBlock(GroupBox& box, int ch) {
    // 16 pixels of margin plus one 31-wide column per band: for 31 bands, 16 + 961 = 977.
    const int width = 2 * 8 + kGeqBands * kColumnWidth;
    GroupBox* block =
        formw::MakeGroup(&box, ChannelName(u"rzgGeq", ch), QRect(kBlockLeft, 4, width, 282), Depth::Group);
    // The block title keeps the window definition's spelling: "lbGeqinA" for InA.
    formw::MakeChannelTitle(block, ch == 0 ? QStringLiteral("lbGeqinA") : QStringLiteral("lbGeqInB"), ch,
                            QRect(10, 4, 60, 18), 13, Qt::AlignLeft | Qt::AlignVCenter);
    for (int band = 0; band < kGeqBands; ++band) {
        // Column x is 8 + 31 × band. The 26-wide slider is centred in it at x + 2. The gain label
        // spans the column at y 24, and the frequency label at y 42 + 206 + 6 = 254 is 2 pixels
        // wider on each side.
        const int x = 8 + band * kColumnWidth;
        Label* gain = formw::MakeSmallLabel(block, BandName(u"lbGeqGainCh", band, ch),
                                            QStringLiteral("+ 0.0"), QRect(x, 24, kColumnWidth, 14));
        gain->setFont(formlook::CondensedFont(10));
        gain->SetFontColor(QColor(0xff93d1ff));
        // The slider's tag is the band index, not the channel as on the gain page's sliders.
        formw::MakeVerticalSlider(block, BandName(u"isGeqCh", band, ch),
                                  QRect(x + (kColumnWidth - 26) / 2, kSliderTop, 26, kSliderHeight), band,
                                  {0, 240, 120}, 6);
        Label* freq =
            formw::MakeSmallLabel(block, BandName(u"lbGeqFreqCh", band, ch),
                                  QString::fromLatin1(kBandCaptions[static_cast<std::size_t>(band)]),
                                  QRect(x - 2, kSliderTop + kSliderHeight + 6, kColumnWidth + 4, 14));
        freq->setFont(formlook::CaptionFont(9));
    }
    return block;
}

} // namespace

void BuildGeqPage(GroupBox& curveBox, GroupBox& paramBox) {
    // InB first, so that InA's pair lies in front at start. Only the pair in front is shown: the
    // other one's sliders must take neither the focus nor a key. The Tab order is the order of
    // making and follows the layout: the pair's EQ buttons above, then the input selector on the
    // left, then the pair's sliders.
    for (int ch = kInputCount - 1; ch >= 0; --ch) {
        BuildCurveArea(curveBox, ch)->setVisible(ch == 0);
    }
    // The selector spans x 8..85, left of the slider blocks at kBlockLeft 92.
    GroupBox* select =
        formw::MakeGroup(&paramBox, QStringLiteral("rzgGeqSelect"), QRect(8, 4, 78, 282), Depth::Group);
    formw::MakeSmallLabel(select, QStringLiteral("lbGeqSelect"), QStringLiteral("Input"),
                          QRect(0, 8, 78, 16));
    for (int ch = 0; ch < kInputCount; ++ch) {
        // Buttons are 40 apart from y 30: input 0 at 30, input 1 at 70. Only input 0 starts down,
        // matching the pair left visible.
        BitmapButton* button = formw::MakeGroupButton(select, ChannelName(u"rzbGeqSel", ch), Suffix(ch),
                                                      QRect(8, 30 + ch * 40, 62, 32), ch, 1);
        button->setFont(formlook::TitleFont(13));
        formw::SetChannelCaptionColor(*button, ch);
        button->SetDownColor(QColor(0xff1c4f7a));
        if (ch == 0) {
            button->SetDown(true);
        }
    }
    // The same back-to-front order as the curve areas, so each input's block is stacked like its
    // curve area.
    for (int ch = kInputCount - 1; ch >= 0; --ch) {
        BuildSliderBlock(paramBox, ch)->setVisible(ch == 0);
    }
}

} // namespace geqpage
