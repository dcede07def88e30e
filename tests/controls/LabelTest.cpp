/*
 * Checks the Label control's handlers: a mouse click runs the click handler between the down and
 * up handlers, and keyboard reachability puts a label in the Tab chain where Space (on release) or
 * Enter clicks it and a dotted focus mark shows. A move handler turns on mouse tracking, and
 * captions are plain text. GroupBox and Panel are checked to carry a caption and a tag as Label
 * does. Tests that need the focus call the fixture's Show() first, so the form is the active
 * window.
 */
#include "controls/Label.h"

#include "controls/FormFixture.h"
#include "controls/GroupBox.h"
#include "controls/Panel.h"
#include "support/WaitLimit.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace {

class LabelTest : public FormFixture {};

TEST_F(LabelTest, ClickRunsBeforeTheReleaseHandler) {
    auto* label = new Label(QStringLiteral("InA"), Form());
    label->setGeometry(0, 0, 80, 20);
    std::vector<QString> events;
    label->SetOnClick([&](Label& sender) {
        EXPECT_EQ(&sender, label);
        events.push_back(QStringLiteral("click"));
    });
    label->SetOnMouseDown([&](Label&, const QMouseEvent& e) {
        events.push_back(QStringLiteral("down %1,%2").arg(e.position().x()).arg(e.position().y()));
    });
    label->SetOnMouseUp([&](Label&, const QMouseEvent&) { events.push_back(QStringLiteral("up")); });
    // The expected list shows the order "down 12,7", "click", "up": the click handler runs after
    // the press handler and before the release handler.
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(12, 7));
    // Released outside: no click; another button: no click either.
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(12, 7));
    // The release at x = 120 lies outside the 80-pixel-wide label, so only "down" and "up" are
    // recorded.
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(120, 7));
    QTest::mouseClick(label, Qt::RightButton, Qt::NoModifier, QPoint(12, 7));
    EXPECT_EQ(events,
              (std::vector<QString>{"down 12,7", "click", "up", "down 12,7", "up", "down 12,7", "up"}));
}

// A label made keyboard-reachable takes Tab (a click leaves the focus where it is), shows a dotted
// mark while it has the focus, and Space (on release) or Enter runs its click handler alone; a
// plain label stays out of the Tab chain.
TEST_F(LabelTest, AKeyboardReachableLabelTakesTabAndIsClickedBySpaceOrEnter) {
    // Focus and Tab need an active window, so the form is shown before the children are made;
    // those children then need their own show() below.
    Show();
    auto* before = new QLineEdit(Form());
    before->setGeometry(0, 0, 80, 24);
    auto* plain = new Label(QStringLiteral("Gain"), Form());
    plain->setGeometry(0, 40, 80, 20);
    auto* name = new Label(QStringLiteral("Vox"), Form());
    name->setGeometry(0, 80, 80, 20);
    name->SetKeyboardReachable(true);
    std::vector<QString> events;
    name->SetOnClick([&](Label&) { events.push_back(QStringLiteral("click")); });
    name->SetOnMouseDown([&](Label&, const QMouseEvent&) { events.push_back(QStringLiteral("down")); });
    name->SetOnMouseUp([&](Label&, const QMouseEvent&) { events.push_back(QStringLiteral("up")); });
    for (QWidget* w : std::initializer_list<QWidget*>{before, plain, name}) {
        w->show();
    }
    before->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, kWaitLimitMs));
    // The baseline image without the focus, against which row 1 is compared once the label has the
    // focus and compared whole once reachability is turned off.
    const QImage without = name->grab().toImage();
    QTest::mouseClick(name, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(before->hasFocus()) << "a click leaves the focus where it is";

    // Tab passes over the plain label, which takes no focus, and lands on the reachable one.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), name);
    const QImage with = name->grab().toImage();
    int changed = 0;
    for (int x = 0; x < with.width(); ++x) {
        changed += with.pixel(x, 1) != without.pixel(x, 1) ? 1 : 0;
    }
    EXPECT_GT(changed, 20) << "the focus mark runs just inside the top edge";

    QTest::keyPress(name, Qt::Key_Space);
    // Three events so far come from the earlier mouse click (down, click, up); a pressed Space has
    // added nothing yet.
    EXPECT_EQ(events.size(), 3U) << "Space clicks on its release";
    QTest::keyRelease(name, Qt::Key_Space);
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    // Worked through the expected list: Space's release, Return and keypad Enter add one click
    // each, while Ctrl+Return and Up add nothing. Key clicks never run the mouse down or up
    // handlers.
    QTest::keyClick(name, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Up);
    EXPECT_EQ(events, (std::vector<QString>{"down", "click", "up", "click", "click", "click"}));

    // Space pressed and the focus taken away before its release clicks nothing.
    QTest::keyPress(name, Qt::Key_Space);
    // Moving the focus between press and release makes the release click nothing, so the count
    // stays at 6.
    before->setFocus();
    QTest::keyRelease(name, Qt::Key_Space);
    EXPECT_EQ(events.size(), 6U);

    name->SetKeyboardReachable(false);
    EXPECT_EQ(name->focusPolicy(), Qt::NoFocus);
    // With the NoFocus policy the label cannot take the focus, so Space does nothing and the image
    // matches the unfocused baseline.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Space);
    EXPECT_EQ(events.size(), 6U);
    EXPECT_EQ(name->grab().toImage(), without);
}

// While the mouse holds a press on the label, Space and Enter click nothing (as on a button): the
// press ends in its own click.
TEST_F(LabelTest, KeysClickNothingWhileTheMouseHoldsAPress) {
    Show();
    auto* name = new Label(QStringLiteral("Vox"), Form());
    name->setGeometry(0, 0, 80, 20);
    name->SetKeyboardReachable(true);
    int clicks = 0;
    name->SetOnClick([&](Label&) { ++clicks; });
    name->show();
    name->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, kWaitLimitMs));

    // While the mouse press is held, Return, keypad Enter and Space are ignored; only the release
    // adds a click, and after it two keys give clicks 2 and 3.
    QTest::mousePress(name, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(name, Qt::Key_Space);
    EXPECT_EQ(clicks, 0) << "keys while the mouse holds a press";
    QTest::mouseRelease(name, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicks, 1) << "the mouse press's own click";

    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClick(name, Qt::Key_Space);
    EXPECT_EQ(clicks, 3) << "keys after the release click again";
}

TEST_F(LabelTest, MoveHandlerSeesMovesWithoutAButtonHeld) {
    auto* label = new Label(Form());
    label->setGeometry(0, 0, 475, 49);
    // Tracking is off until a move handler is set, and setting one turns it on, so a move event
    // with no button held reaches the handler.
    EXPECT_FALSE(label->hasMouseTracking());
    std::vector<QPoint> moves;
    label->SetOnMouseMove([&](Label&, const QMouseEvent& e) { moves.push_back(e.position().toPoint()); });
    EXPECT_TRUE(label->hasMouseTracking());
    QMouseEvent move(QEvent::MouseMove, QPointF(65, 24), label->mapToGlobal(QPointF(65, 24)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &move);
    EXPECT_EQ(moves, std::vector<QPoint>{QPoint(65, 24)});
}

TEST_F(LabelTest, CaptionsArePlainText) {
    Label label;
    // Markup is kept as literal text: textFormat is PlainText and the caption reads back
    // unchanged, tags included.
    label.SetCaption(QStringLiteral("<b>Out1</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_EQ(label.GetCaption(), QStringLiteral("<b>Out1</b>"));
}

TEST_F(LabelTest, GroupBoxAndPanelCarryCaptionAndTag) {
    GroupBox group(QStringLiteral("Gain"));
    group.SetTag(3);
    EXPECT_EQ(group.GetCaption(), QStringLiteral("Gain"));
    EXPECT_EQ(group.GetTag(), 3);

    Panel panel;
    panel.resize(60, 20);
    panel.SetTag(4);
    panel.SetColor(Qt::black);
    panel.SetCaption(QStringLiteral("OffLine"));
    EXPECT_EQ(panel.GetCaption(), QStringLiteral("OffLine"));
    EXPECT_EQ(panel.GetTag(), 4);
    // The black set by SetColor fills the panel, checked at pixel (1,1).
    EXPECT_EQ(panel.grab().toImage().pixelColor(1, 1), QColor(Qt::black));
}

} // namespace
