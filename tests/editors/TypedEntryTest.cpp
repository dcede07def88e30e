/*
 * Drives typed entry end to end. Text is put into a value box of the dynamics, delay or routing
 * editors, and Enter or a focus change commits it. The test then reads back the linked slider or
 * up-down, the box's rewritten text and the single command sent. RunRows rebuilds the built-in
 * image before every row with EntryFixture::Reset, so no row sees another row's result, and
 * ControlOf finds each box's control from the form's naming scheme. The byte helpers build the
 * expected payloads: a channel byte followed by 16-bit words, low byte first.
 */
#include "editors/channel/TypedEntry.h"

#include "EditorFixture.h"
#include "controls/Controls.h"
#include "editors/channel/DelayEditor.h"
#include "editors/channel/DynamicsEditor.h"
#include "editors/channel/RoutingEditor.h"
#include "model/Channels.h"
#include "model/LCmd.h"

#include <QApplication>
#include <QFocusEvent>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The records as their commands carry them: the channel, then each word low byte first.
Bytes Words(int ch, std::initializer_list<int> words) {
    // The channel comes first as one byte. For example, Words(2, {499}) is {2, 0xF3, 0x01}, since
    // 499 is 0x1F3.
    Bytes out{static_cast<uint8_t>(ch)};
    for (int w : words) {
        out.push_back(static_cast<uint8_t>(w & 0xFF));
        out.push_back(static_cast<uint8_t>(w >> 8));
    }
    return out;
}
// Built-in image: compressor {ratio 0, attack 49, release 499, knee 0, threshold 220}, limiter
// {49, 499, 0, 220}, gate {0, 99, 99, 0}.
Bytes Comp(int ch, int ratio, int attack, int release, int knee, int threshold) {
    // The compressor record's words are ratio, attack, release, knee and threshold, in that order.
    return Words(ch, {ratio, attack, release, knee, threshold});
}
// The gate record's words are attack, release, hold and threshold; the limiter's are attack,
// release, knee and threshold.
Bytes Gate(int ch, int attack, int release, int hold, int threshold) {
    return Words(ch, {attack, release, hold, threshold});
}
Bytes Limit(int ch, int attack, int release, int knee, int threshold) {
    return Words(ch, {attack, release, knee, threshold});
}
// A delay is one 16-bit sample count, so 65280 goes out as 0x00, 0xFF.
Bytes Delay(int ch, int samples) {
    return {static_cast<uint8_t>(ch), static_cast<uint8_t>(samples & 0xFF),
            static_cast<uint8_t>(samples >> 8)};
}
// The mix payload is the channel, the input (0 for A, 1 for B), and then the mix code, low byte
// first.
Bytes Mix(int ch, int input, int code) {
    return {static_cast<uint8_t>(ch), static_cast<uint8_t>(input), static_cast<uint8_t>(code & 0xFF),
            static_cast<uint8_t>(code >> 8)};
}

// A start value that no row uses, meaning the control is left where the image put it.
constexpr int kNoStart = INT32_MIN;

struct Row {
    const char* box;
    std::string typed;
    int position;     // of the box's slider or up-down afterwards
    const char* text; // the box's text afterwards
    uint8_t command;  // 0: nothing sent
    Bytes data;
    int unit = 0;         // DelayUnit
    int start = kNoStart; // the control's position before typing, when not the image's
};

// Each row starts from the built-in image in the controls, with the row's delay unit.
struct EntryFixture : EditorFixture {
    // Restores the built-in image into the model and the shown editors inside one quiet scope,
    // then moves the row's control and empties the record.
    void Reset(int unit, const QString& control, int start) {
        {
            UiUpdatingScope quiet(editors.Context());
            // Inputs get only a gate; outputs get a compressor, a limiter and both mix levels at
            // code 280. Every channel's delay goes back to 0.
            for (int ch = 0; ch < kChannelCount; ++ch) {
                if (IsInput(ch)) {
                    model.SetGate(ch, GateParams{0, 99, 99, 0});
                } else {
                    model.SetComp(ch, CompParams{0, 49, 499, 0, 220});
                    model.SetLimit(ch, LimitParams{49, 499, 0, 220});
                    model.SetMix(ch, 0, 280);
                    model.SetMix(ch, 1, 280);
                }
                model.SetDelay(ch, 0);
            }
            // The unit is set before the editors show the image, so the delay boxes are written in
            // that unit.
            model.SetDelayUnit(static_cast<uint16_t>(unit));
            // Only the families typed into: the curves of the whole image are not needed here.
            editors.Delay().ShowImage();
            editors.Dynamics().ShowImage();
            editors.Routing().ShowImage();
            editors.Entry().ShowImage();
        }
        // A second quiet scope moves the control to the row's start without sending a frame.
        if (start != kNoStart) {
            UiUpdatingScope quiet(editors.Context());
            if (auto* slider = Find<Slider>(control)) {
                slider->SetPosition(start);
            } else if (auto* arrows = Find<UpDown>(control)) {
                arrows->SetPosition(start);
            }
        }
        // Drops anything that restoring the image recorded, so each row starts with an empty
        // record.
        modelHost.Clear();
    }
    // Looks for a slider first, then an up-down. Returns INT32_MIN when the name matches neither,
    // which no row expects.
    int PositionOf(const QString& name) const {
        if (auto* slider = Find<Slider>(name)) {
            return slider->GetPosition();
        }
        auto* arrows = Find<UpDown>(name);
        return arrows != nullptr ? arrows->GetPosition() : INT32_MIN;
    }
};

// The control that holds a box's value, by the form's names.
QString ControlOf(const QString& box) {
    if (box.contains(QStringLiteral("Matrix"))) { // cvdBMatrixOut2 -> udMixGainBOut2
        return QStringLiteral("udMixGain") + box.mid(3, 1) + box.mid(box.indexOf(QStringLiteral("Out")));
    }
    // Other boxes drop the three-letter cvd prefix. Knees and ratios live on up-downs
    // (cvdCompKneeOut3 becomes udCompKneeOut3), and the rest live on sliders (cvdDelayInA becomes
    // isDelayInA).
    QString stem = box.mid(3);
    const bool upDown = stem.contains(QStringLiteral("Knee")) || stem.contains(QStringLiteral("Ratio"));
    return (upDown ? QStringLiteral("ud") : QStringLiteral("is")) + stem;
}

// Types each row's text into its box and presses Enter, from the built-in image each time.
void RunRows(const std::vector<Row>& rows) {
    EntryFixture e;
    for (const Row& row : rows) {
        const QString boxName = QLatin1StringView(row.box);
        const QString control = ControlOf(boxName);
        // Each failure then names the box, the text and the unit.
        SCOPED_TRACE(testing::Message() << row.box << " '" << row.typed << "' unit " << row.unit);
        e.Reset(row.unit, control, row.start);
        auto* box = e.Find<ValueBox>(boxName);
        ASSERT_NE(box, nullptr);
        // The text is replaced as a whole, then Return commits it.
        box->SetText(QString::fromStdString(row.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(e.PositionOf(control), row.position);
        EXPECT_EQ(box->GetText(), QLatin1StringView(row.text));
        if (row.command == 0) {
            EXPECT_TRUE(e.modelHost.sent.empty());
            // A refused or unchanged text leaves the caret behind the value.
            EXPECT_EQ(box->cursorPosition(), box->GetText().size());
        } else {
            // An accepted row sends exactly one frame.
            ASSERT_EQ(e.modelHost.sent.size(), 1u);
            EXPECT_EQ(e.modelHost.sent[0].command.GetCommand(), row.command);
            EXPECT_EQ(e.modelHost.sent[0].command.GetData(), row.data);
        }
        // No row may leave UiUpdating on.
        EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    }
}

// The empty payload for rows that send nothing.
const Bytes none;

// Threshold codes are the position + 180: -21 goes out as 159, 0 as 180 and -180 as 0. The image's
// 220 is position 40, which is why clamped and refused rows leave +20.0dB in place. The dB suffix
// is read in any letter case.
TEST(TypedEntry, ThresholdsRoundTowardZeroClampAndRefuse) {
    using namespace cmd;
    RunRows({
        // Thresholds: 0.5 dB steps toward zero, -90 to +20 dB.
        {"cvdCompThresholdOut1", "-10.7dB", -21, "-10.5dB", kComp, Comp(2, 0, 49, 499, 0, 159)},
        {"cvdCompThresholdOut1", "-10.57", -21, "-10.5dB", kComp, Comp(2, 0, 49, 499, 0, 159)},
        {"cvdCompThresholdOut1", "10.4", 20, "+10.0dB", kComp, Comp(2, 0, 49, 499, 0, 200)},
        {"cvdCompThresholdOut1", "-0.3", 0, "+0.0dB", kComp, Comp(2, 0, 49, 499, 0, 180)},
        {"cvdCompThresholdOut1", "-95", -180, "-90.0dB", kComp, Comp(2, 0, 49, 499, 0, 0)},
        {"cvdCompThresholdOut1", "25", 40, "+20.0dB", 0, none}, // clamped to where it stands
        {"cvdCompThresholdOut1", "5dB", 10, "+5.0dB", kComp, Comp(2, 0, 49, 499, 0, 190)},
        {"cvdCompThresholdOut1", "5DB", 10, "+5.0dB", kComp, Comp(2, 0, 49, 499, 0, 190)},
        {"cvdCompThresholdOut1", "5db", 10, "+5.0dB", kComp, Comp(2, 0, 49, 499, 0, 190)},
        {"cvdCompThresholdOut1", "5Db", 10, "+5.0dB", kComp, Comp(2, 0, 49, 499, 0, 190)},
        {"cvdLimitThresholdOut6", "-20.6", -41, "-20.5dB", kLimit, Limit(7, 49, 499, 0, 139)},
        // The gate's slider ends at 0 dB; the typed limit does not, and 0 dB is sent again.
        {"cvdGateThresholdInB", "+10", 0, "+0.0dB", kGate, Gate(1, 0, 99, 99, 180)},
        {"cvdGateThresholdInA", "+10", 0, "+0.0dB", kGate, Gate(0, 0, 99, 99, 180), 0, 0},
        // Refused decibel texts, the last ones no numbers at all.
        {"cvdCompThresholdOut1", "5.", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "5.dB", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "5 dB", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "dB", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "-", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "--5", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "5..1", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "abc", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "1.2.3", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", ".", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "5-3", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "5-", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "+", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "++5", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", ".3", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "-.3", 40, "+20.0dB", 0, none},
        {"cvdCompThresholdOut1", "5.-2", 40, "+20.0dB", 0, none},
    });
}

// The attack text shows position + 1 ms, so 0 clamps to position 0, shown as 1ms. A huge number
// clamps to 998 rather than being refused. The compressor release stops at position 9, so 5
// becomes 10ms. 50 ms is the image's 49, so nothing is sent.
TEST(TypedEntry, TimesReadWholeMillisecondsWithinTheSlider) {
    using namespace cmd;
    RunRows({
        // Times: whole milliseconds within the slider's range.
        {"cvdCompAttackOut2", "0", 0, "1ms", kComp, Comp(3, 0, 0, 499, 0, 220)},
        {"cvdCompAttackOut2", "5000", 998, "999ms", kComp, Comp(3, 0, 998, 499, 0, 220)},
        {"cvdCompAttackOut2", "60ms", 59, "60ms", kComp, Comp(3, 0, 59, 499, 0, 220)},
        {"cvdCompAttackOut2", "50MS", 49, "50ms", 0, none}, // where it stands
        {"cvdCompAttackOut2", "50 ms", 49, "50ms", 0, none},
        {"cvdCompAttackOut2", "-5", 49, "50ms", 0, none},
        {"cvdCompAttackOut2", "1.5", 49, "50ms", 0, none},
        {"cvdCompAttackOut2", ".", 49, "50ms", 0, none},
        {"cvdCompAttackOut2", "99999999999999999999", 998, "999ms", kComp, Comp(3, 0, 998, 499, 0, 220)},
        {"cvdCompReleaseOut1", "5", 9, "10ms", kComp, Comp(2, 0, 49, 9, 0, 220)},
        {"cvdLimitReleaseOut4", "3000", 2999, "3000ms", kLimit, Limit(5, 49, 2999, 0, 220)},
        {"cvdGateHoldInA", "1000", 998, "999ms", kGate, Gate(0, 0, 99, 998, 0)},
        {"cvdGateAttackInB", "10", 9, "10ms", kGate, Gate(1, 9, 99, 99, 0)},
    });
}

// The image knee is 0, so -1 clamps to where it already stands. In the rows starting at 6, typing
// 6 sends nothing while typing 3 is sent.
TEST(TypedEntry, KneesReadWholeDecibels) {
    using namespace cmd;
    RunRows({
        // Knees: whole dB, 0 to 12.
        {"cvdCompKneeOut3", "13", 12, "12dB", kComp, Comp(4, 0, 49, 499, 12, 220)},
        {"cvdCompKneeOut3", "-1", 0, "0dB", 0, none},
        {"cvdCompKneeOut3", "5.7", 5, "5dB", kComp, Comp(4, 0, 49, 499, 5, 220)},
        {"cvdCompKneeOut3", "3", 3, "3dB", kComp, Comp(4, 0, 49, 499, 3, 220), 0, 6},
        {"cvdCompKneeOut3", "6", 6, "6dB", 0, none, 0, 6},
        {"cvdLimitKneeOut5", "13", 12, "12dB", kLimit, Limit(6, 49, 499, 12, 220)},
    });
}

// Both 4 and 1:4 give position 9, shown as 1:4.0. 0.5 clamps to 0, the image's position. Texts
// with another first number, a missing side, a trailing point, units or the word Limit are
// refused, even though Limit is how position 15 is shown.
TEST(TypedEntry, RatiosTakeTheNextStrongerRatio) {
    using namespace cmd;
    RunRows({
        // Ratios: the next stronger ratio of the table, "Limit" above 20:1.
        {"cvdCompRatioOut1", "4", 9, "1:4.0", kComp, Comp(2, 9, 49, 499, 0, 220)},
        {"cvdCompRatioOut1", "1:4", 9, "1:4.0", kComp, Comp(2, 9, 49, 499, 0, 220)},
        {"cvdCompRatioOut1", "3.2", 8, "1:3.5", kComp, Comp(2, 8, 49, 499, 0, 220)},
        {"cvdCompRatioOut1", "0.5", 0, "1:1.0", 0, none},
        {"cvdCompRatioOut1", "20", 14, "1:20", kComp, Comp(2, 14, 49, 499, 0, 220)},
        {"cvdCompRatioOut1", "20.05", 15, "Limit", kComp, Comp(2, 15, 49, 499, 0, 220)},
        {"cvdCompRatioOut1", "25", 15, "Limit", kComp, Comp(2, 15, 49, 499, 0, 220)},
        {"cvdCompRatioOut1", "2:4", 0, "1:1.0", 0, none},
        {"cvdCompRatioOut1", ":4", 0, "1:1.0", 0, none},
        {"cvdCompRatioOut1", "1:", 0, "1:1.0", 0, none},
        {"cvdCompRatioOut1", "4.", 0, "1:1.0", 0, none},
        {"cvdCompRatioOut1", "Limit", 0, "1:1.0", 0, none},
        {"cvdCompRatioOut1", "14:2", 0, "1:1.0", 0, none},
        {"cvdCompRatioOut1", "1:4dB", 0, "1:1.0", 0, none},
    });
}

// 1.5 ms is 1.5 × 96 = 144 samples, and 700 clamps to 65280, shown as 680.000 ms. An exponent or a
// space before the unit is refused, and a 401-digit number clamps. Unit 7 reads and shows like
// unit 2. The last row starts at 144, so the same value sends nothing.
TEST(TypedEntry, DelaysReadInTheDisplayUnit) {
    using namespace cmd;
    RunRows({
        // Delays, in the display unit.
        {"cvdDelayInA", "1.5", 144, "1.500 ms", kDelay, Delay(0, 144)},
        {"cvdDelayOut6", "700", 65280, "680.000 ms", kDelay, Delay(7, 65280)},
        {"cvdDelayInB", "1.5ms", 144, "1.500 ms", kDelay, Delay(1, 144)},
        {"cvdDelayInB", "1.5 ms", 0, "0.000 ms", 0, none},
        {"cvdDelayInB", "1.2.3", 0, "0.000 ms", 0, none},
        {"cvdDelayInB", ".", 0, "0.000 ms", 0, none},
        {"cvdDelayInB", "1e9", 0, "0.000 ms", 0, none},
        {"cvdDelayOut2", "1" + std::string(400, '0'), 65280, "680.000 ms", kDelay, Delay(3, 65280)},
        {"cvdDelayOut1", "1", 279, "0.998 m", kDelay, Delay(2, 279), 1},
        {"cvdDelayOut1", "1m", 279, "0.998 m", kDelay, Delay(2, 279), 1},
        {"cvdDelayOut1", "1", 85, "0.998 ft", kDelay, Delay(2, 85), 2},
        // A unit only a damaged image holds reads as the delays are shown: in feet.
        {"cvdDelayOut1", "1ft", 85, "0.998 ft", kDelay, Delay(2, 85), 7},
        {"cvdDelayOut1", "1.5", 144, "1.500 ms", 0, none, 0, 144}, // the delay it holds
    });
}

// The mix code is the position + 280: -221 goes out as 59, -123 as 157, -200 as 80 and -280 as 0.
// 3 clamps to 0, the image's +0.0dB, so nothing is sent.
TEST(TypedEntry, MixLevelsRoundToTheirSteps) {
    using namespace cmd;
    RunRows({
        // Mix levels: 0.1 dB steps to -20 dB, 0.5 dB steps below.
        {"cvdBMatrixOut2", "-30.7", -221, "-30.5dB", kMix, Mix(3, 1, 59)},
        {"cvdBMatrixOut2", "-12.34", -123, "-12.3dB", kMix, Mix(3, 1, 157)},
        {"cvdBMatrixOut2", "-20.3", -200, "-20.0dB", kMix, Mix(3, 1, 80)},
        {"cvdBMatrixOut2", "-20.5", -201, "-20.5dB", kMix, Mix(3, 1, 79)},
        {"cvdAMatrixOut6", "-20.4dB", -200, "-20.0dB", kMix, Mix(7, 0, 80)},
        {"cvdBMatrixOut2", "3", 0, "+0.0dB", 0, none},
        {"cvdBMatrixOut2", "-70", -280, "-60.0dB", kMix, Mix(3, 1, 0)},
        {"cvdBMatrixOut2", "5.", 0, "+0.0dB", 0, none},
        {"cvdBMatrixOut2", "-", 0, "+0.0dB", 0, none},
        {"cvdBMatrixOut2", "-30.-", 0, "+0.0dB", 0, none},
        {"cvdBMatrixOut2", "1.2.3", 0, "+0.0dB", 0, none},
    });
}

TEST(TypedEntry, KeypadEnterAndLeavingTheBoxActAsEnterOtherKeysDoNot) {
    EntryFixture e;
    e.Reset(0, {}, kNoStart);
    auto* box = e.Find<ValueBox>(QStringLiteral("cvdLimitAttackOut3"));
    auto* slider = e.Find<Slider>(QStringLiteral("isLimitAttackOut3"));
    box->SetText(QStringLiteral("20"));
    // Tab reaches the box as a key press only, without a focus change, so nothing is committed
    // yet.
    QTest::keyClick(box, Qt::Key_Tab); // no Enter: nothing yet
    EXPECT_EQ(slider->GetPosition(), 49);
    QTest::keyClick(box, Qt::Key_Enter);
    // Keypad Enter commits like Return: 20 ms is position 19.
    EXPECT_EQ(slider->GetPosition(), 19);
    EXPECT_EQ(box->GetText(), QStringLiteral("20ms"));
    box->SetText(QStringLiteral("30"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // A focus-out event commits the text as Enter does: 30 ms is position 29.
    QApplication::sendEvent(box, &out);
    EXPECT_EQ(slider->GetPosition(), 29);
    EXPECT_EQ(box->GetText(), QStringLiteral("30ms"));
    ASSERT_EQ(e.modelHost.sent.size(), 2u);
    // Out3 is channel 4, and the second frame carries the new attack of 29.
    EXPECT_EQ(e.modelHost.sent[1].command.GetData(), Limit(4, 29, 499, 0, 220));
}

TEST(TypedEntry, LeavingAnyBoxWithoutTypingSendsNothing) {
    EntryFixture e;
    e.Reset(0, {}, kNoStart);
    int boxes = 0;
    // Matches every compressor, limiter, gate and delay box, and the A and B mix box of each
    // output.
    const QRegularExpression typed(QStringLiteral("^cvd((Comp|Limit|Gate).+|Delay.+|[AB]MatrixOut\\d)$"));
    for (ValueBox* box : e.form.root->findChildren<ValueBox*>(typed)) {
        const QString before = box->GetText();
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        // The image's times are shown with leading blanks, which the entry writes without.
        EXPECT_EQ(box->GetText().trimmed(), before.trimmed()) << box->objectName().toStdString();
        ++boxes;
    }
    // Counting the matches means a renamed box that drops out of the pattern changes the count.
    EXPECT_EQ(boxes, 82);
    EXPECT_TRUE(e.modelHost.sent.empty());
}

} // namespace
