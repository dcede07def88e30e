/*
 * Builds the routing page's widgets by name. The curve box gets one signal-flow row per input and
 * per output, each made of a name block and a line of captioned blocks, with a paint box between
 * the input rows and the output rows. The parameter box gets one group per output, holding a
 * routing toggle, a label, a value box and an up-down control per input. Each block label and name
 * label carries its channel as Tag, and each widget name joins a stem, In or Out, and the
 * channel's tail or output number.
 */
#include "form/RoutingPageBuilder.h"

#include "controls/Controls.h"
#include "form/FormGeometry.h"
#include "form/FormLook.h"
#include "form/FormNames.h"
#include "form/FormWidgets.h"
#include "form/PaintBox.h"
#include "form/Shape.h"
#include "model/Channels.h"

#include <array>

namespace routingpage {

namespace {

using formlook::Depth;

// stem goes into the block's shape and label names; caption is the text shown on the block.
struct Block {
    const char* stem;
    const char* caption;
};
// Entry k is placed at formgeo::kMatrixInBlockLefts[k].
constexpr std::array<Block, 6> kInputBlocks = {{{"Gain", "GAIN"},
                                                {"Gate", "GATE"},
                                                {"Geq", "GEQ"},
                                                {"Peq", "PEQ"},
                                                {"HpLp", "HP/LP"},
                                                {"Delay", "DELAY"}}};
// Entry k is placed at formgeo::kMatrixOutBlockLefts[k], in addition to the XOVER block each
// output row gets.
constexpr std::array<Block, 6> kOutputBlocks = {{{"Peq", "PEQ"},
                                                 {"Gain", "GAIN"},
                                                 {"Comp", "COMP"},
                                                 {"Phase", "LIMIT"},
                                                 {"Delay", "DELAY"},
                                                 {"Mute", "MUTE"}}};

const QColor kNameBlock(0xff2e3740);

// A rounded block with its caption label on top; the label carries the channel.
void BuildBlock(Panel& row, const QString& stemAndSide, int ch, const QString& caption, const QRect& place,
                const QColor& color) {
    // The shape is made before the label on the same rectangle, so the label stacks above it as
    // the later sibling.
    auto* shape = new Shape(&row);
    shape->setObjectName(QStringLiteral("sp") + stemAndSide);
    shape->setGeometry(place);
    shape->SetColor(color);
    Label* label = formw::MakeLabel(&row, QStringLiteral("lb") + stemAndSide, caption, place);
    label->SetTag(ch);
    label->setFont(formlook::TitleFont(10));
    label->SetFontColor(Qt::white);
}

// The smallest size a long channel name is written at before it is cut.
constexpr int kSmallestNamePixels = 7;

// Name block: the channel's suffix above its name.
void BuildNameBlock(Panel& row, int ch, int shapeLeft, int shapeWidth, int nameLeft, int chNameLeft,
                    int labelWidth, int top, int height) {
    // An input channel gives "In" plus ChannelTail(ch), so its widgets are named
    // spMatrixNameIn..., lbMatrixNameIn... and lbMatrixChNameIn....
    const QString side = (IsInput(ch) ? QStringLiteral("In") : QStringLiteral("Out")) + ChannelTail(ch);
    auto* shape = new Shape(&row);
    shape->setObjectName(QStringLiteral("spMatrixName") + side);
    shape->setGeometry(shapeLeft, top, shapeWidth, height);
    shape->SetColor(kNameBlock);
    shape->SetBorderColor(formlook::ChannelTextColor(ch));
    // The block splits in two. With height 31, half is 15: the title gets 15 rows from top+1, and
    // the name label gets 31 - 15 - 1 = 15 rows from top+15.
    const int half = height / 2;
    Label* name = formw::MakeChannelTitle(&row, QStringLiteral("lbMatrixName") + side, ch,
                                          QRect(nameLeft, top + 1, labelWidth, half), 11,
                                          Qt::AlignLeft | Qt::AlignVCenter);
    name->setIndent(6);
    name->SetTag(ch);
    Label* chName = formw::MakeLabel(&row, QStringLiteral("lbMatrixChName") + side, QString(),
                                     QRect(chNameLeft, top + half, labelWidth, height - half - 1),
                                     Qt::AlignLeft | Qt::AlignVCenter);
    chName->setIndent(6);
    chName->setFont(formlook::CaptionFont(10));
    chName->SetTag(ch);
    // A name of eight wide letters stays inside its block.
    chName->SetFitInside(shape, kSmallestNamePixels);
    // A click on the name opens its name box; Tab and Space do as well.
    chName->SetKeyboardReachable(true);
}

void BuildSignalFlow(GroupBox& box) {
    const QColor teal(formlook::kMatrixBlock);
    // Input rows stand 120 apart from top 70: input 0 at 70, input 1 at 190.
    for (int i = 0; i < kInputCount; ++i) {
        Panel* row = formw::MakePanel(
            &box, QStringLiteral("plMatrixIn") + ChannelTail(i),
            QRect(formgeo::kMatrixInLeft, 70 + 120 * i, formgeo::kMatrixInWidth, formgeo::kMatrixInHeight),
            Qt::black);
        BuildNameBlock(*row, i, 0, formgeo::kMatrixInNameShapeWidth, 0, 0, formgeo::kMatrixInNameWidth, 2,
                       31);
        for (std::size_t k = 0; k < kInputBlocks.size(); ++k) {
            BuildBlock(*row,
                       QStringLiteral("Matrix") + QString::fromLatin1(kInputBlocks[k].stem) +
                           QStringLiteral("In") + ChannelTail(i),
                       i, QString::fromLatin1(kInputBlocks[k].caption),
                       QRect(formgeo::kMatrixInBlockLefts[k], 3, formgeo::kMatrixBlockWidth, 29), teal);
        }
    }
    // Made after the input rows and before the output rows, the paint box stacks above the input
    // rows and below the output rows.
    auto* lines = new PaintBox(&box);
    lines->setObjectName(QStringLiteral("pbMatrix"));
    lines->setGeometry(formgeo::kMatrixPaintBox);
    for (int n = 1; n <= kOutputCount; ++n) {
        // Output n passes channel n + 1 to its blocks and name block, while its widget names use n
        // itself.
        const int ch = n + 1;
        // Output rows stand 40 apart from top 30: output 1 at 30, output 3 at 110.
        Panel* row = formw::MakePanel(&box, QStringLiteral("plMatrixOut") + QString::number(n),
                                      QRect(formgeo::kMatrixOutLeft, 30 + 40 * (n - 1),
                                            formgeo::kMatrixOutWidth, formgeo::kMatrixOutHeight),
                                      Qt::black);
        const QString side = QStringLiteral("Out") + QString::number(n);
        BuildBlock(*row, QStringLiteral("MatrixXover") + side, ch, QStringLiteral("XOVER"),
                   QRect(formgeo::kMatrixOutXoverLeft, 2, formgeo::kMatrixBlockWidth, 26), teal);
        for (std::size_t k = 0; k < kOutputBlocks.size(); ++k) {
            BuildBlock(*row, QStringLiteral("Matrix") + QString::fromLatin1(kOutputBlocks[k].stem) + side, ch,
                       QString::fromLatin1(kOutputBlocks[k].caption),
                       QRect(formgeo::kMatrixOutBlockLefts[k], 2, formgeo::kMatrixBlockWidth, 26), teal);
        }
        // The output name block gets its own lefts for shape, title and name, where the input row
        // starts all three at 0.
        BuildNameBlock(*row, ch, formgeo::kMatrixOutNameShapeLeft, formgeo::kMatrixOutNameShapeWidth,
                       formgeo::kMatrixOutNameLeft, formgeo::kMatrixOutChNameLeft,
                       formgeo::kMatrixOutNameWidth, 2, 26);
    }
}

// Routing buttons and mix levels of output n.
void BuildOutputGroup(GroupBox& box, int n, int left) {
    const int ch = n + 1;
    const QString out = QStringLiteral("Out") + QString::number(n);
    GroupBox* group =
        formw::MakeGroup(&box, QStringLiteral("rzgMatrix") + out, QRect(left, 4, 170, 282), Depth::Group);
    formw::MakeChannelTitle(group, QStringLiteral("lbMatrix") + out, ch, QRect(0, 6, 170, 20), 14);
    for (int input = 0; input < kInputCount; ++input) {
        // Input 0 names its widgets with A, and every later input with B.
        const QString x = input == 0 ? QStringLiteral("A") : QStringLiteral("B");
        // Each input's controls start 120 apart from 36 (input 0 at 36, input 1 at 156), with the
        // label 38, the value box 56 and the up-down 54 below that top.
        const int top = 36 + input * 120;
        BitmapButton* route =
            formw::MakeToggle(group, QStringLiteral("rzb") + x + QStringLiteral("Matrix") + out,
                              Suffix(input), QRect(12, top, 146, 30), input, input + 1);
        route->setFont(formlook::TitleFont(12));
        formw::SetChannelCaptionColor(*route, input);
        route->SetDownColor(QColor(0xff1c4f7a));
        formw::MakeSmallLabel(group, QStringLiteral("lbMix") + x + out, QStringLiteral("Mix level"),
                              QRect(12, top + 38, 146, 14), Qt::AlignLeft | Qt::AlignVCenter);
        formw::MakeValueBox(group, QStringLiteral("cvd") + x + QStringLiteral("Matrix") + out,
                            QRect(12, top + 56, 118, 26), input, QStringLiteral("+0.0dB"), false);
        formw::MakeUpDown(group, QStringLiteral("udMixGain") + x + out, QRect(134, top + 54, 24, 30), input,
                          {-280, 0, 0});
    }
}

} // namespace

void BuildRoutingPage(GroupBox& curveBox, GroupBox& paramBox) {
    BuildSignalFlow(curveBox);
    for (int n = 1; n <= kOutputCount; ++n) {
        // Groups are 170 wide and start 176 apart, leaving 6 pixels between them: output 1 at 8,
        // output 2 at 184.
        BuildOutputGroup(paramBox, n, 8 + (n - 1) * 176);
    }
}

} // namespace routingpage
