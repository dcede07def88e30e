// The Enter key in the dialogs where it means Set or OK: which button it presses, from wherever the
// keyboard is in the dialog.
#include "DialogDriver.h"
#include "FakeChannelHosts.h"
#include "FakePresetLockHosts.h"
#include "dialogs/channels/TfmChNameList.h"
#include "dialogs/channels/TfmChannelName.h"
#include "dialogs/channels/TfmCopy.h"
#include "dialogs/channels/TfmLinkSel.h"
#include "dialogs/channels/TfmTest.h"
#include "dialogs/lock/TfmLockSetup.h"
#include "dialogs/presets/TfmRecallPreset.h"
#include "dialogs/presets/TfmStoreName.h"
#include "dialogs/presets/TfmStorePreset.h"
#include "support/WaitLimit.h"

#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every dialog of the table on hosts of its own.
struct Dialogs {
    FakeChannelHost channels;
    FakePresetLockHost presets;
    QWidget root;
    TfmStorePreset* store = new TfmStorePreset(presets, &root);
    TfmRecallPreset* recall = new TfmRecallPreset(presets, &root);
    TfmStoreName* nameBox = new TfmStoreName(presets, *store, *recall, &root);

    std::unique_ptr<DialogWindow> Make(const std::string& name) {
        if (name == "fmLinkSel") {
            return std::make_unique<TfmLinkSel>(channels);
        }
        if (name == "fmCopy") {
            return std::make_unique<TfmCopy>(channels);
        }
        if (name == "fmTest") {
            return std::make_unique<TfmTest>(channels);
        }
        if (name == "fmChNameList") {
            return std::make_unique<TfmChNameList>(channels);
        }
        if (name == "fmChannelName") {
            return std::make_unique<TfmChannelName>(channels);
        }
        if (name == "fmLockSetup") {
            return std::make_unique<TfmLockSetup>(presets, LockSettings{});
        }
        return nullptr;
    }
};

enum class Press { Return, KeypadEnter, CtrlReturn, HeldReturn };

struct EnterCase {
    const char* dialog;
    const char* focus; // the control with the keyboard
    Press press;
    const char* pressed; // the push button Enter pressed; "" for none
};

// Presses Enter as `press` says in the widget with the keyboard.
void PressEnter(Press press) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    switch (press) {
    case Press::Return:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    case Press::KeypadEnter:
        QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
        break;
    case Press::CtrlReturn:
        QTest::keyClick(focus, Qt::Key_Return, Qt::ControlModifier);
        break;
    case Press::HeldReturn: {
        // The repeats of a held key only: the first press went elsewhere.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(focus, &repeat);
        break;
    }
    }
}

TEST(EnterKey, PressesTheDialogsSetOrTheButtonTheKeyboardIsOn) {
    const EnterCase cases[] = {
        // Link Selection: Enter applies the grid, wherever the keyboard is but on Exit.
        {"fmLinkSel", "bnSet", Press::Return, "bnSet"},
        {"fmLinkSel", "bnExit", Press::Return, "bnExit"},
        {"fmLinkSel", "bnExit", Press::KeypadEnter, "bnExit"},
        // Channel Copy: Enter copies the pair whose lists have the keyboard.
        {"fmCopy", "cbInSource", Press::Return, "bnInChCopy"},
        {"fmCopy", "cbInDestination", Press::KeypadEnter, "bnInChCopy"},
        {"fmCopy", "cbOutSource", Press::Return, "bnOutChCopy"},
        {"fmCopy", "cbOutDestination", Press::Return, "bnOutChCopy"},
        {"fmCopy", "bnOutChCopy", Press::Return, "bnOutChCopy"},
        {"fmCopy", "bnExit", Press::Return, "bnExit"},
        // ... once per press: a held key copies nothing more, Ctrl+Enter nothing at all.
        {"fmCopy", "cbOutSource", Press::HeldReturn, ""},
        {"fmCopy", "cbOutSource", Press::CtrlReturn, ""},
        // Test Tone: every choice is sent as it is made; Enter leaves.
        {"fmTest", "rbPinkNoise", Press::Return, "bnExit"},
        {"fmTest", "cbSineFreq", Press::KeypadEnter, "bnExit"},
        // The channel name list: Enter in any box sets the names.
        {"fmChNameList", "edMatrixChNameInA", Press::Return, "btnOK"},
        {"fmChNameList", "edMatrixChNameOut6", Press::KeypadEnter, "btnOK"},
        {"fmChNameList", "btnCancel", Press::Return, "btnCancel"},
        // The one-box dialogs: Enter in the box is OK.
        {"fmChannelName", "edName", Press::Return, "btnOK"},
        {"fmChannelName", "edName", Press::KeypadEnter, "btnOK"},
        {"fmChannelName", "bnCancel", Press::Return, "bnCancel"},
        {"fmLockSetup", "edName", Press::Return, "btnOK"},
        {"fmLockSetup", "edName", Press::CtrlReturn, ""},
    };
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.focus + " " + std::to_string(static_cast<int>(c.press)));
        Dialogs d;
        std::unique_ptr<DialogWindow> dialog = d.Make(c.dialog);
        ASSERT_NE(dialog, nullptr);
        QStringList pressed;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            QObject::connect(button, &QPushButton::clicked, dialog.get(),
                             [&pressed, button] { pressed << button->objectName(); });
        }
        RunModal(*dialog, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), kWaitLimitMs));
            auto* focus = dialog->findChild<QWidget*>(QLatin1StringView(c.focus));
            ASSERT_NE(focus, nullptr);
            focus->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), focus);
            PressEnter(c.press);
            dialog->done(QDialog::Rejected);
        });
        EXPECT_EQ(pressed.join(u','), QLatin1StringView(c.pressed));
    }
}

// The preset name box: Enter in the name stores under it, and in a recall's box, whose name is
// only shown, Enter on OK (where the keyboard is) recalls.
TEST(EnterKey, ConfirmsThePresetNameBoxInBothModes) {
    for (const bool storeMode : {true, false}) {
        SCOPED_TRACE(storeMode ? "store" : "recall");
        Dialogs d;
        d.nameBox->SetPresetIndex(3);
        d.nameBox->SetStoreMode(storeMode);
        RunModal(*d.nameBox, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(d.nameBox, kWaitLimitMs));
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus->objectName(), storeMode ? QStringLiteral("edName") : QStringLiteral("btnOK"));
            PressEnter(Press::KeypadEnter);
        });
        EXPECT_FALSE(d.nameBox->isVisible());
        EXPECT_EQ(d.presets.stores.size(), storeMode ? 1u : 0u);
        EXPECT_EQ(d.presets.recalls, storeMode ? std::vector<int>{} : std::vector<int>{3});
    }
}

// The store and recall lists: Enter on their Cancel button, where Tab put the keyboard, cancels
// the list, as Space does; Enter on the row chosen with the keys still opens that row's name box.
TEST(EnterKey, PressesTheFocusedButtonOfThePresetLists) {
    const struct {
        bool store;
        bool onCancel; // false: on the rows, the second one chosen
        Press press;
    } cases[] = {
        {true, true, Press::Return},       {true, true, Press::KeypadEnter}, {false, true, Press::Return},
        {false, true, Press::KeypadEnter}, {true, false, Press::Return},     {false, false, Press::Return},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.store ? "store" : "recall") + (c.onCancel ? " on Cancel " : " on a row ") +
                     std::to_string(static_cast<int>(c.press)));
        Dialogs d;
        PresetListDialog& list = c.store ? static_cast<PresetListDialog&>(*d.store) : *d.recall;
        list.SetNameBox(d.nameBox);
        auto* grid = list.findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
        ASSERT_NE(grid, nullptr);
        bool boxOpened = false;
        const int result = RunModal(list, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&list, kWaitLimitMs));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }, kWaitLimitMs));
            QTest::keyClick(grid, Qt::Key_Down);
            if (c.onCancel) {
                QTest::keyClick(grid, Qt::Key_Tab);
                ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("bnCancel"));
            }
            PressEnter(c.press);
            boxOpened = d.nameBox->isVisible();
            if (list.isVisible()) {
                list.done(QDialog::Accepted);
            }
        });
        EXPECT_EQ(result, c.onCancel ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(boxOpened, !c.onCancel);
        if (!c.onCancel) {
            EXPECT_EQ(d.nameBox->PresetIndex(), 1);
        }
        d.nameBox->hide();
    }
}

} // namespace
