// The preset dialogs in the real main window: the Store button opens the store list, a row the
// name box, OK stores on the simulated processor; the processor's names reach both lists.
#include "OfflineWindow.h"
#include "connection/Conversation.h"
#include "controls/Controls.h"
#include "dialogs/presets/TfmRecallPreset.h"
#include "dialogs/presets/TfmStoreName.h"
#include "dialogs/presets/TfmStorePreset.h"
#include "form/MainForm.h"
#include "platform/HidBackend.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"
#include "window/AppWindows.h"
#include "window/TfmMain.h"

#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QUuid>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Pads the name to the fixed width with spaces and cuts off longer text, so names compare byte for
// byte; "Choir" becomes five letters followed by spaces.
PresetNameBytes NameBytes(std::string_view text) {
    PresetNameBytes name;
    name.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
    return name;
}

TEST(PresetDialogsWindow, StoreButtonToNameBoxToFrames) {
    auto main = MakeOfflineWindow();
    main->show();

    SimProcessor sim;
    // Preset 4 is made used and given a name, so the read chain on connect has a non-default name
    // to carry into both lists.
    sim.StorePreset(4, sim.FactoryImage());
    sim.SetPresetName(4, "Choir");
    SimPtyRunner pty{sim};
    ASSERT_TRUE(pty.Start());
    ConnectToSimulatedProcessor(*main, pty.SlavePath());
    Conversation& conversation = main->GetConversation();
    ASSERT_TRUE(QTest::qWaitFor([&] { return conversation.IsOnline() && conversation.IsLevelPollRunning(); },
                                kWaitLimitMs));
    AppWindows& w = main->Windows();
    // The read chain's names went into both lists.
    EXPECT_EQ(w.fmRecallPreset->GetPresetName(4), NameBytes("Choir"));
    // The store list is indexed one below the preset number: index 3 is preset 4. The recall list
    // uses the preset number itself, and its entry 0 is the default preset.
    EXPECT_EQ(w.fmStorePreset->GetPresetName(3), NameBytes("Choir"));
    EXPECT_EQ(w.fmRecallPreset->GetPresetName(0), NameBytes("Default Preset"));
    // Only commands sent after this point are checked below.
    sim.ClearReceived();

    bool listShown = false;
    // The click on bStore does not return while the store list is open, so the dialog is driven
    // from this zero-delay timer, which fires inside the dialog's own event loop.
    QTimer::singleShot(0, main.get(), [&] {
        listShown = QApplication::activeModalWidget() == w.fmStorePreset;
        auto* grid = w.fmStorePreset->findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
        // Row 19, column 1 is the name cell for preset 20, following the one-below indexing.
        QTableWidgetItem* item = grid->item(19, 1);
        // The item is scrolled into view first, so its rectangle lies inside the viewport where
        // the click lands.
        grid->scrollToItem(item);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
        auto* edit = w.fmStoreName->findChild<QLineEdit*>(QStringLiteral("edName"));
        // Selecting everything makes the typed text replace the box's starting name instead of
        // adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Main Hall"));
        QTest::mouseClick(w.fmStoreName->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTimer guard;
    // If the list stays open, rejecting it ends the blocking click, so the test fails instead of
    // hanging.
    QObject::connect(&guard, &QTimer::timeout, w.fmStorePreset, [&] {
        ADD_FAILURE() << "the store list was still open after " << kWaitLimitMs << " ms";
        w.fmStorePreset->reject();
    });
    guard.start(kWaitLimitMs);
    QTest::mouseClick(main->findChild<QWidget*>(QStringLiteral("bStore")), Qt::LeftButton);
    // The guard is stopped as soon as the click returns, so it cannot fire during the waits below.
    guard.stop();
    EXPECT_TRUE(listShown);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The store counts as finished on both sides once acknowledgements are idle, level
            // polling runs again, and the simulator marks preset 20 used.
            return conversation.GetAckState() == AckState::Idle && conversation.IsLevelPollRunning() &&
                   sim.IsPresetUsed(20);
        },
        kWaitLimitMs));
    const PresetNameBytes name = NameBytes("Main Hall");
    std::vector<LCmd> sent = sim.ReceivedCommands();
    // The level polls and keep-alives go on beside it, at times of their own.
    std::erase_if(sent, [](const LCmd& c) {
        return c.GetCommand() == cmd::kLevels || c.GetCommand() == cmd::kKeepAlive;
    });
    ASSERT_GE(sent.size(), 2u);
    // The name is sent before the store command, and the store's single data byte is the preset
    // number, 20.
    EXPECT_EQ(sent[0].GetCommand(), cmd::kPresetName);
    EXPECT_EQ(sent[0].GetData(), std::vector<uint8_t>(name.begin(), name.end()));
    EXPECT_EQ(sent[1].GetCommand(), cmd::kStore);
    EXPECT_EQ(sent[1].GetData(), std::vector<uint8_t>{20});
    EXPECT_EQ(sim.GetPresetName(20), name);
    EXPECT_EQ(w.fmStorePreset->GetPresetName(19), name);
    EXPECT_EQ(w.fmRecallPreset->GetPresetName(20), name);
    // The window's current preset becomes the one just stored.
    EXPECT_EQ(main->GetPresetNumber(), 20);
    main->SetQuitFlag(1);
}

} // namespace
