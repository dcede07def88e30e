#include "controls/BitmapButton.h"
#include "controls/ControlLook.h"
#include "controls/FormFixture.h"
#include "controls/LampButton.h"
#include "controls/PushButton.h"

#include <QImage>
#include <QTest>

namespace {

void UserClick(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

class BitmapButtonTest : public FormFixture {
protected:
    BitmapButton* MakeButton(QWidget* parent, int groupIndex, bool allowAllUp, bool down) {
        auto* button = new BitmapButton(parent);
        button->resize(60, 26);
        button->SetGroupIndex(groupIndex);
        button->SetAllowAllUp(allowAllUp);
        button->SetDown(down);
        return button;
    }
};

struct ClickCase {
    const char* what;
    int groupIndex;
    bool allowAllUp;
    bool down;        // the clicked button before the click
    bool siblingDown; // a sibling of the same group index under the same parent
    bool expectDown;
    bool expectSiblingDown;
};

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
    second->SetDown(true);
    EXPECT_TRUE(second->IsDown());
    EXPECT_FALSE(first->IsDown());
    second->SetDown(false); // releasing works even without AllowAllUp
    EXPECT_FALSE(second->IsDown());
    EXPECT_EQ(clicks, 0);
}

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
    second->SetDown(true);
    second->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(first->IsDown());
}

TEST_F(BitmapButtonTest, NoClickWhenDisabledOrReleasedOutside) {
    BitmapButton* button = MakeButton(Form(), 2, true, false);
    int clicks = 0;
    button->SetOnClick([&](BitmapButton&) { ++clicks; });
    button->setEnabled(false);
    UserClick(button);
    button->setEnabled(true);
    QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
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
    const QImage up = button->grab().toImage();
    button->SetDown(true);
    const QImage down = button->grab().toImage();
    EXPECT_NE(up.pixelColor(30, 4), down.pixelColor(30, 4)) << "up and down must look different";
    EXPECT_EQ(down.pixelColor(30, 4), QColor(0x80, 0, 0));
}

TEST(LampButtonTest, UserClickFlipsActiveBeforeTheHandler) {
    LampButton lamp;
    lamp.resize(100, 26);
    std::vector<bool> seen;
    lamp.SetOnClick([&](LampButton& sender) { seen.push_back(sender.IsActive()); });
    UserClick(&lamp);
    UserClick(&lamp);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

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
    EXPECT_EQ(CaptionPixels(button, QColor(0xFF, 0x40, 0x40)), 0) << "no caption, no text";
    EXPECT_EQ(button.grab().toImage().pixelColor(60, 13), QColor(look::kFace));
    button.SetCaption(QStringLiteral("EQ Reset"));
    EXPECT_GT(CaptionPixels(button, QColor(0xFF, 0x40, 0x40)), 10);
    button.setEnabled(false);
    EXPECT_EQ(CaptionPixels(button, QColor(0xFF, 0x40, 0x40)), 0);
    EXPECT_GT(CaptionPixels(button, QColor(look::kTextDisabled)), 10);
}

} // namespace
