// The connection's view on the form: controls found by name, the ones missing skipped.
#include "window/ConversationView.h"

#include "controls/Controls.h"
#include "plot/widgets/LProgressBar.h"

#include <QAction>
#include <QLabel>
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

} // namespace
