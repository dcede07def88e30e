/*
 * Checks Selector, which offers QComboBox's popup and item view. Setting the index or the items
 * from code runs no change handler. A pick made by the user with the arrow keys or from the popup
 * list runs it once per real change. Under a style sheet that gives the box its own border, the
 * focused box draws a dotted mark in its text colour, and the wheel changes nothing and passes the
 * event on.
 */
#include "controls/Selector.h"

#include "controls/FormFixture.h"
#include "support/WaitLimit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

namespace {

class SelectorTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        selector = new Selector(Form());
        // Three items and no index set, so the selector starts with nothing selected; the handler
        // checks its sender and records the index it sees.
        selector->SetItems(
            {QStringLiteral("6dB/Oct"), QStringLiteral("12dB/Oct"), QStringLiteral("18dB/Oct")});
        selector->SetOnChange([this](Selector& sender) {
            EXPECT_EQ(&sender, selector);
            picks.push_back(sender.GetItemIndex());
        });
    }
    Selector* selector = nullptr;
    std::vector<int> picks;
};

TEST_F(SelectorTest, IndexFromCodeRunsNothing) {
    EXPECT_EQ(selector->GetItemIndex(), -1);
    selector->SetItemIndex(1);
    EXPECT_EQ(selector->GetItemIndex(), 1);
    EXPECT_EQ(selector->GetText(), QStringLiteral("12dB/Oct"));
    // An index outside the items is not clamped: it leaves nothing selected (-1).
    selector->SetItemIndex(7); // outside the items: nothing selected
    EXPECT_EQ(selector->GetItemIndex(), -1);
    // Replacing the item list runs no handler either.
    selector->SetItems({QStringLiteral("a")});
    EXPECT_TRUE(picks.empty());
}

TEST_F(SelectorTest, UserPickWithTheKeysRunsTheHandler) {
    selector->SetItemIndex(0);
    QTest::keyClick(selector, Qt::Key_Down);
    QTest::keyClick(selector, Qt::Key_Down);
    // From index 0, two presses of Down give picks 1 and 2; a third at the last item changes
    // nothing and records nothing.
    QTest::keyClick(selector, Qt::Key_Down); // already at the last item: no pick
    EXPECT_EQ(selector->GetItemIndex(), 2);
    EXPECT_EQ(picks, (std::vector<int>{1, 2}));
}

TEST_F(SelectorTest, UserPickFromTheListRunsTheHandler) {
    Show();
    selector->SetItemIndex(0);
    selector->showPopup();
    QAbstractItemView* view = selector->view();
    // The popup must be exposed before its rows have usable geometry; the click goes to the centre
    // of row 2 in viewport coordinates.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window(), kWaitLimitMs));
    const QRect item = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_EQ(selector->GetItemIndex(), 2);
    EXPECT_EQ(picks, std::vector<int>{2});
}

// The form's look gives the boxes a border of their own, and such a box draws no focus: a box
// reached by Tab shows a dotted mark in its text colour just inside the border, gone again when
// the focus moves on.
TEST_F(SelectorTest, TheFocusedBoxShowsAMark) {
    // The colour #e6e8eb set here as the text colour is the one the focus mark is checked against.
    Form()->setStyleSheet(
        QStringLiteral("QComboBox { background-color: #2d3238; color: #e6e8eb; "
                       "border: 1px solid #3b4249; border-radius: 3px; padding: 1px 4px; }"));
    selector->setGeometry(0, 40, 100, 21);
    selector->SetItemIndex(1);
    auto* before = new Selector(Form());
    before->setGeometry(0, 0, 100, 21);
    before->SetItems({QStringLiteral("a")});
    // The tab order makes Tab from "before" land on the selector.
    Form()->setTabOrder(before, selector);
    Show();
    before->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, kWaitLimitMs));
    const QImage without = selector->grab().toImage();

    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), selector);
    const QImage with = selector->grab().toImage();
    int changed = 0;
    int marked = 0;
    for (int x = 0; x < with.width(); ++x) {
        // Row 2 lies just inside the 1-pixel top border, where the mark runs.
        changed += with.pixel(x, 2) != without.pixel(x, 2) ? 1 : 0;
        marked += with.pixelColor(x, 2) == QColor(0xe6e8eb) ? 1 : 0;
    }
    EXPECT_GT(changed, 20) << "the mark runs just inside the top border";
    EXPECT_GT(marked, 20) << "in the box's text colour";

    QTest::keyClick(selector, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), selector);
    // Once the focus moves on, the image matches the unfocused baseline again, so the mark is
    // gone.
    EXPECT_EQ(selector->grab().toImage(), without);
}

TEST_F(SelectorTest, WheelChangesNothing) {
    selector->SetItemIndex(1);
    for (const int delta : {120, -120}) {
        const QPointF at(5, 5);
        // An angle delta of 120 is one wheel notch; both directions are tried.
        QWheelEvent event(at, selector->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(selector, &event);
        // The selector leaves the event unaccepted so it goes on to the parent, and the index
        // stays 1 with no handler run.
        EXPECT_FALSE(event.isAccepted()) << "the wheel goes on to the parent";
    }
    EXPECT_EQ(selector->GetItemIndex(), 1);
    EXPECT_TRUE(picks.empty());
}

} // namespace
