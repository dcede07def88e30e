/*
 * Checks the dynamics page, first through the pure curve builders CompTransferCurve,
 * LimitTransferCurve and GateTransferCurve against hand-worked points, then through the attached
 * editor via DynamicsFixture. The fixture draws the start curves and clears the record, so each
 * test sees only its own sends. Compressor and limiter edits store and send at once but redraw
 * their charts from 1 ms timers, so tests call Settle before reading those points; gate edits
 * redraw at once. The tests also cover link groups, presses that pick the shown channel, and
 * loading the model's image, which must send nothing and leave the context outside its UI-updating
 * state.
 */
#include "editors/channel/DynamicsEditor.h"

#include "EditorFixture.h"
#include "controls/Controls.h"
#include "editors/channel/TransferCurves.h"
#include "model/Channels.h"
#include "model/LCmd.h"
#include "support/WaitLimit.h"

#include <QCoreApplication>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;
using P = CurvePoint;

// Each compressor curve has four points: the axis top at x 20, the upper knee at threshold + knee,
// the lower knee at threshold - knee, and the end at (-100, -100). Above the threshold the output
// rises by 1/ratio. At -20 dB, index 9 (4:1) and a 6 dB knee, the top is -20 + 40 / 4 = -10 and
// the upper knee -20 + 6 / 4 = -18.5.
TEST(TransferCurves, CompressorLimiterAndGatePoints) {
    const struct {
        double t;
        int knee, ratio;
        std::array<P, 4> curve;
    } comp[] = {
        // 4:1 at -20 dB with a 6 dB knee.
        {-20.0, 6, 9, {{{20, -10}, {-14, -18.5}, {-26, -26}, {-100, -100}}}},
        // 1:1 is a straight line, both knee points on it.
        {-30.0, 4, 0, {{{20, 20}, {-26, -26}, {-34, -34}, {-100, -100}}}},
        // No knee: the two knee points meet at the threshold.
        {-10.0, 0, 5, {{{20, 5}, {-10, -10}, {-10, -10}, {-100, -100}}}},
        // A knee beyond the axis: the line turns back to the end point.
        {20.0, 12, 1, {{{20, 20}, {32, 20 + 12 / 1.1}, {8, 8}, {-100, -100}}}},
        // "Limit": flat at the threshold above the knee.
        {-6.0, 3, 15, {{{20, -6}, {-3, -6}, {-9, -9}, {-100, -100}}}},
    };
    for (const auto& row : comp) {
        // The last argument, 15, is the index that reads as "Limit"; the row with ratio 15 comes
        // out flat at the threshold.
        const CompressorCurve curve = CompTransferCurve(row.t, row.knee, row.ratio, 15);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(curve.curve[i].x, row.curve[i].x) << row.t << " point " << i;
            EXPECT_DOUBLE_EQ(curve.curve[i].y, row.curve[i].y) << row.t << " point " << i;
        }
        // For every row the marker sits 0.2 right of and 0.4 below the threshold point on the
        // diagonal.
        EXPECT_EQ(curve.marker, (P{row.t + 0.2, row.t - 0.4}));
    }
    // The limiter's curve is the compressor's at "Limit".
    EXPECT_EQ(LimitTransferCurve(-6.0, 3).curve, CompTransferCurve(-6.0, 3, 15, 15).curve);
    // The gate curve has three points: along the diagonal down to the threshold, then straight
    // down to -100.
    const GateCurve gate = GateTransferCurve(-90.0);
    EXPECT_EQ(gate.curve, (std::array<P, 3>{{{20, 20}, {-90, -90}, {-90, -100}}}));
    EXPECT_EQ(gate.marker, (P{-89.8, -90.4}));
}

struct DynamicsFixture : EditorFixture {
    DynamicsFixture() {
        // Runs before every test so the charts start from known points, and the sends this makes
        // are cleared.
        editors.Dynamics().PutStartTransferCurves();
        modelHost.Clear();
    }
    // Builds the name as stem plus the channel's suffix, as Name does.
    template <class T> T* Get(const char* stem, int ch) const {
        return Find<T>(QLatin1StringView(stem) + QLatin1StringView(ChannelSuffix[static_cast<size_t>(ch)]));
    }
    // Reads the text property, so it serves labels of any widget class.
    QString Text(const char* name) const {
        return Find<QWidget>(QLatin1StringView(name))->property("text").toString();
    }
    // Copies one series of a chart: series 0 holds the curve and series 1 the single marker point.
    std::vector<P> Points(const char* chart, int channel) const {
        auto* c = Find<TransferChart>(QLatin1StringView(chart));
        std::vector<P> points;
        for (int i = 0; i < c->GetPointCount(channel); ++i) {
            const QPointF p = *c->GetPoint(channel, i);
            points.push_back({p.x(), p.y()});
        }
        return points;
    }
    // Lets the 1 ms redraw timers fire, however long a busy machine takes to run them.
    void Settle() {
        const DynamicsEditor& dynamics = editors.Dynamics();
        // qWaitFor processes events while polling, and fails once kWaitLimitMs has passed; the
        // last processEvents runs whatever is still queued after the timers stop.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !dynamics.CompRedrawTimer().IsRunning() && !dynamics.LimitRedrawTimer().IsRunning();
            },
            kWaitLimitMs));
        QCoreApplication::processEvents();
    }
    // Returns the payload of each recorded command and clears the record.
    std::vector<Bytes> Data() {
        std::vector<Bytes> out;
        for (const auto& s : modelHost.sent) {
            out.push_back(s.command.GetData());
        }
        modelHost.Clear();
        return out;
    }
};

TEST(DynamicsEditor, CompressorEditsStoreSendAndRedrawTheLastEditedOutputOnce) {
    DynamicsFixture e;
    // Two outputs within one timer interval: Out1's threshold, then Out3's attack.
    e.Get<Slider>("isCompThreshold", 2)->SetPosition(-40);
    e.Get<Slider>("isCompAttack", 4)->SetPosition(0);
    EXPECT_EQ(e.Get<ValueBox>("cvdCompThreshold", 2)->GetText(), QStringLiteral("-20.0dB"));
    EXPECT_EQ(e.Get<ValueBox>("cvdCompAttack", 4)->GetText(), QStringLiteral("  1ms"));
    // One send per edit, each payload starting with its channel: 2, then 4.
    EXPECT_EQ(e.Data(), (std::vector<Bytes>{{2, 0, 0, 49, 0, 243, 1, 0, 0, 140, 0},
                                            {4, 0, 0, 0, 0, 243, 1, 0, 0, 220, 0}}));
    EXPECT_EQ(e.model.GetComp(2).threshold, 140);
    // The last edited output becomes the compressor page's channel, and only its curve is drawn
    // when the timer fires.
    EXPECT_EQ(e.editors.Context().compChannel, 4);
    EXPECT_EQ(e.Points("ipComp", 0).size(), 4u); // the start curve until the timer fires
    EXPECT_EQ(e.Points("ipComp", 0)[1], (P{-10, -10}));
    e.Settle();
    // Out3 at +20 dB, 1:1, no knee.
    EXPECT_EQ(e.Points("ipComp", 0), (std::vector<P>{{20, 20}, {20, 20}, {20, 20}, {-100, -100}}));
    EXPECT_EQ(e.Points("ipComp", 1), (std::vector<P>{{20.2, 19.6}}));
    // The title joins the channel's name and the language key, which the fake host returns
    // unchanged.
    EXPECT_EQ(e.Text("lbCompName"), QStringLiteral("Out 3  SID_COMP"));
    EXPECT_EQ(e.Text("lbHeadCompOut"), QStringLiteral("Out 3"));

    // The ratio up-down writes its own box; at its top it reads "Limit" and sends index 15.
    auto* ratio = e.Get<UpDown>("udCompRatio", 3);
    ratio->SetPosition(15);
    EXPECT_EQ(e.Get<ValueBox>("cvdCompRatio", 3)->GetText(), QStringLiteral("Limit"));
    EXPECT_EQ(e.Data(), (std::vector<Bytes>{{3, 15, 0, 49, 0, 243, 1, 0, 0, 220, 0}}));
    // Position -12 is -6 dB under the same half-decibel steps.
    e.Get<Slider>("isCompThreshold", 3)->SetPosition(-12); // -6 dB
    e.Get<UpDown>("udCompKnee", 3)->SetPosition(3);
    EXPECT_EQ(e.Get<ValueBox>("cvdCompKnee", 3)->GetText(), QStringLiteral("3dB"));
    e.Settle();
    // Threshold -6 dB, knee 3 and "Limit" give the same points as the table's Limit row.
    EXPECT_EQ(e.Points("ipComp", 0), (std::vector<P>{{20, -6}, {-3, -6}, {-9, -9}, {-100, -100}}));
    EXPECT_EQ(e.editors.Context().compChannel, 3);
    // A click past the top is ignored: no text, nothing stored or sent.
    e.Data();
    // y 2 lands on the upper arrow, and the up-down is already at its top, 15.
    QTest::mouseClick(ratio, Qt::LeftButton, {}, QPoint(ratio->width() / 2, 2));
    EXPECT_EQ(ratio->GetPosition(), 15);
    EXPECT_TRUE(e.Data().empty());
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
}

TEST(DynamicsEditor, LimiterAndGateHandlers) {
    DynamicsFixture e;
    auto* knee = e.Get<UpDown>("udLimitKnee", 6);
    // The knee edit makes channel 6 the limiter page's channel.
    knee->SetPosition(4);
    EXPECT_EQ(e.Get<ValueBox>("cvdLimitKnee", 6)->GetText(), QStringLiteral("4dB"));
    EXPECT_EQ(e.editors.Context().limitChannel, 6);
    e.Get<Slider>("isLimitRelease", 6)->SetPosition(2999);
    // Position 2999 reads 3000ms; the box shows the position plus one.
    EXPECT_EQ(e.Get<ValueBox>("cvdLimitRelease", 6)->GetText(), QStringLiteral("3000ms"));
    // Each limiter edit sends the channel's full set, so the second payload repeats the first
    // except for the two bytes the release changed.
    EXPECT_EQ(e.Data(),
              (std::vector<Bytes>{{6, 49, 0, 243, 1, 4, 0, 220, 0}, {6, 49, 0, 0xB7, 0x0B, 4, 0, 220, 0}}));
    e.Settle();
    // Threshold +20 dB with a 4 dB knee puts the knee points at 24 and 16.
    EXPECT_EQ(e.Points("ipLimit", 0), (std::vector<P>{{20, 20}, {24, 20}, {16, 16}, {-100, -100}}));
    EXPECT_EQ(e.Text("lbLimitName"), QStringLiteral("Out 5  SID_LIMIT"));

    // A gate edit on InB redraws at once and makes InB the shown input.
    e.Get<Slider>("isGateThreshold", 1)->SetPosition(-100);
    EXPECT_EQ(e.Get<ValueBox>("cvdGateThreshold", 1)->GetText(), QStringLiteral("-50.0dB"));
    EXPECT_EQ(e.Points("ipGate", 0), (std::vector<P>{{20, 20}, {-50, -50}, {-50, -100}}));
    EXPECT_EQ(e.Text("lbGateName"), QStringLiteral("In B  SID_GATE"));
    EXPECT_EQ(e.Text("lbHeadGateIn"), QStringLiteral("In B"));
    EXPECT_EQ(e.editors.Context().gateChannel, 1);
    e.Get<Slider>("isGateAttack", 0)->SetPosition(4);
    EXPECT_EQ(e.Get<ValueBox>("cvdGateAttack", 0)->GetText(), QStringLiteral("5ms"));
    EXPECT_EQ(e.Points("ipGate", 0)[1], (P{0, 0})); // from InA's threshold slider, at 0 dB
    EXPECT_EQ(e.editors.Context().gateChannel, 0);
    // Gate payloads start with channels 1, then 0, in edit order.
    EXPECT_EQ(e.Data(), (std::vector<Bytes>{{1, 0, 0, 99, 0, 99, 0, 80, 0}, {0, 4, 0, 99, 0, 99, 0, 0, 0}}));
}

// How a row moves its control: Home, End or the Up key on a slider, or a click on an up-down's
// upper arrow.
enum class Act { Home, End, KeyUp, ArrowUp };

// The user's own move on a control of a linked channel: the edit goes out once, and every member
// of the group shows it on its control and its box, whichever member was touched.
TEST(DynamicsEditor, AUserEditOnAnyMemberReachesTheWholeLinkGroup) {
    // Each row gives the control and its box, the channel touched, the act, the position and text
    // every group member must then show, the command expected, the group, and outside channels
    // whose state must stay as it was.
    const struct {
        const char* control;
        const char* box;
        int ch;
        Act act;
        int position;
        const char* text;
        uint8_t command;
        std::vector<int> group;
        std::vector<int> others;
    } rows[] = {
        {"isCompThreshold", "cvdCompThreshold", 4, Act::Home, -180, "-90.0dB", cmd::kComp, {2, 4}, {3, 7}},
        {"isCompAttack", "cvdCompAttack", 2, Act::End, 998, "999ms", cmd::kComp, {2, 4}, {3, 7}},
        {"isCompRelease", "cvdCompRelease", 4, Act::Home, 9, " 10ms", cmd::kComp, {2, 4}, {3, 7}},
        {"udCompRatio", "cvdCompRatio", 4, Act::ArrowUp, 1, "1:1.1", cmd::kComp, {2, 4}, {3, 7}},
        {"udCompKnee", "cvdCompKnee", 2, Act::ArrowUp, 1, "1dB", cmd::kComp, {2, 4}, {3, 7}},
        {"isLimitThreshold", "cvdLimitThreshold", 4, Act::Home, -180, "-90.0dB", cmd::kLimit, {2, 4}, {3, 7}},
        {"isLimitAttack", "cvdLimitAttack", 2, Act::Home, 0, "  1ms", cmd::kLimit, {2, 4}, {3, 7}},
        {"isLimitRelease", "cvdLimitRelease", 4, Act::Home, 9, " 10ms", cmd::kLimit, {2, 4}, {3, 7}},
        {"udLimitKnee", "cvdLimitKnee", 4, Act::ArrowUp, 1, "1dB", cmd::kLimit, {2, 4}, {3, 7}},
        {"isGateThreshold", "cvdGateThreshold", 1, Act::Home, -180, "-90.0dB", cmd::kGate, {0, 1}, {}},
        {"isGateAttack", "cvdGateAttack", 0, Act::End, 998, "999ms", cmd::kGate, {0, 1}, {}},
        {"isGateRelease", "cvdGateRelease", 1, Act::Home, 9, "10ms", cmd::kGate, {0, 1}, {}},
        {"isGateHold", "cvdGateHold", 0, Act::KeyUp, 100, "101ms", cmd::kGate, {0, 1}, {}},
    };
    // Each row moves controls of its own, so one form serves them all.
    DynamicsFixture e;
    e.model.SetLink(0, 0b11); // InA leads InA and InB
    e.model.SetLink(1, 0);
    e.model.SetLink(2, 0b101); // Out1 leads Out1 and Out3
    // Channel 4 gets no group of its own.
    e.model.SetLink(4, 0);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.control) + " on " + std::to_string(row.ch));
        e.modelHost.Clear();
        // Tries the slider of that name first, falling back to the up-down.
        const auto position = [&](int k) {
            if (auto* slider = e.Get<Slider>(row.control, k)) {
                return slider->GetPosition();
            }
            return e.Get<UpDown>(row.control, k)->GetPosition();
        };
        // Records the outsiders' positions and texts before the act, for comparison after it.
        std::vector<std::pair<int, QString>> before;
        for (int k : row.others) {
            before.emplace_back(position(k), e.Get<ValueBox>(row.box, k)->GetText());
        }
        if (auto* slider = e.Get<Slider>(row.control, row.ch)) {
            const Qt::Key key = row.act == Act::Home  ? Qt::Key_Home
                                : row.act == Act::End ? Qt::Key_End
                                                      : Qt::Key_Up;
            QTest::keyClick(slider, key);
        } else {
            auto* arrows = e.Get<UpDown>(row.control, row.ch);
            ASSERT_NE(arrows, nullptr);
            // y 2 lands on the upper arrow.
            QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, 2));
        }
        for (int k : row.group) {
            EXPECT_EQ(position(k), row.position) << k;
            EXPECT_EQ(e.Get<ValueBox>(row.box, k)->GetText(), QLatin1StringView(row.text)) << k;
        }
        for (size_t i = 0; i < row.others.size(); ++i) {
            EXPECT_EQ(position(row.others[i]), before[i].first) << row.others[i];
            EXPECT_EQ(e.Get<ValueBox>(row.box, row.others[i])->GetText(), before[i].second) << row.others[i];
        }
        // One send for the whole group, and its payload names the touched channel: for ch 4 in
        // group {2, 4} the first byte is 4.
        ASSERT_EQ(e.modelHost.sent.size(), 1u);
        EXPECT_EQ(e.modelHost.sent[0].command.GetCommand(), row.command);
        ASSERT_FALSE(e.modelHost.sent[0].command.GetData().empty());
        EXPECT_EQ(e.modelHost.sent[0].command.GetData()[0], row.ch);
        EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    }
}

TEST(DynamicsEditor, APressOnAnyControlOfAChannelShowsItsCurve) {
    DynamicsFixture e;
    const struct {
        const char* control;
        int ch;
        const char* head;
        const char* headText;
    } rows[] = {
        {"lbCompOut4", 5, "lbHeadCompOut", "Out 4"},
        {"cvdCompKneeOut2", 3, "lbHeadCompOut", "Out 2"},
        {"isCompReleaseOut6", 7, "lbHeadCompOut", "Out 6"},
        {"cvdLimitAttackOut3", 4, "lbHeadLimitOut", "Out 3"},
        {"lbLimitOut6", 7, "lbHeadLimitOut", "Out 6"},
        {"cvdGateHoldInB", 1, "lbHeadGateIn", "In B"},
        {"lbGateInA", 0, "lbHeadGateIn", "In A"},
    };
    for (const auto& row : rows) {
        auto* control = e.Find<QWidget>(QLatin1StringView(row.control));
        ASSERT_NE(control, nullptr) << row.control;
        // A right press and release on a label, box or slider picks that channel for its page, and
        // the page's head label shows it.
        QTest::mousePress(control, Qt::RightButton, {}, QPoint(2, 2));
        QTest::mouseRelease(control, Qt::RightButton, {}, QPoint(2, 2));
        EXPECT_EQ(e.Text(row.head), QLatin1StringView(row.headText)) << row.control;
    }
    // The context keeps the last channel pressed for each page: channel 7 for compressor and
    // limiter, channel 0 for gate.
    EXPECT_EQ(e.editors.Context().compChannel, 7);
    EXPECT_EQ(e.editors.Context().limitChannel, 7);
    EXPECT_EQ(e.editors.Context().gateChannel, 0);
    // Picking a channel sends nothing.
    EXPECT_TRUE(e.Data().empty());
}

TEST(DynamicsEditor, TheImageViewSetsEveryFieldAndDrawsTheFirstChannelsSendingNothing) {
    DynamicsFixture e;
    e.model.SetComp(2, CompParams{14, 0, 2999, 12, 100});
    e.model.SetComp(7, CompParams{15, 998, 9, 0, 0});
    e.model.SetLimit(2, LimitParams{5, 20, 2, 200});
    e.model.SetGate(0, GateParams{9, 2999, 998, 40});
    e.modelHost.Clear();
    // At start-up the view draws no curve.
    e.editors.Context().SetStarting(true);
    e.editors.ShowUnitImage();
    e.editors.Context().SetStarting(false);
    ASSERT_FALSE(e.Points("ipComp", 0).empty());
    // The chart still holds the start curve, whose top is (20, 20).
    EXPECT_EQ(e.Points("ipComp", 0)[0], (P{20, 20}));
    // Ratio index 14 reads 1:20, and index 15 reads "Limit".
    EXPECT_EQ(e.Get<ValueBox>("cvdCompRatio", 2)->GetText(), QStringLiteral("1:20"));
    EXPECT_EQ(e.Get<ValueBox>("cvdCompRatio", 7)->GetText(), QStringLiteral("Limit"));
    EXPECT_EQ(e.Get<ValueBox>("cvdCompAttack", 2)->GetText(), QStringLiteral("  1ms"));
    EXPECT_EQ(e.Get<ValueBox>("cvdCompRelease", 2)->GetText(), QStringLiteral("3000ms"));
    // Stored 100 reads -40.0 dB, that is (100 - 180) / 2; likewise 200 reads +10.0 dB and 40 reads
    // -70.0 dB.
    EXPECT_EQ(e.Get<ValueBox>("cvdCompThreshold", 2)->GetText(), QStringLiteral("-40.0dB"));
    EXPECT_EQ(e.Get<ValueBox>("cvdCompKnee", 2)->GetText(), QStringLiteral("12dB"));
    EXPECT_EQ(e.Get<ValueBox>("cvdCompRelease", 7)->GetText(), QStringLiteral(" 10ms"));
    EXPECT_EQ(e.Get<ValueBox>("cvdLimitThreshold", 2)->GetText(), QStringLiteral("+10.0dB"));
    EXPECT_EQ(e.Get<ValueBox>("cvdLimitAttack", 2)->GetText(), QStringLiteral("  6ms"));
    EXPECT_EQ(e.Get<ValueBox>("cvdGateThreshold", 0)->GetText(), QStringLiteral("-70.0dB"));
    EXPECT_EQ(e.Get<ValueBox>("cvdGateAttack", 0)->GetText(), QStringLiteral("10ms"));
    EXPECT_EQ(e.Get<ValueBox>("cvdGateHold", 0)->GetText(), QStringLiteral("999ms"));
    EXPECT_EQ(e.Get<UpDown>("udCompRatio", 2)->GetPosition(), 14);

    // Later views draw InA's gate and Out1's compressor and limiter. The gate page had InB: its
    // curve, title, head label and meter all go to InA together.
    e.editors.Context().compChannel = 5;
    auto* gateInB = e.Find<QWidget>(QStringLiteral("lbGateInB"));
    QTest::mousePress(gateInB, Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseRelease(gateInB, Qt::RightButton, {}, QPoint(2, 2));
    ASSERT_EQ(e.editors.Context().gateChannel, 1);
    e.editors.ShowUnitImage();
    // A load made outside start-up returns each page to its first channel: gate to 0, compressor
    // and limiter to 2.
    EXPECT_EQ(e.editors.Context().gateChannel, 0);
    EXPECT_EQ(e.Text("lbGateName"), QStringLiteral("In A  SID_GATE"));
    EXPECT_EQ(e.Text("lbHeadGateIn"), QStringLiteral("In A"));
    // Out1 at -40 dB, 1:20, knee 12: the top y is -40 + 60 / 20, the upper knee is at -28 with y
    // -40 + 12 / 20, and the lower knee at -52.
    EXPECT_EQ(e.Points("ipComp", 0),
              (std::vector<P>{{20, -40 + 60 / 20.0}, {-28, -40 + 12 / 20.0}, {-52, -52}, {-100, -100}}));
    // The limiter at +10 dB with a 2 dB knee puts the knee points at 12 and 8.
    EXPECT_EQ(e.Points("ipLimit", 0), (std::vector<P>{{20, 10}, {12, 10}, {8, 8}, {-100, -100}}));
    EXPECT_EQ(e.Points("ipGate", 0), (std::vector<P>{{20, 20}, {-70, -70}, {-70, -100}}));
    EXPECT_EQ(e.Points("ipGate", 1).size(), 1u);
    EXPECT_EQ(e.editors.Context().compChannel, 2);
    EXPECT_EQ(e.Text("lbCompName"), QStringLiteral("Out 1  SID_COMP"));
    // Lets the timed redraws run, then confirms they sent nothing either.
    e.Settle();
    EXPECT_TRUE(e.modelHost.sent.empty());
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
}

} // namespace
