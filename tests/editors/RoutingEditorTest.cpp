/*
 * Checks the channel-routing view of the editor. RoutingLines turns each output's input mask and
 * the rows' vertical shifts into coloured lines across the pbMatrix box, and the editor redraws
 * these lines from the model. The tests drive the real form through EditorFixture and click
 * routing buttons and mix up-downs with QTest. They then read back the model, the frames recorded
 * in modelHost.sent, and pixels grabbed from the box. RoutingFixture shows the unit image and
 * clears the recorded frames first, so each test sees only the frames its own clicks cause.
 */
#include "editors/channel/RoutingEditor.h"

#include "EditorFixture.h"
#include "controls/Controls.h"
#include "form/FormLayout.h"
#include "form/PaintBox.h"
#include "model/Channels.h"
#include "model/LCmd.h"

#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// RoutingLines takes one mask per output, a RowShifts and the box width. Each line runs from x 0
// on the input side to x equal to the width on the output side.
TEST(RoutingLines, GeometryFollowsTheMasksAndTheRows) {
    const QColor purple(0x80, 0x00, 0x80);
    const QColor olive(0x80, 0x80, 0x00);
    // Design size: every input to every output.
    auto lines = RoutingLines({3, 3, 3, 3, 3, 3}, RowShifts{}, 97);
    // With every mask 3, each of the six outputs takes both inputs, 6 × 2 = 12 lines. The list
    // runs input by input: indices 0 to 5 are InA in purple and 6 to 11 are InB in olive.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].line, QLine(0, 41, 97, 0));
    EXPECT_EQ(lines[0].color, purple);
    EXPECT_EQ(lines[5].line, QLine(0, 41, 97, 206));
    // At the design size InB starts at y 166, where InA starts at 41. Index 9 is InB to the fourth
    // output, which ends at 124.
    EXPECT_EQ(lines[6].line, QLine(0, 166, 97, 0));
    EXPECT_EQ(lines[6].color, olive);
    EXPECT_EQ(lines[9].line, QLine(0, 166, 97, 124));
    // Rows that moved: each end moves with its own row.
    RowShifts moved;
    // Each shift is added to its own row's design y: InA 41 + 10 = 51 and InB 166 + 60 = 226.
    moved.inputs = {10, 60};
    // Out1 becomes 0 + 3 = 3 and Out6 becomes 206 + 18 = 224, so the two ends of one line move
    // independently.
    moved.outputs = {3, 6, 9, 12, 15, 18};
    // Bit 1 of a mask is InA and bit 2 is InB, so mask 1 on Out1 and mask 2 on Out6 give exactly
    // two lines.
    lines = RoutingLines({1, 0, 0, 0, 0, 2}, moved, 150);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].line, QLine(0, 51, 150, 3));    // InA to Out1
    EXPECT_EQ(lines[1].line, QLine(0, 226, 150, 224)); // InB to Out6
    EXPECT_EQ(lines[1].input, 1);
    EXPECT_EQ(lines[1].output, 5);
    // When no bit is set in any mask, nothing is drawn.
    EXPECT_TRUE(RoutingLines({0, 0, 0, 0, 0, 0}, RowShifts{}, 97).empty());
}

// Where a row's centre lies in the line box's coordinates.
int CentreInBox(QWidget* row, QWidget* box) {
    // Both points are mapped into the common window so that widgets with different parents can be
    // compared. A positive result means the row's centre lies below the box's top edge.
    return row->mapTo(row->window(), QPoint(0, row->height() / 2)).y() -
           box->mapTo(box->window(), QPoint()).y();
}

// Checks that the ends of two lines stay at a fixed distance from their rows' centres across a
// re-layout, so the line geometry must follow the rows rather than the design coordinates.
TEST(RoutingLines, InATallerWindowTheLinesKeepToTheirRows) {
    EditorFixture e;
    // Channel 2 is Out1 and channel 7 is Out6, which gives the InA–Out1 and InB–Out6 lines read
    // below.
    e.model.SetMatrix(2, 0, 1);
    e.model.SetMatrix(7, 1, 1);
    auto* box = e.Find<QWidget>(QStringLiteral("pbMatrix"));
    auto* inA = e.Find<QWidget>(QStringLiteral("plMatrixInA"));
    auto* inB = e.Find<QWidget>(QStringLiteral("plMatrixInB"));
    auto* out1 = e.Find<QWidget>(QStringLiteral("plMatrixOut1"));
    auto* out6 = e.Find<QWidget>(QStringLiteral("plMatrixOut6"));
    // Returns the line of one input–output pair, or an empty QLine when that pair is not drawn.
    const auto ends = [&](const std::vector<RoutingLine>& lines, int input, int output) {
        for (const RoutingLine& l : lines) {
            if (l.input == input && l.output == output) {
                return l.line;
            }
        }
        return QLine();
    };
    const auto design = e.editors.Routing().CurrentLines(box->width());
    const QLine a1 = ends(design, 0, 0);
    const QLine b6 = ends(design, 1, 5);
    // At the design size the InA–Out1 line has no shift, so its ends are the same as in the pure
    // geometry test.
    EXPECT_EQ(a1, QLine(0, 41, box->width(), 0));
    // How far each end lies from its row's centre at the design size...
    const int offsets[] = {a1.y1() - CentreInBox(inA, box), a1.y2() - CentreInBox(out1, box),
                           b6.y1() - CentreInBox(inB, box), b6.y2() - CentreInBox(out6, box)};

    // Laying the form out for a taller window moves the rows. CurrentLines is then called again
    // with the box's new width.
    ApplyFormLayout(*e.form.root, ComputeFormLayout(QSize(1390, 890)));
    const auto tall = e.editors.Routing().CurrentLines(box->width());
    const QLine ta1 = ends(tall, 0, 0);
    const QLine tb6 = ends(tall, 1, 5);
    // ...is how far it lies in the taller window.
    EXPECT_EQ(ta1.y1() - CentreInBox(inA, box), offsets[0]);
    EXPECT_EQ(ta1.y2() - CentreInBox(out1, box), offsets[1]);
    EXPECT_EQ(tb6.y1() - CentreInBox(inB, box), offsets[2]);
    EXPECT_EQ(tb6.y2() - CentreInBox(out6, box), offsets[3]);
    // Without this check, equal offsets could come from rows that never moved.
    EXPECT_NE(tb6.y1(), b6.y1()); // the rows did move
}

struct RoutingFixture : EditorFixture {
    RoutingFixture() {
        editors.ShowUnitImage();
        modelHost.Clear();
    }
    // Names are built from the input letter and the output number; for example, Route('B', 3)
    // finds rzbBMatrixOut3.
    BitmapButton* Route(char input, int n) const {
        return Find<BitmapButton>(QStringLiteral("rzb%1MatrixOut%2").arg(QLatin1Char(input)).arg(n));
    }
    UpDown* MixArrows(char input, int n) const {
        return Find<UpDown>(QStringLiteral("udMixGain%1Out%2").arg(QLatin1Char(input)).arg(n));
    }
    ValueBox* MixBox(char input, int n) const {
        return Find<ValueBox>(QStringLiteral("cvd%1MatrixOut%2").arg(QLatin1Char(input)).arg(n));
    }
    // Copies each recorded frame's command byte and data, then clears the record, so consecutive
    // calls return only what was sent in between.
    std::vector<std::pair<uint8_t, Bytes>> Frames() {
        std::vector<std::pair<uint8_t, Bytes>> out;
        for (const auto& s : modelHost.sent) {
            out.emplace_back(s.command.GetCommand(), s.command.GetData());
        }
        modelHost.Clear();
        return out;
    }
    QImage Lines() const {
        auto* box = Find<PaintBox>(QStringLiteral("pbMatrix"));
        return box->grab().toImage();
    }
    // The colour half way along the line from input i to output j.
    QColor Middle(int i, int j) const {
        auto* box = Find<PaintBox>(QStringLiteral("pbMatrix"));
        // Finds the midpoint from the design-size geometry with every pair drawn, so a sample
        // point exists even for an unrouted pair. This assumes the box still has its design
        // layout.
        std::array<uint16_t, kOutputCount> all{};
        all.fill(3);
        for (const RoutingLine& line : RoutingLines(all, RowShifts{}, box->width())) {
            if (line.input == i && line.output == j) {
                return Lines().pixelColor(line.line.center());
            }
        }
        // A pair that is not in the list yields an invalid QColor.
        return {};
    }
};

TEST(RoutingEditor, RoutingButtonsSendTheWholeMaskAndRedrawTheLines) {
    RoutingFixture e;
    const QColor olive(0x80, 0x80, 0x00);
    // Out3 takes InA by default; InB joins it.
    ASSERT_TRUE(e.Route('A', 3)->IsDown());
    ASSERT_FALSE(e.Route('B', 3)->IsDown());
    EXPECT_NE(e.Middle(1, 2), olive);
    QTest::mouseClick(e.Route('B', 3), Qt::LeftButton);
    // Out3 is channel 4. Its mask now holds bit 1 (InA) plus bit 2 (InB), 1 + 2 = 3.
    EXPECT_EQ(e.model.GetRoutingMask(4), 3);
    // One kMatrix frame carries the channel and the whole new mask, not just the bit that changed.
    EXPECT_EQ(e.Frames(), (std::vector<std::pair<uint8_t, Bytes>>{{cmd::kMatrix, {4, 3}}}));
    EXPECT_EQ(e.Middle(1, 2), olive);
    EXPECT_EQ(e.Middle(0, 2), QColor(0x80, 0x00, 0x80));
    // Both up: no line ends at Out3.
    QTest::mouseClick(e.Route('A', 3), Qt::LeftButton);
    QTest::mouseClick(e.Route('B', 3), Qt::LeftButton);
    EXPECT_EQ(e.model.GetRoutingMask(4), 0);
    EXPECT_EQ(e.Frames(),
              (std::vector<std::pair<uint8_t, Bytes>>{{cmd::kMatrix, {4, 2}}, {cmd::kMatrix, {4, 0}}}));
    EXPECT_NE(e.Middle(0, 2), QColor(0x80, 0x00, 0x80));
    EXPECT_NE(e.Middle(1, 2), olive);
}

TEST(RoutingEditor, MixUpDownsWriteTheirBoxesAndSendTheLevel) {
    RoutingFixture e;
    auto* arrows = e.MixArrows('B', 2);
    // Points near the bottom and top edges hit the down and up halves of the arrows.
    const QPoint down(arrows->width() / 2, arrows->height() - 3);
    const QPoint up(arrows->width() / 2, 2);
    QTest::mouseClick(arrows, Qt::LeftButton, {}, down);
    EXPECT_EQ(arrows->GetPosition(), -1);
    EXPECT_EQ(e.MixBox('B', 2)->GetText(), QStringLiteral("-0.1dB"));
    // Out2 is channel 3 and input B is 1. The code is the position + 280, so -1 gives 279, which
    // is sent low byte first as 23, 1.
    EXPECT_EQ(e.Frames(), (std::vector<std::pair<uint8_t, Bytes>>{{cmd::kMix, {3, 1, 23, 1}}}));
    {
        UiUpdatingScope quiet(e.editors.Context());
        arrows->SetPosition(-200); // from code while UiUpdating: the text only
    }
    EXPECT_EQ(e.MixBox('B', 2)->GetText(), QStringLiteral("-20.0dB"));
    // The model still holds 279 from the click, because a position set inside UiUpdatingScope only
    // rewrites the box's text.
    EXPECT_EQ(e.model.GetMixGain(3, 1), 279);
    EXPECT_TRUE(e.Frames().empty());
    // The click steps from -200 to -201, one half-decibel step below -20 dB. The code -201 + 280 =
    // 79 reaches both the model and a frame.
    QTest::mouseClick(arrows, Qt::LeftButton, {}, down);
    EXPECT_EQ(e.MixBox('B', 2)->GetText(), QStringLiteral("-20.5dB"));
    EXPECT_EQ(e.model.GetMixGain(3, 1), 79);
    EXPECT_EQ(e.Frames(), (std::vector<std::pair<uint8_t, Bytes>>{{cmd::kMix, {3, 1, 79, 0}}}));
    // Past either end nothing happens.
    auto* a1 = e.MixArrows('A', 1);
    QTest::mouseClick(a1, Qt::LeftButton, {}, up);
    EXPECT_EQ(a1->GetPosition(), 0);
    {
        UiUpdatingScope quiet(e.editors.Context());
        a1->SetPosition(-280);
    }
    // Discards whatever was recorded above, so the check below sees only the last click.
    e.Frames();
    QTest::mouseClick(a1, Qt::LeftButton, {}, down);
    // -280 is the lowest position, so the down click leaves it unchanged and sends nothing.
    EXPECT_EQ(a1->GetPosition(), -280);
    EXPECT_EQ(e.MixBox('A', 1)->GetText(), QStringLiteral("-60.0dB"));
    EXPECT_TRUE(e.Frames().empty());
}

TEST(RoutingEditor, TheImageViewSetsButtonsLevelsAndNamesSendingNothing) {
    RoutingFixture e;
    {
        UiUpdatingScope quiet(e.editors.Context());
        e.model.SetMatrix(7, 0, 1); // Out6: both inputs
        e.model.SetMatrix(2, 0, 0); // Out1: none
        // Code 0 on Out4's InA must read as -60.0 dB and code 79 on Out6's InB as -20.5 dB; these
        // are the codes the up-down writes for -280 and -201.
        e.model.SetMix(5, 0, 0);
        e.model.SetMix(7, 1, 79);
        const uint8_t full[8] = {'S', 'u', 'b', 'w', 'o', 'o', 'f', 'r'};
        e.model.SetChannelName(3, LUnitControl::ChannelName(full));
        // A name whose first byte is zero shows as empty, even with other bytes after it.
        const uint8_t empty[8] = {0, 'x', 0, 0, 0, 0, 0, 0};
        e.model.SetChannelName(0, LUnitControl::ChannelName(empty));
    }
    // This call fills the controls. Afterwards nothing has been sent and UiUpdating is off again.
    e.editors.ShowUnitImage();
    EXPECT_TRUE(e.Route('A', 6)->IsDown());
    EXPECT_TRUE(e.Route('B', 6)->IsDown());
    EXPECT_FALSE(e.Route('A', 1)->IsDown());
    EXPECT_FALSE(e.Route('B', 1)->IsDown());
    EXPECT_EQ(e.MixBox('A', 4)->GetText(), QStringLiteral("-60.0dB"));
    EXPECT_EQ(e.MixBox('B', 6)->GetText(), QStringLiteral("-20.5dB"));
    EXPECT_EQ(e.MixBox('A', 6)->GetText(), QStringLiteral("+0.0dB"));
    // Channel 3's name reaches both the Out2 label and the Out2 page button's tool tip.
    EXPECT_EQ(e.Find<Label>(QStringLiteral("lbMatrixChNameOut2"))->GetCaption(), QStringLiteral("Subwoofr"));
    EXPECT_EQ(e.Find<QWidget>(QStringLiteral("rzbMenuOut2"))->toolTip(), QStringLiteral("Subwoofr"));
    EXPECT_EQ(e.Find<Label>(QStringLiteral("lbMatrixChNameInA"))->GetCaption(), QString());
    EXPECT_TRUE(e.modelHost.sent.empty());
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    // With both bits set on Out6, the InB line to it is painted olive.
    EXPECT_EQ(e.Middle(1, 5), QColor(0x80, 0x80, 0x00));
}

TEST(RoutingEditor, SignalFlowBlocksPressTheirPageButtons) {
    RoutingFixture e;
    const struct {
        const char* label;
        const char* page;
    } rows[] = {
        {"lbMatrixPhaseOut4", "rzbMenuLimit"}, {"lbMatrixCompOut1", "rzbMenuComp"},
        {"lbMatrixDelayInB", "rzbMenuDelay"},  {"lbMatrixGateInA", "rzbMenuGate"},
        {"lbMatrixHpLpInB", "rzbMenuInB"},     {"lbMatrixXoverOut5", "rzbMenuOut5"},
        {"lbMatrixMuteOut2", "rzbMenuOut2"},   {"lbMatrixGeqInB", "rzbMenuGeq"},
    };
    for (const auto& row : rows) {
        auto* matrix = e.Find<BitmapButton>(QStringLiteral("rzbMenuMatrix"));
        // The matrix page button is pressed again before each click, so every row checks that its
        // label releases it.
        matrix->SetDown(true);
        auto* label = e.Find<Label>(QLatin1StringView(row.label));
        ASSERT_NE(label, nullptr) << row.label;
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_TRUE(e.Find<BitmapButton>(QLatin1StringView(row.page))->IsDown()) << row.label;
        EXPECT_FALSE(matrix->IsDown()) << row.label;
    }
    // The last Geq label clicked was InB's, so InB's Geq selector is down and InA's is not.
    EXPECT_TRUE(e.Find<BitmapButton>(QStringLiteral("rzbGeqSelInB"))->IsDown());
    EXPECT_FALSE(e.Find<BitmapButton>(QStringLiteral("rzbGeqSelInA"))->IsDown());
    // The blocks and names show a hand under the pointer.
    for (const char* name : {"lbMatrixPeqOut5", "lbMatrixChNameInA", "lbMatrixGainOut1"}) {
        auto* label = e.Find<Label>(QLatin1StringView(name));
        // A synthetic move with no buttons is sent straight to the label, and then the label's
        // cursor shape is read.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), label->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor) << name;
    }
    // Page switches and cursor changes send no frame.
    EXPECT_TRUE(e.modelHost.sent.empty());
}

} // namespace
