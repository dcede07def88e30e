/*
 * Checks RadioButton on three sibling buttons of one form, whose click handlers record their tags
 * in the order they run. Checking a button from code runs its handler and unchecks its siblings. A
 * user click runs the handler once, unchecking runs nothing and leaves none checked, and Click()
 * runs the handler without checking.
 */
#include "controls/RadioButton.h"

#include "controls/FormFixture.h"

#include <QTest>

namespace {

class RadioButtonTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new RadioButton(Form());
            buttons[i]->SetTag(i);
            buttons[i]->SetCaption(QStringLiteral("mode %1").arg(i));
            buttons[i]->setGeometry(0, 30 * i, 120, 24);
            // The recorded tag shows both which button ran its handler and in what order.
            buttons[i]->SetOnClick([this](RadioButton& sender) { clicks.push_back(sender.GetTag()); });
        }
    }
    RadioButton* buttons[3] = {};
    std::vector<int> clicks;
};

TEST_F(RadioButtonTest, CheckingFromCodeRunsTheClickHandler) {
    buttons[0]->SetChecked(true);
    buttons[2]->SetChecked(true);
    EXPECT_FALSE(buttons[0]->IsChecked()) << "siblings exclude each other";
    // Checking an already checked button from code adds nothing, so the list stays {0, 2}.
    buttons[2]->SetChecked(true); // already checked: nothing
    EXPECT_EQ(clicks, (std::vector<int>{0, 2}));
}

TEST_F(RadioButtonTest, UserClickChecksAndRunsTheHandlerOnce) {
    buttons[0]->SetChecked(true);
    clicks.clear();
    QTest::mouseClick(buttons[1], Qt::LeftButton, Qt::NoModifier, QPoint(8, 12));
    // A click on a button that is already checked records no second entry.
    QTest::mouseClick(buttons[1], Qt::LeftButton, Qt::NoModifier, QPoint(8, 12)); // checked already
    EXPECT_TRUE(buttons[1]->IsChecked());
    EXPECT_FALSE(buttons[0]->IsChecked());
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(RadioButtonTest, UncheckingIsSilentAndLeavesNoneChecked) {
    buttons[1]->SetChecked(true);
    clicks.clear();
    buttons[1]->SetChecked(false);
    for (RadioButton* b : buttons) {
        EXPECT_FALSE(b->IsChecked());
    }
    EXPECT_TRUE(clicks.empty());
    // Click() runs the handler alone: the button stays unchecked, and exclusion still works
    // afterwards.
    buttons[1]->Click(); // from code: the handler only
    EXPECT_FALSE(buttons[1]->IsChecked());
    EXPECT_EQ(clicks, std::vector<int>{1});
    // Exclusion still holds afterwards.
    buttons[0]->SetChecked(true);
    buttons[2]->SetChecked(true);
    EXPECT_FALSE(buttons[0]->IsChecked());
}

} // namespace
