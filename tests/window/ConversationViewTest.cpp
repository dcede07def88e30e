// The connection's view on the form: controls found by name, the ones missing skipped.
#include "window/ConversationView.h"

#include "OfflineWindow.h"
#include "connection/windows/TfmNetwork.h"
#include "controls/Controls.h"
#include "plot/widgets/LProgressBar.h"

#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct ViewRig {
    QWidget window;
    QWidget* form = new QWidget(&window);
    QHash<QString, QAction*> menu;
    ConversationView view{window, *form, menu, [] {
                              LevelMeterInputs inputs;
                              inputs.gateChannel = 1;
                              inputs.compChannel = 4;
                              inputs.limitChannel = 5;
                              return inputs;
                          }};

    template <class T> T* Add(const char* name) {
        auto* control = new T(form);
        control->setObjectName(QString::fromLatin1(name));
        return control;
    }
};

TEST(ConversationView, StatusTextLivesOnWithoutItsLabelAndGoesToItWhenThere) {
    ViewRig bare;
    bare.view.SetStatusText(QStringLiteral("Detect HID"));
    EXPECT_EQ(bare.view.GetStatusText(), QStringLiteral("Detect HID"));

    ViewRig rig;
    auto* label = rig.Add<Label>("lbStatus");
    rig.view.SetStatusText(QStringLiteral("OffLine"));
    EXPECT_EQ(label->GetCaption(), QStringLiteral("OffLine"));
}

TEST(ConversationView, MetersAreFoundByNameAndAMissingOneSaysSo) {
    ViewRig rig;
    auto* meter = rig.Add<LProgressBar>("pbLevelInA");
    EXPECT_TRUE(rig.view.SetMeterPosition("pbLevelInA", 7));
    EXPECT_EQ(meter->GetPosition(), 7);
    EXPECT_FALSE(rig.view.SetMeterPosition("pbLevelInB", 7));
}

TEST(ConversationView, LevelInputsTakeTheRatiosFromTheFormAndTheChannelsFromTheWindow) {
    ViewRig rig;
    auto* ratio = new UpDown(Qt::Vertical, rig.form);
    ratio->setObjectName(QStringLiteral("udCompRatioOut3"));
    ratio->SetPosition(4);
    const LevelMeterInputs inputs = rig.view.GetLevelMeterInputs();
    EXPECT_EQ(inputs.compRatioIndex[2], 4);
    EXPECT_EQ(inputs.compRatioIndex[0], LevelMeterInputs{}.compRatioIndex[0]);
    EXPECT_EQ(inputs.gateChannel, 1);
    EXPECT_EQ(inputs.compChannel, 4);
    EXPECT_EQ(inputs.limitChannel, 5);
}

TEST(ConversationView, LinkControlsAndCaptionsReachTheButtonAndTheMenu) {
    ViewRig rig;
    auto* button = rig.Add<BitmapButton>("rzbMenuLink");
    QAction connect(QStringLiteral("Connect"));
    QAction connected(QStringLiteral("Connected"));
    rig.menu.insert(QStringLiteral("Connect"), &connect);
    rig.menu.insert(QStringLiteral("Connected"), &connected);

    rig.view.SetLinkControlsEnabled(false);
    rig.view.SetLinkButtonText(QStringLiteral("OnLine"));
    rig.view.SetLinkButtonDown(true);
    rig.view.SetConnectMenuCaption(QStringLiteral("Disconnect"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(connect.isEnabled());
    EXPECT_EQ(button->GetCaption(), QStringLiteral("OnLine"));
    EXPECT_TRUE(button->IsDown());
    EXPECT_EQ(connected.text(), QStringLiteral("Disconnect"));

    rig.view.ResetCaption();
    EXPECT_EQ(rig.window.windowTitle(), QStringLiteral("Narvo DSP Processor Editor V2.0"));
}

std::string NameOf(const QWidget* widget) {
    return widget != nullptr ? widget->objectName().toStdString() : std::string("(none)");
}

// The link button disabled while it has the keyboard (a connect attempt) gives it back when enabled
// again: the page's first control, which Qt hands the keyboard meanwhile, must not take the next
// arrow key. A control the user chose meanwhile keeps it.
TEST(ConversationView, TheLinkButtonHasTheKeyboardBackWhenEnabledAgain) {
    for (const bool userMoved : {false, true}) {
        SCOPED_TRACE(userMoved);
        ViewRig rig;
        auto* link = rig.Add<BitmapButton>("rzbMenuLink");
        link->setFocusPolicy(Qt::StrongFocus);
        auto* first = rig.Add<QLineEdit>("edFirst");
        auto* second = rig.Add<QLineEdit>("edSecond");
        rig.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window, kWaitLimitMs));
        link->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), link);

        rig.view.SetLinkControlsEnabled(false);
        EXPECT_EQ(NameOf(QApplication::focusWidget()), "edFirst"); // Qt's choice while the button is off
        if (userMoved) {
            second->setFocus(Qt::MouseFocusReason);
        }
        rig.view.SetLinkControlsEnabled(true);
        EXPECT_EQ(NameOf(QApplication::focusWidget()), userMoved ? "edSecond" : "rzbMenuLink");
        // Enabled once more, nothing moves.
        first->setFocus(Qt::MouseFocusReason);
        rig.view.SetLinkControlsEnabled(true);
        EXPECT_EQ(NameOf(QApplication::focusWidget()), "edFirst");
    }
}

// The whole editor, by keys alone: Space on the link button opens the connect window, Escape there
// ("Demo") closes it, and the keyboard is on the link button again, not on the page's first slider.
TEST_F(OfflineWindowAtLink, KeysThroughTheConnectWindowComeBackToTheLinkButton) {
    QTest::keyClick(link, Qt::Key_Space);
    const auto connectWindow = [] { return qobject_cast<TfmNetwork*>(QApplication::activeModalWidget()); };
    // Escape leaves once "Demo" can be pressed: when the first scan has found nothing.
    const auto demoReady = [&] {
        auto* demo = connectWindow() != nullptr
                         ? connectWindow()->findChild<QWidget*>(QStringLiteral("btnExit"))
                         : nullptr;
        return demo != nullptr && demo->isEnabled();
    };
    ASSERT_TRUE(QTest::qWaitFor(demoReady, kWaitLimitMs));
    QTest::keyClick(connectWindow(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, kWaitLimitMs));
    EXPECT_EQ(NameOf(main->focusWidget()), "rzbMenuLink");
    // The window manager makes the main window active again (the test platform has none).
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kWaitLimitMs));
    EXPECT_EQ(NameOf(QApplication::focusWidget()), "rzbMenuLink");
}

} // namespace
