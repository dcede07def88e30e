#include "controls/Label.h"

#include "controls/FormFixture.h"
#include "controls/GroupBox.h"
#include "controls/Panel.h"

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
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(12, 7));
    // Released outside: no click; another button: no click either.
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(12, 7));
    QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, QPoint(120, 7));
    QTest::mouseClick(label, Qt::RightButton, Qt::NoModifier, QPoint(12, 7));
    EXPECT_EQ(events,
              (std::vector<QString>{"down 12,7", "click", "up", "down 12,7", "up", "down 12,7", "up"}));
}

TEST_F(LabelTest, MoveHandlerSeesMovesWithoutAButtonHeld) {
    auto* label = new Label(Form());
    label->setGeometry(0, 0, 475, 49);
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
    EXPECT_EQ(panel.grab().toImage().pixelColor(1, 1), QColor(Qt::black));
}

} // namespace
