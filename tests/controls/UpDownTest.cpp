#include "controls/UpDown.h"

#include "controls/ControlLook.h"
#include "controls/FormFixture.h"
#include "support/WaitLimit.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

using Direction = UpDown::Direction;

struct Changing {
    int newValue;
    Direction direction;
    int positionBefore; // the position while the handler runs
    bool operator==(const Changing&) const = default;
};

class UpDownTest : public FormFixture {
protected:
    UpDown* MakeUpDown(int min, int max, int position, int increment = 1) {
        auto* upDown = new UpDown(Qt::Vertical, Form());
        upDown->SetRange(min, max);
        upDown->SetPosition(position);
        upDown->SetIncrement(increment);
        upDown->resize(18, 26);
        upDown->SetOnChanging(
            [this, upDown](UpDown& sender, bool& allowChange, int newValue, Direction direction) {
                EXPECT_EQ(&sender, upDown);
                calls.push_back({newValue, direction, sender.GetPosition()});
                allowChange = allow;
            });
        return upDown;
    }
    static void ClickArrow(UpDown* upDown, Direction direction) {
        QTest::mouseClick(upDown, Qt::LeftButton, Qt::NoModifier,
                          direction == Direction::Up ? QPoint(9, 4) : QPoint(9, 22));
    }
    std::vector<Changing> calls;
    bool allow = true;
};

struct UpDownCodeCase {
    const char* what;
    int start;
    int set;
    int expected;
    bool fires;
};

TEST_F(UpDownTest, PositionFromCodeRunsChangingFirstWithTheValueAskedFor) {
    const UpDownCodeCase cases[] = {
        {"inside the range", 6, 3, 3, true},
        {"the current value", 6, 6, 6, false},
        {"above Max: the handler sees 13, the position clamps", 6, 13, 12, true},
        {"above Max while at Max", 12, 13, 12, true},
        {"below Min", 0, -1, 0, true},
    };
    for (const UpDownCodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        UpDown* upDown = MakeUpDown(0, 12, c.start);
        upDown->SetPosition(c.set);
        EXPECT_EQ(upDown->GetPosition(), c.expected);
        const std::vector<Changing> expected =
            c.fires ? std::vector<Changing>{{c.set, Direction::None, c.start}} : std::vector<Changing>{};
        EXPECT_EQ(calls, expected);
        calls.clear();
    }
}

TEST_F(UpDownTest, ClicksStepByIncrementAndReportBeyondTheLimits) {
    UpDown* upDown = MakeUpDown(0, 15, 14, 1);
    ClickArrow(upDown, Direction::Up);
    ClickArrow(upDown, Direction::Up); // at Max: the handler still hears of 16
    EXPECT_EQ(upDown->GetPosition(), 15);
    ClickArrow(upDown, Direction::Down);
    EXPECT_EQ(upDown->GetPosition(), 14);
    EXPECT_EQ(calls, (std::vector<Changing>{
                         {15, Direction::Up, 14}, {16, Direction::Up, 15}, {14, Direction::Down, 15}}));
}

TEST_F(UpDownTest, IncrementSetsTheStep) {
    UpDown* upDown = MakeUpDown(-280, 0, -100, 5);
    ClickArrow(upDown, Direction::Down);
    EXPECT_EQ(upDown->GetPosition(), -105);
    ClickArrow(upDown, Direction::Up);
    EXPECT_EQ(upDown->GetPosition(), -100);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UpDownTest, HandlerCanVetoTheChange) {
    UpDown* upDown = MakeUpDown(0, 12, 6);
    allow = false;
    upDown->SetPosition(3);
    ClickArrow(upDown, Direction::Up);
    EXPECT_EQ(upDown->GetPosition(), 6);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(UpDownTest, HoldingAnArrowRepeats) {
    UpDown* upDown = MakeUpDown(0, 1000, 0);
    QTest::mousePress(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(9, 4));
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.size() >= 3; }, kWaitLimitMs));
    QTest::mouseRelease(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(9, 4));
    const size_t afterRelease = calls.size();
    // A marker timer longer than the first repeat delay: due timers fire in the order of their
    // deadlines, so a repeat left running would have come before it, however busy the machine.
    bool passed = false;
    QTimer::singleShot(600, Qt::PreciseTimer, [&passed] { passed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&passed] { return passed; }, kWaitLimitMs));
    EXPECT_EQ(calls.size(), afterRelease);
    EXPECT_EQ(upDown->GetPosition(), static_cast<int>(afterRelease));
}

// A marker timer due after `ms`: due timers fire in the order of their deadlines, so whatever was
// due before it has run by then, however busy the machine.
bool WaitMarker(int ms) {
    bool passed = false;
    QTimer::singleShot(ms, Qt::PreciseTimer, [&passed] { passed = true; });
    return QTest::qWaitFor([&passed] { return passed; }, kWaitLimitMs);
}

TEST_F(UpDownTest, OneClickStepsOnceAndTheRepeatWaitsForItsDelay) {
    UpDown* upDown = MakeUpDown(0, 100, 50);
    // Held for less than the first repeat's delay (400 ms): the one step of the press alone.
    QTest::mousePress(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(9, 4));
    EXPECT_EQ(calls.size(), 1u);
    ASSERT_TRUE(WaitMarker(250));
    EXPECT_EQ(calls.size(), 1u);
    QTest::mouseRelease(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(9, 4));
    ASSERT_TRUE(WaitMarker(600));
    EXPECT_EQ(calls, (std::vector<Changing>{{51, Direction::Up, 50}}));
    EXPECT_EQ(upDown->GetPosition(), 51);
}

// Two quick clicks: the second press reaches the widget as a double click. Two steps, no more
// and no fewer.
TEST_F(UpDownTest, TwoQuickClicksStepTwice) {
    UpDown* upDown = MakeUpDown(0, 100, 50);
    Show();
    QWindow* window = Form()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint down = upDown->mapTo(Form(), QPoint(9, 22));
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, down);
    ASSERT_TRUE(WaitMarker(600));
    EXPECT_EQ(calls, (std::vector<Changing>{{49, Direction::Down, 50}, {48, Direction::Down, 49}}));
    EXPECT_EQ(upDown->GetPosition(), 48);
}

TEST_F(UpDownTest, HorizontalArrowsAndPainting) {
    auto* upDown = new UpDown(Qt::Horizontal, Form());
    upDown->resize(34, 18);
    upDown->SetRange(0, 10);
    upDown->SetPosition(5);
    QTest::mouseClick(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(28, 9));
    EXPECT_EQ(upDown->GetPosition(), 6);
    QTest::mouseClick(upDown, Qt::LeftButton, Qt::NoModifier, QPoint(4, 9));
    EXPECT_EQ(upDown->GetPosition(), 5);
}

// Which way the arrow drawn in `box` points: its caption-coloured pixels are widest at the base,
// so the side with the narrower run is the tip.
Qt::Edge ArrowTip(const QImage& image, const QRect& box, QRgb colour) {
    std::vector<int> rows(static_cast<size_t>(box.height()));
    std::vector<int> columns(static_cast<size_t>(box.width()));
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.pixel(x, y) == colour) {
                ++rows[static_cast<size_t>(y - box.top())];
                ++columns[static_cast<size_t>(x - box.left())];
            }
        }
    }
    const auto ends = [](const std::vector<int>& runs) {
        const auto first = std::find_if(runs.begin(), runs.end(), [](int n) { return n > 0; });
        const auto last = std::find_if(runs.rbegin(), runs.rend(), [](int n) { return n > 0; });
        return first == runs.end() ? std::pair{0, 0} : std::pair{*first, *last};
    };
    const auto [top, bottom] = ends(rows);
    const auto [left, right] = ends(columns);
    if (top == 0 && left == 0) {
        return Qt::Edge{};
    }
    // The arrow's axis is the one along which its width changes the most.
    if (std::abs(top - bottom) >= std::abs(left - right)) {
        return top < bottom ? Qt::TopEdge : Qt::BottomEdge;
    }
    return left < right ? Qt::LeftEdge : Qt::RightEdge;
}

TEST_F(UpDownTest, EachArrowPointsTheWayItMovesTheValue) {
    const struct {
        Qt::Orientation orientation;
        QSize size;
        QRect up; // the half that raises the value
        QRect down;
        Qt::Edge upTip;
        Qt::Edge downTip;
    } rows[] = {
        {Qt::Vertical, {40, 60}, {0, 0, 40, 30}, {0, 30, 40, 30}, Qt::TopEdge, Qt::BottomEdge},
        {Qt::Horizontal, {80, 40}, {40, 0, 40, 40}, {0, 0, 40, 40}, Qt::RightEdge, Qt::LeftEdge},
    };
    for (const auto& row : rows) {
        auto* upDown = new UpDown(row.orientation, Form());
        upDown->resize(row.size);
        upDown->SetRange(0, 10);
        upDown->SetPosition(5);
        const QImage image = upDown->grab().toImage();
        EXPECT_EQ(ArrowTip(image, row.up, look::kText), row.upTip);
        EXPECT_EQ(ArrowTip(image, row.down, look::kText), row.downTip);
        // Disabled, the arrows are drawn in the disabled caption colour.
        upDown->setEnabled(false);
        const QImage disabled = upDown->grab().toImage();
        EXPECT_EQ(ArrowTip(disabled, row.up, look::kText), Qt::Edge{});
        EXPECT_EQ(ArrowTip(disabled, row.up, look::kTextDisabled), row.upTip);
        // The half the user clicks is the half that raises the value.
        upDown->setEnabled(true);
        QTest::mouseClick(upDown, Qt::LeftButton, Qt::NoModifier, row.up.center());
        EXPECT_EQ(upDown->GetPosition(), 6);
    }
}

} // namespace
