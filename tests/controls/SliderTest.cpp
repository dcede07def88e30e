#include "controls/Slider.h"

#include "controls/ControlLook.h"
#include "controls/FormFixture.h"

#include <vector>

#include <QTest>
#include <QWheelEvent>

namespace {

// Records every change: the position the handler saw, and that it saw its own slider.
struct ChangeLog {
    std::vector<int> positions;
    void Attach(Slider& slider) {
        slider.SetOnChange([this, &slider](Slider& sender) {
            EXPECT_EQ(&sender, &slider);
            positions.push_back(sender.GetPosition());
        });
    }
};

class SliderTest : public FormFixture {
protected:
    Slider* MakeSlider(Qt::Orientation orientation, int min, int max, int position) {
        auto* slider = new Slider(orientation, Form());
        slider->SetRange(min, max);
        slider->SetPosition(position);
        slider->SetPageSize(10);
        // 200 pixels of track: two pixels per unit for a 0..100 range.
        slider->resize(orientation == Qt::Vertical ? QSize(30, 214) : QSize(214, 30));
        log.Attach(*slider);
        return slider;
    }
    ChangeLog log;
};

struct SliderCodeCase {
    const char* what;
    int start;
    int set;
    int expected;
    bool fires;
};

TEST_F(SliderTest, PositionFromCodeClampsAndFiresUnlessUnchanged) {
    const SliderCodeCase cases[] = {
        {"inside the range", 50, 70, 70, true},
        {"the current value", 50, 50, 50, false},
        {"above Max", 50, 150, 100, true},
        {"above Max while at Max fires though nothing moves", 100, 150, 100, true},
        {"below Min while at Min fires though nothing moves", 0, -5, 0, true},
        {"to Min", 50, 0, 0, true},
    };
    for (const SliderCodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Slider* slider = MakeSlider(Qt::Vertical, 0, 100, c.start);
        slider->SetPosition(c.set);
        EXPECT_EQ(slider->GetPosition(), c.expected);
        EXPECT_EQ(log.positions, c.fires ? std::vector<int>{c.expected} : std::vector<int>{});
        log.positions.clear();
    }
}

TEST_F(SliderTest, WorksWhileDisabled) {
    Slider* slider = MakeSlider(Qt::Vertical, -280, 120, 0);
    slider->setEnabled(false);
    slider->SetPosition(-201);
    EXPECT_EQ(slider->GetPosition(), -201);
    EXPECT_EQ(log.positions, std::vector<int>{-201});
}

TEST_F(SliderTest, HandlerMayMoveItsOwnSlider) {
    // A handler capping the value (as the Q slider of a shelf band does) re-enters itself once.
    Slider* slider = MakeSlider(Qt::Vertical, 0, 100, 0);
    slider->SetOnChange([this](Slider& sender) {
        log.positions.push_back(sender.GetPosition());
        if (sender.GetPosition() > 35) {
            sender.SetPosition(35);
        }
    });
    slider->SetPosition(50);
    EXPECT_EQ(slider->GetPosition(), 35);
    EXPECT_EQ(log.positions, (std::vector<int>{50, 35}));
}

TEST_F(SliderTest, RangeChangesClampSilently) {
    Slider* slider = MakeSlider(Qt::Vertical, 0, 100, 80);
    slider->SetMax(60);
    EXPECT_EQ(slider->GetPosition(), 60);
    slider->SetMin(70); // drags Max along
    EXPECT_EQ(slider->GetMax(), 70);
    EXPECT_EQ(slider->GetPosition(), 70);
    EXPECT_TRUE(log.positions.empty());
}

struct KeyCase {
    Qt::Key key;
    int start;
    int expected;
};

TEST_F(SliderTest, KeysMoveByLineAndPageAndFireOnRealChanges) {
    const KeyCase cases[] = {
        {Qt::Key_Up, 50, 51},      {Qt::Key_Right, 50, 51},    {Qt::Key_Down, 50, 49}, {Qt::Key_Left, 50, 49},
        {Qt::Key_PageUp, 50, 60},  {Qt::Key_PageDown, 50, 40}, {Qt::Key_Home, 50, 0},  {Qt::Key_End, 50, 100},
        {Qt::Key_PageUp, 95, 100}, {Qt::Key_Up, 100, 100}, // nothing moves: nothing fires
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.start);
        Slider* slider = MakeSlider(Qt::Vertical, 0, 100, c.start);
        log.positions.clear();
        QTest::keyClick(slider, c.key);
        EXPECT_EQ(slider->GetPosition(), c.expected);
        EXPECT_EQ(log.positions, c.expected != c.start ? std::vector<int>{c.expected} : std::vector<int>{});
    }
}

TEST_F(SliderTest, WheelMovesOneLinePerNotch) {
    Slider* slider = MakeSlider(Qt::Vertical, 0, 100, 50);
    slider->SetLineSize(2);
    log.positions.clear();
    const auto wheel = [slider](int delta) {
        const QPointF at(10, 10);
        QWheelEvent event(at, slider->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(slider, &event);
    };
    wheel(120);
    wheel(60); // half a notch: nothing yet
    EXPECT_EQ(slider->GetPosition(), 52);
    wheel(60);
    wheel(-360);
    EXPECT_EQ(slider->GetPosition(), 48);
    EXPECT_EQ(log.positions, (std::vector<int>{52, 54, 48}));
}

struct DragCase {
    Qt::Orientation orientation;
    QPoint press; // on the thumb of the middle position, 100 pixels from the low end
    QPoint move;
    int expected;
    int max = 100; // 0..100: two pixels per step; 0..10: twenty
};

TEST_F(SliderTest, DraggingTheThumbFollowsThePointer) {
    // Vertical sliders have Max at the top: moving up raises the value. The pointer was pressed 7
    // pixels into the thumb (6 on a vertical one), so the thumb's low end goes to the pointer less
    // that; between two steps it takes the nearer one.
    const DragCase cases[] = {
        {Qt::Vertical, {15, 107}, {15, 57}, 75},       {Qt::Vertical, {15, 107}, {15, 400}, 0},
        {Qt::Horizontal, {107, 15}, {157, 15}, 75},    {Qt::Horizontal, {107, 15}, {-50, 15}, 0},
        {Qt::Horizontal, {107, 15}, {160, 15}, 8, 10}, // 153 pixels: step 7.65
        {Qt::Horizontal, {107, 15}, {154, 15}, 7, 10}, // 147 pixels: step 7.35
        {Qt::Horizontal, {107, 15}, {20, 15}, 1, 10},  // 13 pixels: step 0.65
        {Qt::Vertical, {15, 107}, {15, 54}, 8, 10},    // 153 pixels
        {Qt::Vertical, {15, 107}, {15, 60}, 7, 10},    // 147 pixels
        {Qt::Vertical, {15, 107}, {15, 194}, 1, 10},   // 13 pixels
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.move.x() << "," << c.move.y() << " of 0.." << c.max);
        Slider* slider = MakeSlider(c.orientation, 0, c.max, c.max / 2);
        log.positions.clear();
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, c.press);
        EXPECT_TRUE(log.positions.empty()) << "grabbing the thumb moves nothing";
        QTest::mouseMove(slider, c.move);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, c.move);
        EXPECT_EQ(slider->GetPosition(), c.expected);
        EXPECT_EQ(log.positions, std::vector<int>{c.expected});
    }
}

TEST_F(SliderTest, ClickOnTheTrackPagesTowardsThePointer) {
    Slider* slider = MakeSlider(Qt::Vertical, 0, 100, 50);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(15, 10)); // above: towards Max
    EXPECT_EQ(slider->GetPosition(), 60);
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(15, 205));
    EXPECT_EQ(slider->GetPosition(), 50);
    EXPECT_EQ(log.positions, (std::vector<int>{60, 50}));
}

// Where the thumb is drawn along the slider's axis: the middle of the run of thumb-coloured
// pixels on the centre line, in pixels from the low end (the bottom of a vertical slider).
int ThumbCentre(const Slider& slider) {
    const QImage image = const_cast<Slider&>(slider).grab().toImage();
    const bool vertical = slider.GetOrientation() == Qt::Vertical;
    const int length = vertical ? image.height() : image.width();
    int first = -1;
    int last = -1;
    for (int i = 0; i < length; ++i) {
        const QPoint at =
            vertical ? QPoint(image.width() / 2 - 6, length - 1 - i) : QPoint(i, image.height() / 2 - 6);
        if (image.pixel(at) == look::kThumb) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    return first < 0 ? -1 : (first + last) / 2;
}

// Whether the value fill (the accent colour on the groove) covers the pixel `along` from the low end.
bool FilledAt(const Slider& slider, int along) {
    const QImage image = const_cast<Slider&>(slider).grab().toImage();
    const bool vertical = slider.GetOrientation() == Qt::Vertical;
    const QPoint at =
        vertical ? QPoint(image.width() / 2, image.height() - 1 - along) : QPoint(along, image.height() / 2);
    return image.pixel(at) == look::kAccent;
}

TEST_F(SliderTest, DrawsTheThumbWhereThePositionIsInBothOrientations) {
    // 200 pixels of track for 0..100; the thumb is 14 pixels long, so its centre runs from 7 to 207.
    const struct {
        Qt::Orientation orientation;
        int position;
        int centre;
    } rows[] = {
        {Qt::Vertical, 0, 7},   {Qt::Vertical, 100, 207},   {Qt::Vertical, 25, 57},
        {Qt::Horizontal, 0, 7}, {Qt::Horizontal, 100, 207}, {Qt::Horizontal, 25, 57},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << (row.orientation == Qt::Vertical ? "vertical " : "horizontal ") << row.position);
        Slider* slider = MakeSlider(row.orientation, 0, 100, row.position);
        EXPECT_NEAR(ThumbCentre(*slider), row.centre, 1);
        // The fill runs from the low end to the thumb, and not beyond it.
        if (row.position > 0) {
            EXPECT_TRUE(FilledAt(*slider, row.centre - 10));
        }
        if (row.position < 100) {
            EXPECT_FALSE(FilledAt(*slider, row.centre + 12));
        }
    }
    // Turned over, the same position is drawn along the other axis.
    Slider* slider = MakeSlider(Qt::Vertical, 0, 100, 25);
    slider->resize(214, 30);
    slider->SetOrientation(Qt::Horizontal);
    EXPECT_NEAR(ThumbCentre(*slider), 57, 1);
}

} // namespace
