#include "controls/Selector.h"

#include "controls/FormFixture.h"

#include <QAbstractItemView>
#include <QTest>
#include <QWheelEvent>

namespace {

class SelectorTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        selector = new Selector(Form());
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
    selector->SetItemIndex(7); // outside the items: nothing selected
    EXPECT_EQ(selector->GetItemIndex(), -1);
    selector->SetItems({QStringLiteral("a")});
    EXPECT_TRUE(picks.empty());
}

TEST_F(SelectorTest, UserPickWithTheKeysRunsTheHandler) {
    selector->SetItemIndex(0);
    QTest::keyClick(selector, Qt::Key_Down);
    QTest::keyClick(selector, Qt::Key_Down);
    QTest::keyClick(selector, Qt::Key_Down); // already at the last item: no pick
    EXPECT_EQ(selector->GetItemIndex(), 2);
    EXPECT_EQ(picks, (std::vector<int>{1, 2}));
}

TEST_F(SelectorTest, UserPickFromTheListRunsTheHandler) {
    Show();
    selector->SetItemIndex(0);
    selector->showPopup();
    QAbstractItemView* view = selector->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_EQ(selector->GetItemIndex(), 2);
    EXPECT_EQ(picks, std::vector<int>{2});
}

TEST_F(SelectorTest, WheelChangesNothing) {
    selector->SetItemIndex(1);
    for (const int delta : {120, -120}) {
        const QPointF at(5, 5);
        QWheelEvent event(at, selector->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(selector, &event);
        EXPECT_FALSE(event.isAccepted()) << "the wheel goes on to the parent";
    }
    EXPECT_EQ(selector->GetItemIndex(), 1);
    EXPECT_TRUE(picks.empty());
}

} // namespace
