/*
 * Checks three button kinds on a FormFixture form: BitmapButton, LampButton and PushButton. A user
 * click first changes Down or Active and only then runs the OnClick handler. SetDown or SetActive
 * from code runs no handler, and Click() runs only the handler. A BitmapButton's group reaches
 * only siblings with the same group index under the same parent. Painting is checked by grabbing
 * each button to an image and reading pixels. SetKeyboardReachable decides whether a button joins
 * the Tab chain, shows a focus mark and answers Space or Enter.
 */
#include "controls/BitmapButton.h"
#include "controls/Contrast.h"
#include "controls/ControlLook.h"
#include "controls/FormFixture.h"
#include "controls/LampButton.h"
#include "controls/PushButton.h"
#include "support/WaitLimit.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

namespace {

// The point (5, 5) lies inside every button size used here, so press and release both land on the
// button and count as a click; a release elsewhere does not.
void UserClick(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

class BitmapButtonTest : public FormFixture {
protected:
    // SetDown comes last so the group index and AllowAllUp are already set; as
    // DownFromCodeRunsNothingAndReleasesTheGroup shows, a button set down this way releases a down
    // sibling of its group.
    BitmapButton* MakeButton(QWidget* parent, int groupIndex, bool allowAllUp, bool down) {
        auto* button = new BitmapButton(parent);
        button->resize(60, 26);
        button->SetGroupIndex(groupIndex);
        button->SetAllowAllUp(allowAllUp);
        button->SetDown(down);
        return button;
    }
};

// One click scenario: the group settings shared by the clicked button and its sibling, their
// states before the click, and the states both must have inside the handler and after it.
struct ClickCase {
    const char* what;
    int groupIndex;
    bool allowAllUp;
    bool down;        // the clicked button before the click
    bool siblingDown; // a sibling of the same group index under the same parent
    bool expectDown;
    bool expectSiblingDown;
};

// Group 0 without AllowAllUp is a plain button that never stays down. For example, in "exclusive
// group: down button stays down" (group 1, no AllowAllUp), clicking a button that is already down
// leaves it down, while with AllowAllUp the same click lifts it.
TEST_F(BitmapButtonTest, UserClickSetsDownBeforeTheHandlerRuns) {
    const ClickCase cases[] = {
        {"plain button", 0, false, false, false, false, false},
        {"lone toggle, group 0 with AllowAllUp, goes down", 0, true, false, false, true, false},
        {"lone toggle, group 0 with AllowAllUp, goes up", 0, true, true, false, false, false},
        {"group of one with AllowAllUp goes down", 2, true, false, false, true, false},
        {"group of one with AllowAllUp goes up", 2, true, true, false, false, false},
        {"exclusive group: up button goes down, sibling up", 1, false, false, true, true, false},
        {"exclusive group: down button stays down", 1, false, true, false, true, false},
        {"exclusive group with AllowAllUp: down button goes up", 1, true, true, false, false, false},
        {"exclusive group with AllowAllUp: up button goes down, sibling up", 1, true, false, true, true,
         false},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh parent per case, destroyed with its buttons at the end of the iteration, so no
        // case sees another case's group.
        QWidget parent(Form());
        BitmapButton* sibling = MakeButton(&parent, c.groupIndex, c.allowAllUp, false);
        BitmapButton* button = MakeButton(&parent, c.groupIndex, c.allowAllUp, c.down);
        if (c.siblingDown) {
            sibling->SetDown(true);
        }
        // Bystanders: another group index under the same parent, the same index under another parent.
        BitmapButton* otherGroup = MakeButton(&parent, c.groupIndex + 5, false, true);
        QWidget elsewhere(Form());
        BitmapButton* otherParent = MakeButton(&elsewhere, c.groupIndex, c.allowAllUp, true);

        int clicks = 0;
        // The handler checks Down from inside, so a button that updated Down only after calling
        // its handler would fail here.
        button->SetOnClick([&](BitmapButton& sender) {
            EXPECT_EQ(&sender, button);
            EXPECT_EQ(sender.IsDown(), c.expectDown) << "Down is updated before the handler";
            EXPECT_EQ(sibling->IsDown(), c.expectSiblingDown);
            ++clicks;
        });
        UserClick(button);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(button->IsDown(), c.expectDown);
        EXPECT_EQ(sibling->IsDown(), c.expectSiblingDown);
        EXPECT_TRUE(otherGroup->IsDown());
        EXPECT_TRUE(otherParent->IsDown());
    }
}

TEST_F(BitmapButtonTest, DownFromCodeRunsNothingAndReleasesTheGroup) {
    BitmapButton* first = MakeButton(Form(), 1, false, true);
    BitmapButton* second = MakeButton(Form(), 1, false, false);
    int clicks = 0;
    for (BitmapButton* b : {first, second}) {
        b->SetOnClick([&](BitmapButton&) { ++clicks; });
    }
    // second going down from code lifts first because they share group 1 under the form.
    second->SetDown(true);
    EXPECT_TRUE(second->IsDown());
    EXPECT_FALSE(first->IsDown());
    second->SetDown(false); // releasing works even without AllowAllUp
    EXPECT_FALSE(second->IsDown());
    EXPECT_EQ(clicks, 0);
}

// Click() leaves Down alone: second stays up and first stays down after the first call, and the
// handler runs even while the button is disabled.
TEST_F(BitmapButtonTest, ClickFromCodeRunsTheHandlerOnly) {
    // "Press and click", as code does it: Down first, then Click(); also on a disabled button.
    BitmapButton* first = MakeButton(Form(), 1, false, true);
    BitmapButton* second = MakeButton(Form(), 1, false, false);
    int clicks = 0;
    second->SetOnClick([&](BitmapButton& sender) {
        ++clicks;
        EXPECT_EQ(sender.GetTag(), 9);
    });
    second->SetTag(9);
    second->Click();
    EXPECT_FALSE(second->IsDown());
    EXPECT_TRUE(first->IsDown());
    second->setEnabled(false);
    // first is lifted here by SetDown, not by Click(), which never touches Down.
    second->SetDown(true);
    second->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(first->IsDown());
}

TEST_F(BitmapButtonTest, NoClickWhenDisabledOrReleasedOutside) {
    // Group 2 with AllowAllUp would go down on a real click, so IsDown staying false shows that
    // none of the three gestures below counted.
    BitmapButton* button = MakeButton(Form(), 2, true, false);
    int clicks = 0;
    button->SetOnClick([&](BitmapButton&) { ++clicks; });
    button->setEnabled(false);
    UserClick(button);
    button->setEnabled(true);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // x = 200 is beyond the 60-pixel width, so the release falls outside the button.
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(200, 5));
    QTest::mouseClick(button, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsDown());
}

TEST_F(BitmapButtonTest, CaptionAndColoursPaint) {
    BitmapButton* button = MakeButton(Form(), 1, false, false);
    button->SetCaption(QStringLiteral("Inverse"));
    button->SetFontColor(Qt::green);
    button->SetDownColor(QColor(0x80, 0, 0));
    EXPECT_EQ(button->GetCaption(), QStringLiteral("Inverse"));
    // The pixel at (30, 4) sits in the middle of the top of the face, above the caption, so it
    // samples the face colour only.
    const QImage up = button->grab().toImage();
    button->SetDown(true);
    const QImage down = button->grab().toImage();
    EXPECT_NE(up.pixelColor(30, 4), down.pixelColor(30, 4)) << "up and down must look different";
    EXPECT_EQ(down.pixelColor(30, 4), QColor(0x80, 0, 0));
}

// A button's caption in its own colours reads on its face whether it is up or down.
TEST_F(BitmapButtonTest, TheCaptionReadsUpAndDown) {
    BitmapButton* button = MakeButton(Form(), 1, false, false);
    button->SetCaption(QStringLiteral("ms"));
    for (const bool down : {false, true}) {
        button->SetDown(down);
        // best is the strongest contrast any inner pixel has against the face colour sampled at
        // (30, 4); the caption reads if at least one pixel reaches contrast::kText.
        const QImage image = button->grab().toImage();
        const QColor face = image.pixelColor(30, 4);
        double best = 1.0;
        for (int y = 4; y < image.height() - 4; ++y) { // inside the outline
            for (int x = 4; x < image.width() - 4; ++x) {
                best = std::max(best, contrast::Ratio(image.pixelColor(x, y), face));
            }
        }
        EXPECT_GE(best, contrast::kText) << (down ? "down" : "up");
    }
}

// Two user clicks show the handler seeing Active already flipped: first true, then false.
TEST(LampButtonTest, UserClickFlipsActiveBeforeTheHandler) {
    LampButton lamp;
    lamp.resize(100, 26);
    std::vector<bool> seen;
    lamp.SetOnClick([&](LampButton& sender) { seen.push_back(sender.IsActive()); });
    UserClick(&lamp);
    UserClick(&lamp);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // SetActive adds nothing to seen; Click() appends the current state (true) and leaves Active
    // as it was.
    lamp.SetActive(true); // from code: no handler
    EXPECT_TRUE(lamp.IsActive());
    lamp.Click(); // from code: handler only
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(lamp.IsActive());
}

TEST(LampButtonTest, TheLampShowsWhetherItIsActive) {
    LampButton lamp;
    lamp.resize(100, 26);
    lamp.SetLampColor(QColor(0x20, 0xC0, 0x40));
    const QPoint centre(8 + 5, 13); // the lamp sits at the left, 10 pixels across
    const auto lampAt = [&lamp, centre] { return lamp.grab().toImage().pixel(centre); };
    // The lamp shows look::kLampOff while inactive, the set colour while active, and that colour
    // darkened by 150 while disabled.
    EXPECT_EQ(lampAt(), look::kLampOff);
    lamp.SetActive(true);
    EXPECT_EQ(lampAt(), QColor(0x20, 0xC0, 0x40).rgb());
    lamp.setEnabled(false);
    EXPECT_EQ(lampAt(), QColor(0x20, 0xC0, 0x40).darker(150).rgb());
}

TEST(PushButtonTest, ClickByUserOrCodeRunsTheHandler) {
    PushButton button;
    button.resize(80, 26);
    button.SetCaption(QStringLiteral("EQ Reset"));
    int clicks = 0;
    button.SetOnClick([&](PushButton& sender) {
        EXPECT_EQ(&sender, &button);
        ++clicks;
    });
    UserClick(&button);
    button.Click();
    EXPECT_EQ(clicks, 2);
}

// How many pixels of the caption's colour the button shows.
int CaptionPixels(PushButton& button, const QColor& colour) {
    const QImage image = button.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

TEST(PushButtonTest, DrawsItsCaptionInItsColourOrGreyedWhenDisabled) {
    PushButton button;
    button.resize(120, 26);
    button.SetFontColor(QColor(0xFF, 0x40, 0x40));
    // With no caption no pixel is in the font colour, and the centre shows the plain face colour
    // look::kFace.
    EXPECT_EQ(CaptionPixels(button, QColor(0xFF, 0x40, 0x40)), 0) << "no caption, no text";
    EXPECT_EQ(button.grab().toImage().pixelColor(60, 13), QColor(look::kFace));
    button.SetCaption(QStringLiteral("EQ Reset"));
    EXPECT_GT(CaptionPixels(button, QColor(0xFF, 0x40, 0x40)), 10);
    // Disabled, the caption is drawn in look::kTextDisabled instead, so the font colour disappears
    // from the image.
    button.setEnabled(false);
    EXPECT_EQ(CaptionPixels(button, QColor(0xFF, 0x40, 0x40)), 0);
    EXPECT_GT(CaptionPixels(button, QColor(look::kTextDisabled)), 10);
}

// A keyboard-reachable button of each kind: Tab reaches it (a click does not take the focus from
// the box being typed in), it shows a focus mark, and Space (on release) or Enter presses it as a
// click does; a plain button stays out of the Tab chain and ignores the keys.
TEST_F(BitmapButtonTest, AKeyboardReachableButtonTakesTabAndIsPressedBySpaceOrEnter) {
    Show();
    auto* before = new QLineEdit(Form());
    before->setGeometry(0, 0, 80, 24);
    auto* toggle = MakeButton(Form(), 0, true, false);
    toggle->move(0, 40);
    auto* push = new PushButton(Form());
    push->setGeometry(0, 80, 80, 26);
    auto* lamp = new LampButton(Form());
    lamp->setGeometry(0, 120, 100, 26);
    auto* plain = new PushButton(Form());
    plain->setGeometry(0, 160, 80, 26);
    int toggles = 0;
    int pushes = 0;
    int lamps = 0;
    int plains = 0;
    toggle->SetOnClick([&](BitmapButton&) { ++toggles; });
    push->SetOnClick([&](PushButton&) { ++pushes; });
    lamp->SetOnClick([&](LampButton&) { ++lamps; });
    plain->SetOnClick([&](PushButton&) { ++plains; });
    // Only these three are made reachable; plain keeps its default and must stay out of both the
    // Tab chain and the keys.
    for (ButtonBase* b : std::initializer_list<ButtonBase*>{toggle, push, lamp}) {
        b->SetKeyboardReachable(true);
        b->show();
    }
    plain->show();
    before->show();

    before->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, kWaitLimitMs));
    // The click counts as a press, yet the line edit keeps the focus.
    UserClick(push);
    EXPECT_TRUE(before->hasFocus()) << "a click leaves the focus where it is";
    EXPECT_EQ(pushes, 1);

    // Tab goes round the three and never to the plain button.
    std::vector<QWidget*> stops;
    // Four Tabs starting from the line edit visit toggle, push and lamp in the order they were
    // created, then wrap back to the line edit, skipping plain.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(stops, (std::vector<QWidget*>{toggle, push, lamp, before}));

    struct KeyCase {
        ButtonBase* button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The counter this case reads; expect is the running total after all earlier cases, not a
        // per-case count.
        const int* count;
        int expect;
    };
    // Traced: toggle gets Space then Return, giving 2 presses, and goes down then up; keypad Enter
    // and Space bring push to 3; lamp counts Space but not Ctrl+Return or Up; plain counts
    // nothing.
    const KeyCase cases[] = {
        {toggle, Qt::Key_Space, Qt::NoModifier, &toggles, 1},
        {toggle, Qt::Key_Return, Qt::NoModifier, &toggles, 2},
        {push, Qt::Key_Enter, Qt::KeypadModifier, &pushes, 2},
        {push, Qt::Key_Space, Qt::NoModifier, &pushes, 3},
        {lamp, Qt::Key_Space, Qt::NoModifier, &lamps, 1},
        {lamp, Qt::Key_Return, Qt::ControlModifier, &lamps, 1}, // with Ctrl: not a press
        {lamp, Qt::Key_Up, Qt::NoModifier, &lamps, 1},
        {plain, Qt::Key_Space, Qt::NoModifier, &plains, 0},
        {plain, Qt::Key_Return, Qt::NoModifier, &plains, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.button->metaObject()->className());
        c.button->setFocus();
        QTest::keyClick(c.button, c.key, c.modifiers);
        EXPECT_EQ(*c.count, c.expect) << QKeySequence(c.key).toString().toStdString();
    }
    EXPECT_FALSE(toggle->IsDown()) << "a toggle pressed twice: down, then up again";
    EXPECT_TRUE(lamp->IsActive());

    // Space pressed and the focus taken away before its release presses nothing.
    push->setFocus();
    // Space acts on release: pressed on push and released after the focus moved, it leaves pushes
    // at 3.
    QTest::keyPress(push, Qt::Key_Space);
    before->setFocus();
    QTest::keyRelease(push, Qt::Key_Space);
    EXPECT_EQ(pushes, 3);
}

TEST_F(BitmapButtonTest, TheFocusMarkShowsOnlyWhileTheButtonHasTheFocus) {
    Show();
    auto* other = new QLineEdit(Form());
    other->setGeometry(0, 0, 80, 24);
    other->show();
    // The buttons are created under the form, which owns and deletes them; each is hidden after
    // its round so it does not take part in the next round.
    for (ButtonBase* button : std::initializer_list<ButtonBase*>{
             new BitmapButton(Form()), new PushButton(Form()), new LampButton(Form())}) {
        SCOPED_TRACE(button->metaObject()->className());
        button->setGeometry(0, 40, 100, 30);
        button->SetKeyboardReachable(true);
        button->show();
        other->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, kWaitLimitMs));
        const QImage without = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }, kWaitLimitMs));
        const QImage with = button->grab().toImage();
        // The mark runs along the edges, three pixels in; the middle of the caption is untouched.
        int changed = 0;
        // Compares the row three pixels from the top, where the focus mark runs, and requires more
        // than 20 changed pixels.
        for (int x = 0; x < with.width(); ++x) {
            changed += with.pixel(x, 3) != without.pixel(x, 3) ? 1 : 0;
        }
        EXPECT_GT(changed, 20);
        // Turning reachability off must drop the focus at once, set the policy to NoFocus, and
        // paint exactly the unfocused image again.
        button->SetKeyboardReachable(false);
        EXPECT_FALSE(button->hasFocus());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(button->grab().toImage(), without);
        button->hide();
    }
}

} // namespace
