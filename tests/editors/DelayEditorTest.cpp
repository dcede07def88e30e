/*
 * Checks the delay page's editor against its form, first through the pure helpers DelayText,
 * DelayMarkerLeft and DelayDashes and their tables of inputs and outputs, then through the wired
 * editor. DelayFixture moves sliders, clicks unit buttons, loads the model's image and drags
 * markers with synthetic mouse events. After each action the tests read back several things: the
 * slider, the marker's place, the dash caption, the value box, the time label, the stored model
 * value and the frames the model's host recorded. They also check that the editors' context has
 * left its UI-updating state. TakeFrames and Clear empty the record, so each check sees only the
 * frames of the action just taken.
 */
#include "editors/channel/DelayEditor.h"

#include "EditorFixture.h"
#include "controls/Controls.h"
#include "model/Channels.h"

#include <cstdlib>

#include <QApplication>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Units 0, 1 and 2 read as ms, m and ft. 192 samples give 2.000 ms, so one sample is 1/96 ms and
// prints as 0.010 ms after rounding to three places; 65280, the slider's end, gives 680.000 ms.
TEST(DelayTexts, EachUnitAtItsEndsAndBetween) {
    const struct {
        int samples, unit;
        const char* text;
    } rows[] = {
        {0, 0, "0.000 ms"},       {0, 1, "0.000 m"},       {0, 2, "0.000 ft"},
        {1, 0, "0.010 ms"},       {1, 1, "0.004 m"},       {1, 2, "0.012 ft"},
        {192, 0, "2.000 ms"},     {192, 1, "0.687 m"},     {192, 2, "2.254 ft"},
        {32640, 0, "340.000 ms"}, {32640, 1, "116.790 m"}, {32640, 2, "383.165 ft"},
        {65280, 0, "680.000 ms"}, {65280, 1, "233.580 m"}, {65280, 2, "766.329 ft"},
        {96, 7, "1.000 ms"}, // a unit only a damaged image holds
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DelayText(row.samples, row.unit), QLatin1StringView(row.text))
            << row.samples << " " << row.unit;
    }
}

// Rows are samples, line width, expected marker left and expected dash count. The left edge is 40
// plus samples times (width - 90) over 65280, truncated: 32640 on a 475-wide line gives 40 + 192 =
// 232, and 65279 falls one short of 425. The dashes count (left - 40) / 6, so 192 pixels give 32,
// but the 1200-wide row shows they stop at 132 however wide the line is.
TEST(DelayGeometry, MarkerAndDashesOnLinesOfAnyWidth) {
    const struct {
        int samples, width, left, dashes;
    } rows[] = {
        {0, 475, 40, 0},       {32640, 475, 232, 32},  {65280, 475, 425, 64},    {65279, 475, 424, 64},
        {65280, 470, 420, 63}, {65280, 882, 832, 132}, {65280, 1200, 1150, 132}, {1, 475, 40, 0},
    };
    for (const auto& row : rows) {
        const int left = DelayMarkerLeft(row.samples, row.width, 65280);
        EXPECT_EQ(left, row.left) << row.samples << " " << row.width;
        EXPECT_EQ(DelayDashes(left), QString(row.dashes, QLatin1Char('-')))
            << row.samples << " " << row.width;
    }
}

// Looks up one channel's delay controls by name; the dash line is a Label whose caption holds the
// dashes.
struct DelayFixture : EditorFixture {
    Slider* SliderOf(int ch) const { return Find<Slider>(Name("isDelay", ch)); }
    QWidget* Marker(int ch) const { return Find<QWidget>(Name("imDelay", ch)); }
    Label* Line(int ch) const { return Find<Label>(Name("lbDelayLine", ch)); }
    Label* Time(int ch) const { return Find<Label>(Name("lbFftDelayTime", ch)); }
    QString Box(int ch) const { return Find<ValueBox>(Name("cvdDelay", ch))->GetText(); }
    // Returns each recorded command as its wire bytes and clears the record, so the next call sees
    // only later sends.
    std::vector<Bytes> TakeFrames() {
        std::vector<Bytes> frames;
        for (const auto& sent : modelHost.sent) {
            frames.push_back(sent.command.ToBytes());
        }
        modelHost.Clear();
        return frames;
    }
    // Builds the event in the line label's own coordinates and sends it straight to that label. A
    // release holds no buttons; a move names no button but keeps the given one held, as a real
    // drag does.
    void Mouse(QEvent::Type type, int ch, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), Line(ch)->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(Line(ch), &event);
    }
};

TEST(DelayEditor, SliderEditMovesMarkerAndTextsAndSendsOnce) {
    DelayFixture e;
    const int width = e.Line(3)->width();
    e.SliderOf(3)->SetPosition(32640);
    // Mid-range on this line's actual width, by the same formula the geometry table checks.
    const int left = 40 + 32640 * (width - 90) / 65280;
    EXPECT_EQ(e.Marker(3)->x(), left);
    // The time label stands 30 right of the marker and 7 (30 / 4 in integers) below its top.
    EXPECT_EQ(e.Time(3)->pos(), QPoint(left + 30, e.Marker(3)->y() + 30 / 4));
    EXPECT_EQ(e.Line(3)->GetCaption(), QString((left - 40) / 6, QLatin1Char('-')));
    EXPECT_EQ(e.Box(3), QStringLiteral("340.000 ms"));
    EXPECT_EQ(e.Time(3)->GetCaption(), QStringLiteral("340.000 ms"));
    EXPECT_EQ(e.model.GetDelay(3), 32640);
    // The whole frame for channel 3 at 32640 samples is compared byte for byte, so any change in
    // framing shows here.
    const std::vector<Bytes> expected = {
        {0x10, 0x02, 0x00, 0x01, 0x04, 0x38, 0x03, 0x80, 0x7F, 0x10, 0x03, 0xC0}};
    EXPECT_EQ(e.TakeFrames(), expected);
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    // Out3 stays where it was.
    EXPECT_EQ(e.SliderOf(4)->GetPosition(), 0);
    // Left 40 is the line's start, that is zero samples.
    EXPECT_EQ(e.Marker(4)->x(), 40);
}

TEST(DelayEditor, LinkedChannelsFollowADelayEdit) {
    DelayFixture e;
    // Channel 0 leads a link group of itself and channel 1; channel 1 gets no group of its own.
    e.model.SetLink(0, 0b11);
    e.model.SetLink(1, 0);
    e.modelHost.Clear();
    e.SliderOf(1)->SetPosition(192); // the member's own slider
    for (int k : {0, 1}) {
        EXPECT_EQ(e.SliderOf(k)->GetPosition(), 192) << k;
        EXPECT_EQ(e.Marker(k)->x(), 40 + 192 * (e.Line(k)->width() - 90) / 65280) << k;
        EXPECT_EQ(e.Box(k), QStringLiteral("2.000 ms")) << k;
        EXPECT_EQ(e.Time(k)->GetCaption(), QStringLiteral("2.000 ms")) << k;
        EXPECT_EQ(e.model.GetDelay(k), 192) << k;
    }
    // One edit on a linked channel sends a single frame, not one per member.
    const auto frames = e.TakeFrames();
    ASSERT_EQ(frames.size(), 1u);
    // The payload names the touched channel, then the sample count low byte first: 192 is {192,
    // 0}.
    EXPECT_EQ(LCmd(frames[0]).GetData(), (Bytes{1, 192, 0}));
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
}

TEST(DelayEditor, UnitButtonsRewriteEveryTextAndSendTheUnitOnce) {
    DelayFixture e;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        // Channel ch gets 192 * (ch + 1) samples, so channel 0 holds 192 and channel 7 holds 1536,
        // the two texts each row checks.
        e.SliderOf(ch)->SetPosition(192 * (ch + 1));
    }
    e.modelHost.Clear();
    // Recorded so that each unit change can be shown to rewrite texts only.
    std::vector<int> markers;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        markers.push_back(e.Marker(ch)->x());
    }
    const struct {
        int unit;
        const char* first; // InA at 192 samples
        const char* last;  // Out6 at 1536 samples
    } rows[] = {{1, "0.687 m", "5.496 m"}, {2, "2.254 ft", "18.031 ft"}, {0, "2.000 ms", "16.000 ms"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.unit);
        auto* button = e.Find<BitmapButton>(QStringLiteral("rzbUnit") + QString::number(row.unit));
        QTest::mouseClick(button, Qt::LeftButton);
        // The clicked button stays down as the chosen unit.
        EXPECT_TRUE(button->IsDown());
        EXPECT_EQ(e.Box(0), QLatin1StringView(row.first));
        EXPECT_EQ(e.Time(0)->GetCaption(), QLatin1StringView(row.first));
        EXPECT_EQ(e.Box(7), QLatin1StringView(row.last));
        EXPECT_EQ(e.Time(7)->GetCaption(), QLatin1StringView(row.last));
        EXPECT_EQ(e.model.GetDelayUnit(), row.unit);
        const auto frames = e.TakeFrames();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(LCmd(frames[0]).GetCommand(), cmd::kDelayUnit);
        EXPECT_EQ(LCmd(frames[0]).GetData(), (Bytes{static_cast<uint8_t>(row.unit)}));
        if (row.unit == 1) {
            // For unit 1 the whole frame is pinned, besides its command and payload.
            EXPECT_EQ(frames[0], (Bytes{0x10, 0x02, 0x00, 0x01, 0x02, 0x15, 0x01, 0x10, 0x03, 0x16}));
        }
        for (int ch = 0; ch < kChannelCount; ++ch) {
            // Neither the marker places nor the stored delays change with the unit.
            EXPECT_EQ(e.Marker(ch)->x(), markers[static_cast<size_t>(ch)]) << ch;
            EXPECT_EQ(e.model.GetDelay(ch), 192 * (ch + 1)) << ch;
        }
    }
}

TEST(DelayEditor, TheImageViewSetsSlidersMarkersUnitAndTextsSendingNothing) {
    DelayFixture e;
    // The model is set directly and its record cleared, so any frame seen afterwards would come
    // from the view.
    e.model.SetDelay(0, 65280);
    e.model.SetDelay(5, 384);
    e.model.SetDelayUnit(1);
    e.modelHost.Clear();
    e.editors.ShowUnitImage();
    EXPECT_EQ(e.SliderOf(0)->GetPosition(), 65280);
    // At 65280 the marker stands at width - 50, which is 40 + (width - 90).
    EXPECT_EQ(e.Marker(0)->x(), e.Line(0)->width() - 50);
    EXPECT_EQ(e.Line(0)->GetCaption(), QString((e.Line(0)->width() - 90) / 6, QLatin1Char('-')));
    EXPECT_EQ(e.Marker(1)->x(), 40);
    // Channel 1 is at zero, so its dash line is empty.
    EXPECT_EQ(e.Line(1)->GetCaption(), QString());
    EXPECT_TRUE(e.Find<BitmapButton>(QStringLiteral("rzbUnit1"))->IsDown());
    EXPECT_FALSE(e.Find<BitmapButton>(QStringLiteral("rzbUnit0"))->IsDown());
    EXPECT_EQ(e.Box(0), QStringLiteral("233.580 m"));
    EXPECT_EQ(e.Box(5), QStringLiteral("1.374 m"));
    EXPECT_EQ(e.Time(1)->GetCaption(), QStringLiteral("0.000 m"));
    // Loading the image only mirrors the model into the controls.
    EXPECT_TRUE(e.modelHost.sent.empty());
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
}

// A damaged image: a unit beyond the last and a delay beyond the slider's end. The unit is shown
// as the last, feet, and every text, the time label's place and the dashes agree with the slider,
// which stands at its end; an edit afterwards writes feet too. The image keeps its unit, and
// nothing is sent, until a unit is chosen.
TEST(DelayEditor, AnImageWithAUnitBeyondTheLastShowsItsDelaysInFeet) {
    DelayFixture e;
    // 65535 lies beyond the slider's end of 65280.
    e.model.SetDelay(1, 65535);
    e.model.SetDelayUnit(7);
    e.modelHost.Clear();
    e.editors.ShowUnitImage();
    // The slider clamps to its end, and the marker, texts and dashes follow the clamped 65280.
    EXPECT_EQ(e.SliderOf(1)->GetPosition(), 65280);
    EXPECT_EQ(e.Marker(1)->x(), e.Line(1)->width() - 50);
    EXPECT_TRUE(e.Find<BitmapButton>(QStringLiteral("rzbUnit2"))->IsDown());
    EXPECT_FALSE(e.Find<BitmapButton>(QStringLiteral("rzbUnit0"))->IsDown());
    EXPECT_EQ(e.Box(1), QStringLiteral("766.329 ft"));
    EXPECT_EQ(e.Time(1)->GetCaption(), QStringLiteral("766.329 ft"));
    EXPECT_EQ(e.Box(0), QStringLiteral("0.000 ft"));
    EXPECT_EQ(e.Line(1)->GetCaption(), QString((e.Line(1)->width() - 90) / 6, QLatin1Char('-')));
    // Beside the marker at the line's end, not left at the line's start.
    EXPECT_LE(std::abs(e.Time(1)->x() - e.Marker(1)->x()), e.Time(1)->width() + e.Marker(1)->width());
    EXPECT_TRUE(e.modelHost.sent.empty());
    EXPECT_FALSE(e.editors.Context().IsUiUpdating());
    // The model still holds unit 7; only the display falls back to feet.
    EXPECT_EQ(e.model.GetDelayUnit(), 7);

    // An edit after the load formats in feet as well: 192 samples is 2.254 ft.
    e.SliderOf(2)->SetPosition(192);
    EXPECT_EQ(e.Box(2), QStringLiteral("2.254 ft"));
    EXPECT_EQ(e.Time(2)->GetCaption(), QStringLiteral("2.254 ft"));
}

TEST(DelayEditor, DraggingAMarkerMovesTheDelay) {
    DelayFixture e;
    Label* line = e.Line(0);
    const int width = line->width();
    const int mid = line->height() / 2;
    ASSERT_EQ(e.Marker(0)->x(), 40);

    // Away from the marker: no drag; hovering over the marker only changes the cursor.
    e.Mouse(QEvent::MouseButtonPress, 0, {100, mid});
    EXPECT_FALSE(e.editors.Delay().IsDelayDragActive());
    e.Mouse(QEvent::MouseMove, 0, {15, mid});
    EXPECT_EQ(line->cursor().shape(), Qt::PointingHandCursor);
    e.Mouse(QEvent::MouseMove, 0, {15, mid + 15});
    EXPECT_EQ(line->cursor().shape(), Qt::ArrowCursor);
    e.Mouse(QEvent::MouseButtonRelease, 0, {15, mid});
    EXPECT_EQ(e.SliderOf(0)->GetPosition(), 0);
    EXPECT_TRUE(e.modelHost.sent.empty());

    // On the marker (any button), then along the line.
    e.Mouse(QEvent::MouseButtonPress, 0, {15 + 14, mid - 14}, Qt::RightButton);
    ASSERT_TRUE(e.editors.Delay().IsDelayDragActive());
    const struct {
        int x;
        int samples;
        int dashes;
    } moves[] = {
        {200, static_cast<int>(185.0 * 65280 / (width - 90)), 185 / 6},
        {21, static_cast<int>(6.0 * 65280 / (width - 90)), 1},
        {15, 0, 0},
        {-40, 0, 0}, // clamped to the start: the slider still reports the move
        {width - 75, 65280, (width - 90) / 6},
        {width + 300, 65280, (width - 90) / 6}, // the same position: no edit
    };
    // Frames expected after each move. The last move leaves the slider at 65280, where the one
    // before put it, so it sends none.
    const size_t sends[] = {1, 1, 1, 1, 1, 0};
    for (size_t i = 0; i < std::size(moves); ++i) {
        const auto& move = moves[i];
        SCOPED_TRACE(move.x);
        e.Mouse(QEvent::MouseMove, 0, {move.x, mid});
        EXPECT_EQ(e.SliderOf(0)->GetPosition(), move.samples);
        EXPECT_EQ(e.model.GetDelay(0), move.samples);
        EXPECT_EQ(line->GetCaption(), QString(move.dashes, QLatin1Char('-')));
        // The product is widened to 64 bits before the division.
        EXPECT_EQ(e.Marker(0)->x(), 40 + static_cast<int64_t>(move.samples) * (width - 90) / 65280);
        ASSERT_EQ(e.modelHost.sent.size(), sends[i]);
        if (sends[i] == 1) {
            EXPECT_EQ(e.modelHost.sent[0].command.GetCommand(), cmd::kDelay);
            // Payload for channel 0: the channel, then the samples low byte first.
            EXPECT_EQ(e.modelHost.sent[0].command.GetData(),
                      (Bytes{0, static_cast<uint8_t>(move.samples & 0xFF),
                             static_cast<uint8_t>(move.samples >> 8)}));
        }
        // Cleared so that each move's count starts at zero.
        e.modelHost.Clear();
    }
    // On an input line the marker's centre stays under the pointer.
    e.Mouse(QEvent::MouseMove, 0, {200, mid});
    EXPECT_LE(std::abs(e.Marker(0)->x() + 15 - (line->x() + 200)), 1);

    // Releasing over any line ends the drag.
    e.Mouse(QEvent::MouseButtonRelease, 5, {0, 0}, Qt::MiddleButton);
    EXPECT_FALSE(e.editors.Delay().IsDelayDragActive());
    e.modelHost.Clear();
    // With the drag over, moving across channel 0's line changes and sends nothing.
    e.Mouse(QEvent::MouseMove, 0, {300, mid});
    EXPECT_TRUE(e.modelHost.sent.empty());
}

} // namespace
