/*
 * Builds the fixed parts of the main window. These are the function bar with its page buttons and
 * link button, the page area with its background pictures and each page's hidden curve and
 * parameter boxes, and the preset bar with its connection status. Places come from formgeo and
 * names from PageName, so a page's button and boxes share one name part. Page buttons are
 * PageButton objects set up by hand, each with a face rect that FaceOf computes.
 */
#include "form/FrameBuilder.h"

#include "controls/Controls.h"
#include "form/FormGeometry.h"
#include "form/FormLook.h"
#include "form/FormNames.h"
#include "form/FormWidgets.h"
#include "form/PageButton.h"
#include "form/Picture.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace framebuilder {

namespace {

// Exclusive group of the page buttons; the link button uses index 0 and so stays out of it.
constexpr int kPageButtonGroup = 1;
constexpr int kFaceGap = 2;
constexpr int kOuterHalfFace = 28; // half a face where a button has no neighbour on that side

const QColor kLime(0x00, 0xFF, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Captions on the page buttons. They match PageName except for the equaliser, captioned "GEQ"
// while its names use "Geq"; channel pages and out-of-range numbers fall to Suffix.
QString PageCaption(int page) {
    switch (page) {
    case menupage::kComp:
        return QStringLiteral("Comp");
    case menupage::kDelay:
        return QStringLiteral("Delay");
    case menupage::kGain:
        return QStringLiteral("Gain");
    case menupage::kMatrix:
        return QStringLiteral("Matrix");
    case menupage::kGate:
        return QStringLiteral("Gate");
    case menupage::kLimit:
        return QStringLiteral("Limit");
    case menupage::kGeq:
        return QStringLiteral("GEQ");
    default:
        return Suffix(page);
    }
}

// The face of button i: from the midpoint between its centre and its left neighbour's to the one
// on its right, a little apart; never outside the button or the bar.
QRect FaceOf(std::size_t i) {
    const auto& places = formgeo::kPageButtons;
    const int half = formgeo::kPageButtonWidth / 2;
    const int centre = places[i].left + half;
    // Made-up example: width 60 and buttons at 40, 100 and 160. For the middle button the centre
    // is 130, the left edge is (70 + 130) / 2 + 1 = 101 and the right edge is (130 + 190) / 2 - 1
    // = 159.
    const int leftEdge =
        i == 0 ? centre - kOuterHalfFace : (places[i - 1].left + half + centre) / 2 + kFaceGap / 2;
    const int rightEdge = i + 1 == places.size() ? centre + kOuterHalfFace
                                                 : (centre + places[i + 1].left + half) / 2 - kFaceGap / 2;
    // Edges are clamped to the button and to the bar's left edge, then made button-local. In the
    // example left is 101 - 100 = 1 and right is 159 - 100 = 59, so the face is 58 wide and one
    // pixel clear of the top and bottom.
    const int left = std::max({leftEdge, places[i].left, 0}) - places[i].left;
    const int right = std::min(rightEdge, places[i].left + formgeo::kPageButtonWidth) - places[i].left;
    return QRect(left, 1, right - left, formgeo::kPageButtonHeight - 2);
}

// The connection's state between the preset's address and the Store button: the interface and
// the network address on top, the USB state and the device ID below. The conversation writes them.
void BuildConnectionStatus(GroupBox& bar) {
    constexpr int kLeft = 548;
    constexpr int kRight = 858;
    constexpr int kSplit = 640;
    constexpr int kRowHeight = 17;
    // Two 17-pixel rows plus a pixel above and below make a frame 310 wide and 36 high, 5 pixels
    // down.
    const QRect frame(kLeft, 5, kRight - kLeft, 2 * kRowHeight + 2);
    // The framed box is made before the four fields, so as the earlier sibling it lies beneath
    // them.
    Label* box = formw::MakeLabel(&bar, QStringLiteral("lConnection"), QString(), frame);
    box->setFrameShape(QFrame::StyledPanel);
    const auto field = [&bar](const char* name, const QRect& place, QRgb colour) {
        Label* label = formw::MakeLabel(&bar, QString::fromLatin1(name), QString(), place,
                                        Qt::AlignLeft | Qt::AlignVCenter);
        label->setFont(formlook::CaptionFont(11));
        label->SetFontColor(QColor(colour));
        label->setIndent(6);
        // A long port path is cut rather than spilling over its neighbour.
        label->SetFitInside(label, 11);
        return label;
    };
    // Rows start one pixel inside the frame; the split at 640 leaves 92 pixels for the left column
    // and 218 for the right.
    const int top = frame.top() + 1;
    field("lbConInterface", QRect(kLeft, top, kSplit - kLeft, kRowHeight), formlook::kTitle);
    field("lbShowIp", QRect(kSplit, top, kRight - kSplit, kRowHeight), formlook::kTitle);
    field("lbStatus", QRect(kLeft, top + kRowHeight, kSplit - kLeft, kRowHeight), formlook::kDimCaption);
    field("lbShowIdNumber", QRect(kSplit, top + kRowHeight, kRight - kSplit, kRowHeight),
          formlook::kDimCaption);
}

} // namespace

GroupBox* BuildFunctionBar(QWidget& root) {
    GroupBox* bar =
        formw::MakeGroup(&root, QStringLiteral("rzgFunction"), formgeo::kFunctionBar, formlook::Depth::Page);
    for (std::size_t i = 0; i < formgeo::kPageButtons.size(); ++i) {
        const int page = formgeo::kPageButtons[i].page;
        auto* button = new PageButton(bar);
        // Object names use PageName, as in "rzbMenuGeq", while the caption comes from PageCaption.
        button->setObjectName(QStringLiteral("rzbMenu") + PageName(page));
        button->setGeometry(formgeo::kPageButtons[i].left, formgeo::kPageButtonTop, formgeo::kPageButtonWidth,
                            formgeo::kPageButtonHeight);
        button->SetFaceRect(FaceOf(i));
        button->SetTag(page);
        button->SetGroupIndex(kPageButtonGroup);
        button->SetCaption(PageCaption(page));
        button->setFont(formlook::TitleFont(15));
        button->SetFontColor(page == menupage::kGain ? kLime : kWhite);
        button->SetUpColor(QColor(0xff2a2e33));
        button->SetDownColor(QColor(0xff1c4f7a));
        if (page == menupage::kGain) {
            button->SetDown(true);
        }
        // Set by hand here, since these buttons are not made through the formw factories that set
        // it.
        button->SetKeyboardReachable(true);
    }
    // Tag 0 and group index 0 keep the link button apart from the page buttons' group 1.
    BitmapButton* link = formw::MakeGroupButton(bar, QStringLiteral("rzbMenuLink"), QStringLiteral("OffLine"),
                                                formgeo::kLinkButton, 0, 0);
    link->setFont(formlook::TitleFont(13));
    link->SetUpColor(QColor(0xff4a2a2a));
    link->SetDownColor(QColor(0xff2a5a34));
    return bar;
}

GroupBox* BuildPageArea(QWidget& root) {
    GroupBox* area =
        formw::MakeGroup(&root, QStringLiteral("rzgMain"), formgeo::kPageArea, formlook::Depth::Page);
    // Overrides the level that MakeGroup stored, so the style sheet's formLevel 0 rule makes the
    // area transparent and borderless.
    area->setProperty("formLevel", 0);
    // Background pictures, first so they lie behind every page. The editor has no pictures of its
    // own for them; they keep their places for the layout and stay transparent.
    const int lowerHeight = formgeo::kPageArea.height() - formgeo::kBaseSplit;
    const int rightWidth = formgeo::kPageArea.width() - formgeo::kRightBaseLeft;
    const std::array<std::pair<const char*, QRect>, 4> pictures = {{
        {"imLeftUpBase", QRect(0, 0, formgeo::kLeftBaseWidth, formgeo::kBaseSplit)},
        {"imRightUpBase", QRect(formgeo::kRightBaseLeft, 0, rightWidth, formgeo::kBaseSplit)},
        {"imLeftDownBase", QRect(0, formgeo::kBaseSplit, formgeo::kLeftBaseWidth, lowerHeight)},
        {"imRightDownBase", QRect(formgeo::kRightBaseLeft, formgeo::kBaseSplit, rightWidth, lowerHeight)},
    }};
    for (const auto& [name, place] : pictures) {
        auto* picture = new Picture(area);
        picture->setObjectName(QString::fromLatin1(name));
        picture->setGeometry(place);
        // Mouse events pass through the pictures to the area beneath them.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return area;
}

GroupBox* BuildCurveBox(GroupBox& pageArea, int page) {
    // Every page's curve box gets the same place, so the boxes overlap and all start hidden.
    GroupBox* box = formw::MakeGroup(&pageArea, QStringLiteral("rzgFft") + PageName(page), formgeo::kCurveBox,
                                     formlook::Depth::Page);
    box->hide();
    return box;
}

GroupBox* BuildParamBox(GroupBox& pageArea, int page) {
    GroupBox* box = formw::MakeGroup(&pageArea, QStringLiteral("rzgParam") + PageName(page),
                                     formgeo::kParamBox, formlook::Depth::Page);
    box->hide();
    return box;
}

GroupBox* BuildPresetBar(QWidget& root) {
    GroupBox* bar =
        formw::MakeGroup(&root, QStringLiteral("rzgPreset"), formgeo::kPresetBar, formlook::Depth::Page);
    const int h = formgeo::kPresetBar.height();
    formw::MakeLabel(bar, QStringLiteral("lPreset"), QStringLiteral("Preset"), QRect(14, 0, 60, h),
                     Qt::AlignRight | Qt::AlignVCenter);
    Label* number = formw::MakeTitle(bar, QStringLiteral("lbPstNum"), QStringLiteral("F00"),
                                     QRect(82, 9, 54, 26), QColor(0xff93d1ff), 15);
    number->setFrameShape(QFrame::StyledPanel);
    Label* name = formw::MakeTitle(bar, QStringLiteral("lbPstName"), QString(), QRect(144, 9, 240, 26),
                                   QColor(formlook::kTitle), 14, Qt::AlignLeft | Qt::AlignVCenter);
    name->setIndent(8);
    name->setFrameShape(QFrame::StyledPanel);
    formw::MakeLabel(bar, QStringLiteral("lAddress"), QStringLiteral("Address"), QRect(410, 0, 70, h),
                     Qt::AlignRight | Qt::AlignVCenter);
    Label* address = formw::MakeTitle(bar, QStringLiteral("lbAddressId"), QStringLiteral("1"),
                                      QRect(488, 9, 44, 26), QColor(0xff93d1ff), 15);
    address->setFrameShape(QFrame::StyledPanel);
    BuildConnectionStatus(*bar);
    // Store starts at 870, twelve pixels past the connection box's right edge at 858, and Recall
    // at 982, twelve pixels after Store's 100-pixel width.
    for (const auto& [name, caption, left] :
         {std::tuple{"bStore", "Store", 870}, {"bRecall", "Recall", 982}}) {
        PushButton* button = formw::MakePushButton(bar, QString::fromLatin1(name),
                                                   QString::fromLatin1(caption), QRect(left, 8, 100, 28), 0);
        button->setFont(formlook::TitleFont(12));
    }
    return bar;
}

} // namespace framebuilder
