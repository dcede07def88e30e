// The editor on a desktop, through its real main window: the keyboard in the preset lists and
// their name box, the focus chain of the pages, and the folders the file dialogs open in.
#include "OfflineWindow.h"
#include "connection/Conversation.h"
#include "controls/Controls.h"
#include "controls/OneShotTimer.h"
#include "dialogs/presets/TfmRecallPreset.h"
#include "dialogs/presets/TfmStoreName.h"
#include "dialogs/presets/TfmStorePreset.h"
#include "editors/channel/LinkGroupEditor.h"
#include "editors/set/EditorSet.h"
#include "form/FormNames.h"
#include "form/MainForm.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "platform/HidBackend.h"
#include "support/ChannelNumbers.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"
#include "window/AppWindows.h"
#include "window/MenuMnemonic.h"
#include "window/TfmMain.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The whole editor on its real form, offline, with a single-instance name of its own.
struct DesktopEditor {
    std::unique_ptr<TfmMain> main;

    DesktopEditor() {
        main = MakeOfflineWindow();
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get(), kWaitLimitMs));
    }
    ~DesktopEditor() { main->SetQuitFlag(1); }
};

// Runs `inside` once the modal window that `open` shows is up; a window still open after the shared
// wait limit (a hang) is closed and the test fails.
void WithModal(const std::function<void()>& open, const std::function<void(QWidget&)>& inside) {
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || ran) {
            return;
        }
        ran = true;
        poll.stop();
        inside(*modal);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "still open: " << modal->objectName().toStdString();
            modal->close();
        }
    });
    poll.start();
    guard.start(kWaitLimitMs);
    open();
    EXPECT_TRUE(ran);
}

// A row chosen with the arrow keys and Enter opens its name box over the list, transient for it, with
// the keyboard in it: the name to type over in a store, OK in a recall. Escape closes the box and
// then the list.
TEST(DesktopKeys, EnterOnAListRowOpensItsNameBoxWithTheKeyboard) {
    for (const bool store : {true, false}) {
        SCOPED_TRACE(store ? "store" : "recall");
        DesktopEditor e;
        AppWindows& w = e.main->Windows();
        PresetListDialog* list = store ? static_cast<PresetListDialog*>(w.fmStorePreset) : w.fmRecallPreset;
        auto* button = e.main->findChild<QWidget*>(QStringLiteral("bRecall"));
        ASSERT_NE(button, nullptr);
        // Offline the Store button only says to connect first: the store list is opened directly.
        WithModal(
            [&] {
                if (store) {
                    list->ShowModal();
                } else {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
            },
            [&](QWidget& modal) {
                ASSERT_EQ(&modal, list);
                ASSERT_TRUE(QTest::qWaitForWindowActive(list, kWaitLimitMs));
                auto* grid = list->findChild<QTableWidget*>(QStringLiteral("vledPresetName"));
                // The focus follows the activation; on a busy machine a moment later.
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }, kWaitLimitMs));
                for (int i = 0; i < 3; ++i) {
                    QTest::keyClick(grid, Qt::Key_Down);
                }
                EXPECT_FALSE(w.fmStoreName->isVisible()); // moving the highlight opens nothing
                QTest::keyClick(grid, Qt::Key_Return);
                ASSERT_TRUE(w.fmStoreName->isVisible());
                EXPECT_EQ(w.fmStoreName->windowModality(), Qt::NonModal);
                EXPECT_EQ(w.fmStoreName->parentWidget(), list);
                // Three rows down from the first.
                EXPECT_EQ(grid->currentRow(), 3);
                EXPECT_EQ(w.fmStoreName->PresetIndex(), 3);
                EXPECT_EQ(w.fmStoreName->StoreMode(), store);
                // The window manager makes the box the active window (the whole-program
                // test under one sees to that); in it the keyboard goes here.
                QWidget* focus = w.fmStoreName->focusWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_EQ(focus->objectName(), store ? QStringLiteral("edName") : QStringLiteral("btnOK"));
                QTest::keyClick(focus, Qt::Key_Escape);
                EXPECT_FALSE(w.fmStoreName->isVisible());
                EXPECT_TRUE(list->isVisible());
                QTest::keyClick(grid, Qt::Key_Escape);
            });
        EXPECT_FALSE(list->isVisible());
    }
}

// ---- the focus only on what is drawn in front ------------------------------------------------

// The whole editor, its pages included, linked to a simulated processor over a pseudo-terminal.
struct LinkedDesktopEditor {
    SimProcessor sim;
    SimPtyRunner pty{sim};
    std::unique_ptr<TfmMain> main;

    LinkedDesktopEditor() {
        main = MakeOfflineWindow();
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get(), kWaitLimitMs));
        EXPECT_TRUE(pty.Start());
        ConnectToSimulatedProcessor(*main, pty.SlavePath());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return main->GetConversation().IsLevelPollRunning(); }, kWaitLimitMs));
    }
    ~LinkedDesktopEditor() { main->SetQuitFlag(1); }

    QWidget* Find(const QString& name) const { return main->FormRoot().findChild<QWidget*>(name); }

    // The frames the processor received from `from` on, but the meter poll and keep-alives.
    std::vector<LCmd> SentSince(size_t from) const {
        const auto received = sim.ReceivedFrames();
        std::vector<LCmd> sent;
        for (size_t i = from; i < received.size(); ++i) {
            LCmd c(received[i]);
            if (c.GetCommand() != cmd::kLevels && c.GetCommand() != cmd::kKeepAlive) {
                sent.push_back(c);
            }
        }
        return sent;
    }

    // Waits until every frame the editor has handed to its link so far has reached the processor:
    // a mute frame that changes nothing goes last (no key on a page sends one) and is awaited.
    // Returns the frames from `from` on, without that marker.
    std::vector<LCmd> SettledSince(size_t from) {
        const int ch = InA;
        const size_t markerFrom = sim.ReceivedFrames().size();
        const auto markerAt = [&]() -> size_t {
            const auto received = sim.ReceivedFrames();
            for (size_t i = markerFrom; i < received.size(); ++i) {
                const LCmd c(received[i]);
                if (c.GetCommand() == cmd::kMute && !c.GetData().empty() && c.GetData()[0] == ch) {
                    return i;
                }
            }
            return received.size();
        };
        main->SendCmd(CM_MCS_MUTE(static_cast<uint8_t>(main->GetDeviceId()), ch,
                                  main->UnitControl().IsMuted(ch) ? 1 : 0),
                      true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return markerAt() < sim.ReceivedFrames().size(); }, kWaitLimitMs))
            << "the processor got no marker";
        // A few sends leave on the 1 ms timers an edit starts (their redraws): wait until none of
        // those is pending and the link has sent, and heard the answer to, everything it holds.
        const auto settled = [&] {
            for (const OneShotTimer* timer : main->findChildren<OneShotTimer*>()) {
                if (timer->IsEnabled() && !timer->IsRepeating() && timer->GetInterval() <= 1) {
                    return false;
                }
            }
            const Link* link = main->GetConversation().OpenLink();
            return link == nullptr || (!link->IsBusy() && link->QueuedCount() == 0);
        };
        EXPECT_TRUE(QTest::qWaitFor(settled, kWaitLimitMs)) << "the sends did not settle";
        const size_t marker = markerAt();
        const auto received = sim.ReceivedFrames();
        std::vector<LCmd> sent;
        for (size_t i = from; i < received.size(); ++i) {
            const LCmd c(received[i]);
            if (i != marker && c.GetCommand() != cmd::kLevels && c.GetCommand() != cmd::kKeepAlive) {
                sent.push_back(c);
            }
        }
        return sent;
    }
};

// How a case brings its page to the front.
enum class Reach {
    AsItIs,       // the page shown already (the gain page at start)
    Click,        // a click on the page button
    KeysForward,  // `key` pressed until the page is in front
    KeysBackward, // the same, the other way round the bar
    GeqSpace,     // on the GEQ page: Tab to the input's selector, then Space
    GeqClick,     // on the GEQ page: a click on the input's selector
    Language,     // the page shown, then the language switched to 中文 and back
    Resize,       // the page shown, then the window made larger
};

struct FocusCase {
    const char* what;
    int page; // the page in front afterwards
    Reach how;
    Qt::Key key;            // for the Keys* ways
    int geqInput;           // for the Geq* ways: the input chosen
    const char* link;       // "" or "out" (Out2 follows Out1) or "in" (InB follows InA), set before
    int before;             // a page clicked first (-1: none)
    int boxes;              // whose boxes are in front: the page, a link group's leader, or a GEQ input
    std::vector<int> shown; // the channels the page shows; empty: a page of all or a chosen one
};

// Tab and Backtab go round the controls of the page in front and the frame only, however the page
// came to the front, and Up on each of them sends nothing for a channel the page does not show.
// A control counts as in front when it lies inside the page's two boxes as they are shown now (the
// GEQ page: inside the chosen input's pair) or in the function or preset bar; being "visible"
// is not enough, as a control covered by the front page is visible too.
//
// The cases run in order on one editor linked to a simulated processor: each brings its page to
// the front, then Tab goes once round (Up on every stop) and Backtab once round the other way.
void WalkFocusCases(const std::vector<FocusCase>& cases) {
    using menupage::kGeq;
    LinkedDesktopEditor e;
    TfmMain& main = *e.main;
    std::vector<int> unlinked; // the masks the processor had: no groups
    for (int ch = 0; ch <= Out2; ++ch) {
        unlinked.push_back(main.UnitControl().GetLinkMask(ch));
    }
    const auto pageButton = [&](int page) { return e.Find(QStringLiteral("rzbMenu") + PageName(page)); };
    const auto keys = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, int page) {
        for (int i = 0; i < menupage::kCount && main.GetCurrentPage() != page; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr ? focus : &main, key, modifiers);
        }
    };
    const auto geqSelector = [&](int input) { return e.Find(ChannelName(u"rzbGeqSel", input)); };

    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool out = std::string_view(c.link) == "out";
        const bool in = std::string_view(c.link) == "in";
        LinkGroupEditor& groups = main.Editors().LinkGroups();
        groups.SetLinkGroup(Out1, out ? 0b11 : unlinked[static_cast<size_t>(Out1)]);
        groups.SetLinkGroup(Out2, out ? 0 : unlinked[static_cast<size_t>(Out2)]);
        groups.SetLinkGroup(InA, in ? 0b11 : unlinked[static_cast<size_t>(InA)]);
        groups.SetLinkGroup(InB, in ? 0 : unlinked[static_cast<size_t>(InB)]);
        if (c.before >= 0) {
            QTest::mouseClick(pageButton(c.before), Qt::LeftButton);
        }
        switch (c.how) {
        case Reach::AsItIs:
            break;
        case Reach::Click:
        case Reach::Language:
        case Reach::Resize:
            QTest::mouseClick(pageButton(c.page), Qt::LeftButton);
            break;
        case Reach::KeysForward:
            keys(c.key, Qt::ControlModifier, c.page);
            break;
        case Reach::KeysBackward:
            keys(c.key,
                 c.key == Qt::Key_Backtab ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier,
                 c.page);
            break;
        case Reach::GeqSpace: {
            QWidget* selector = geqSelector(c.geqInput);
            for (int i = 0; i < 200 && QApplication::focusWidget() != selector; ++i) {
                QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &main,
                                Qt::Key_Tab);
            }
            ASSERT_EQ(QApplication::focusWidget(), selector) << "Tab never reached the selector";
            QTest::keyClick(selector, Qt::Key_Space);
            break;
        }
        case Reach::GeqClick:
            QTest::mouseClick(geqSelector(c.geqInput), Qt::LeftButton, {}, QPoint(10, 10));
            break;
        }
        if (c.how == Reach::Language) {
            main.MenuItem(QStringLiteral("ChineseSimplified"))->trigger();
            main.MenuItem(QStringLiteral("English"))->trigger();
        }
        if (c.how == Reach::Resize) {
            main.resize(1400, 900);
            QTest::qWait(0);
        }
        ASSERT_EQ(main.GetCurrentPage(), c.page);

        // Where the keyboard may go: the bars, and the page's boxes as drawn now.
        QWidget* curve = e.Find(QStringLiteral("rzgFft") + PageName(c.page == kGeq ? kGeq : c.boxes));
        QWidget* param = e.Find(QStringLiteral("rzgParam") + PageName(c.page == kGeq ? kGeq : c.boxes));
        ASSERT_TRUE(curve != nullptr && param != nullptr);
        QWidget* pageArea = e.Find(QStringLiteral("rzgMain"));
        std::vector<QWidget*> covered; // the other input's pair on the GEQ page
        if (c.page == kGeq) {
            const int other = c.boxes == InA ? InB : InA;
            covered = {e.Find(ChannelName(u"rzgFftGeq", other)), e.Find(ChannelName(u"rzgGeq", other))};
        }
        const auto inFront = [&](QWidget* w) -> std::string {
            if (!pageArea->isAncestorOf(w)) {
                return w->window() == &main ? std::string() : "another window";
            }
            for (QWidget* box : covered) {
                if (box->isAncestorOf(w)) {
                    return "the other input's pair";
                }
            }
            for (QWidget* box : {curve, param}) {
                if (box->isAncestorOf(w)) {
                    const QPoint centre = w->mapTo(pageArea, w->rect().center());
                    return box->geometry().contains(centre) ? std::string() : "outside its box";
                }
            }
            return "a page not in front";
        };

        e.SettledSince(e.sim.ReceivedFrames().size());
        // A progress window of the link may have had the keyboard for a moment.
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main, kWaitLimitMs));
        const size_t fromFrames = e.sim.ReceivedFrames().size();
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QWidget* first = nullptr;
            int stops = 0;
            for (int i = 0; i < 400; ++i) {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus != nullptr ? focus : &main, key);
                QWidget* now = QApplication::focusWidget();
                ASSERT_NE(now, nullptr) << "the keyboard left for "
                                        << (QApplication::activeWindow() != nullptr
                                                ? QApplication::activeWindow()->objectName().toStdString()
                                                : std::string("no window"));
                const std::string where = inFront(now);
                ASSERT_EQ(where, std::string())
                    << now->objectName().toStdString() << " in "
                    << (now->parentWidget() != nullptr ? now->parentWidget()->objectName().toStdString()
                                                       : "");
                if (now == first) {
                    break; // once round
                }
                if (first == nullptr) {
                    first = now;
                }
                ++stops;
                if (key == Qt::Key_Tab) {
                    QTest::keyClick(now, Qt::Key_Up);
                    ASSERT_EQ(main.GetCurrentPage(), c.page) << "Up changed the page";
                }
            }
            EXPECT_GT(stops, 5) << "the page has controls the keyboard reaches";
        }
        if (c.shown.empty()) {
            continue;
        }
        for (const LCmd& f : e.SettledSince(fromFrames)) {
            if (f.GetData().empty()) {
                continue;
            }
            const int ch = f.GetData()[0];
            EXPECT_NE(std::find(c.shown.begin(), c.shown.end(), ch), c.shown.end())
                << "command " << int(f.GetCommand()) << " for channel " << ch;
        }
    }
}

TEST(DesktopKeys, TabAndKeysStayOnTheFrontPageReachedByKeysOrClicks) {
    using menupage::kGain;
    using menupage::kGeq;
    constexpr Qt::Key kNoKey = Qt::Key_unknown;
    // clang-format off
    WalkFocusCases({
        {"gain page at start", kGain, Reach::AsItIs, kNoKey, -1, "", -1, kGain, {}},
        {"gate page by Ctrl+PageDown", menupage::kGate, Reach::KeysForward, Qt::Key_PageDown, -1, "", -1, menupage::kGate, {}},
        {"gain page by Ctrl+PageUp", kGain, Reach::KeysBackward, Qt::Key_PageUp, -1, "", -1, kGain, {}},
        {"Out6 by Ctrl+Shift+Tab round the end", 7, Reach::KeysBackward, Qt::Key_Backtab, -1, "", -1, 7, {7}},
        {"compressor page by click", menupage::kComp, Reach::Click, kNoKey, -1, "", -1, menupage::kComp, {}},
        {"limiter page by click", menupage::kLimit, Reach::Click, kNoKey, -1, "", -1, menupage::kLimit, {}},
        {"delay page by click", menupage::kDelay, Reach::Click, kNoKey, -1, "", -1, menupage::kDelay, {}},
        {"routing page by click", menupage::kMatrix, Reach::Click, kNoKey, -1, "", -1, menupage::kMatrix, {}},
        {"GEQ page by Ctrl+Tab, InA", kGeq, Reach::KeysForward, Qt::Key_Tab, -1, "", -1, InA, {InA}},
        {"GEQ page, InB by Space on its selector", kGeq, Reach::GeqSpace, kNoKey, InB, "", -1, InB, {InB}},
        {"GEQ page, InA by a click on its selector", kGeq, Reach::GeqClick, kNoKey, InA, "", -1, InA, {InA}},
    });
    // clang-format on
}

TEST(DesktopKeys, TabAndKeysStayOnTheFrontPageOfALinkGroupOrAfterALanguageSwitchOrResize) {
    using menupage::kGain;
    using menupage::kGeq;
    constexpr Qt::Key kNoKey = Qt::Key_unknown;
    // clang-format off
    WalkFocusCases({
        {"InA by click", InA, Reach::Click, kNoKey, -1, "", -1, InA, {InA}},
        {"InB by Ctrl+PageDown", InB, Reach::KeysForward, Qt::Key_PageDown, -1, "", -1, InB, {InB}},
        {"Out1 by click", Out1, Reach::Click, kNoKey, -1, "", -1, Out1, {Out1}},
        {"Out2 following Out1, by click", Out2, Reach::Click, kNoKey, -1, "out", -1, Out1, {Out1, Out2}},
        {"gain page after Out2 following Out1", kGain, Reach::Click, kNoKey, -1, "out", -1, kGain, {}},
        {"Out2 following Out1, by Ctrl+PageUp from Out3", Out2, Reach::KeysBackward, Qt::Key_PageUp, -1, "out", 4, Out1, {Out1, Out2}},
        {"GEQ page, InB following InA, by click on its selector", kGeq, Reach::GeqClick, kNoKey, InB, "in", kGeq, InA, {InA, InB}},
        {"Out3 after a language switch", 4, Reach::Language, kNoKey, -1, "", -1, 4, {4}},
        {"Out4 after a resize", 5, Reach::Resize, kNoKey, -1, "", -1, 5, {5}},
    });
    // clang-format on
}

// ---- the menus by keys ----------------------------------------------------------------------

TEST(MenuMnemonic, MarksTheLetterInLatinCaptionsAndAddsItToOthers) {
    struct Case {
        const char* caption;
        char letter;
        const char* text;
    };
    const Case cases[] = {
        {"File", 'F', "&File"},
        {"Disconnect", 'C', "Dis&connect"}, // the first one, whatever its case
        {"Language", 'G', "Lan&guage"},
        {"文件", 'F', "文件(&F)"},       // a Chinese caption keeps its text
        {"设定 ID", 'I', "设定 ID(&I)"}, // also where it holds the letter
        {"语言", 'g', "语言(&G)"},
        {"Memo Show", 'X', "Memo Show(&X)"}, // a Latin caption without the letter
        {"R&B", 'B', "R&&&B"},               // a '&' of the caption stays one
        {"HidData", 0, "HidData"},           // no letter, no mark
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const QString caption = QString::fromUtf8(c.caption);
        const QString text = menumnemonic::WithMnemonic(caption, QLatin1Char(c.letter));
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        EXPECT_EQ(menumnemonic::WithoutMnemonic(text), caption);
        if (c.letter != 0) {
            EXPECT_EQ(QKeySequence::mnemonic(text),
                      QKeySequence(Qt::ALT | QChar(QLatin1Char(c.letter)).toUpper().unicode()));
        }
    }
}

// Every menu and item shown has a letter of its own within its menu, in English and in 中文, and
// its caption reads as before; F10 opens the first menu and Alt with a letter opens its menu. The
// keyboard starts on the button of the page shown.
TEST(DesktopKeys, MenusHaveMnemonicsInBothLanguagesAndF10OpensTheFirst) {
    DesktopEditor e;
    TfmMain& main = *e.main;
    // The keyboard starts on the button of the page shown.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("rzbMenuGain"));
    QMenuBar* bar = main.menuBar();
    const auto checkMenu = [](const QList<QAction*>& actions, const std::string& where) {
        std::set<int> letters;
        for (QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible()) {
                continue;
            }
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            EXPECT_FALSE(key.isEmpty()) << where << ": " << action->text().toStdString();
            EXPECT_TRUE(letters.insert(key[0].toCombined()).second)
                << where << ": " << action->text().toStdString() << " repeats a letter";
        }
    };
    for (const char* language : {"ChineseSimplified", "English"}) {
        SCOPED_TRACE(language);
        main.MenuItem(QLatin1StringView(language))->trigger();
        checkMenu(bar->actions(), "menu bar");
        for (QMenu* menu : bar->findChildren<QMenu*>()) {
            checkMenu(menu->actions(), menu->objectName().toStdString());
        }
        const bool chinese = std::string_view(language) == "ChineseSimplified";
        EXPECT_EQ(main.MenuItem(QStringLiteral("File"))->text(),
                  chinese ? QStringLiteral("文件(&F)") : QStringLiteral("&File"));
        EXPECT_EQ(menumnemonic::WithoutMnemonic(main.MenuItem(QStringLiteral("Save"))->text()),
                  main.GetLangText(u"SID_SAVE"));
    }

    auto* file = bar->findChild<QMenu*>(QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    QTest::keyClick(&main, Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == file; }, kWaitLimitMs));
    QTest::keyClick(file, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, kWaitLimitMs));

    auto* help = bar->findChild<QMenu*>(QStringLiteral("Help"));
    ASSERT_NE(help, nullptr);
    QTest::keyClick(&main, Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == help; }, kWaitLimitMs));
    QTest::keyClick(help, Qt::Key_Escape);
}

// F10 gives the menu bar the keyboard: the arrows step along every title shown, those without a
// menu of their own too, Enter chooses one of those, and the keyboard goes back to the control
// that had it, after Escape as after a command.
TEST(DesktopKeys, F10GivesTheBarTheKeyboardAndItComesBackAfterwards) {
    DesktopEditor e;
    TfmMain& main = *e.main;
    QMenuBar* bar = main.menuBar();
    QWidget* start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    // A key goes where the keyboard is: to the open menu, else to the focus.
    const auto press = [](Qt::Key key) {
        QWidget* target = QApplication::activePopupWidget();
        if (target == nullptr) {
            target = QApplication::focusWidget();
        }
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    };
    // The offscreen platform leaves the keyboard with the last menu closed; a desktop gives it back
    // to the main window.
    const auto f10 = [&] {
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == main.windowHandle(); },
                                    kWaitLimitMs));
        ASSERT_FALSE(bar->actions().isEmpty());
        QTest::keyClick(&main, Qt::Key_F10);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::activePopupWidget() == bar->actions().first()->menu(); },
            kWaitLimitMs));
    };
    const auto backAtStart = [&] {
        return QTest::qWaitFor(
            [&] {
                return QApplication::activePopupWidget() == nullptr && main.focusWidget() == start &&
                       bar->activeAction() == nullptr;
            },
            kWaitLimitMs);
    };
    std::vector<QAction*> titles;
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && !action->isSeparator()) {
            titles.push_back(action);
        }
    }
    ASSERT_GE(titles.size(), 3U);
    ASSERT_NE(titles[0]->menu(), nullptr);
    ASSERT_EQ(titles[1]->menu(), nullptr); // the first title without a menu of its own
    ASSERT_EQ(titles[1]->objectName(), QStringLiteral("Link"));

    f10();
    for (size_t i = 1; i < titles.size(); ++i) {
        SCOPED_TRACE(titles[i]->objectName().toStdString());
        press(Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == titles[i]; }, kWaitLimitMs));
        QWidget* menu = titles[i]->menu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }, kWaitLimitMs));
    }
    press(Qt::Key_Escape);
    EXPECT_TRUE(backAtStart()) << "Escape on the last title";

    // F10, Right to Link, Enter: Link Selection; closed, the keyboard is back where it was.
    f10();
    press(Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() == titles[1]; }, kWaitLimitMs));
    WithModal([&] { press(Qt::Key_Return); },
              [&](QWidget& modal) {
                  EXPECT_EQ(modal.objectName(), QStringLiteral("fmLinkSel"));
                  modal.close();
              });
    EXPECT_TRUE(backAtStart()) << "after Link Selection";

    // A command of a menu: File > Save, its dialog cancelled.
    f10();
    WithModal([&] { press(Qt::Key_S); }, [](QWidget& modal) { modal.close(); });
    EXPECT_TRUE(backAtStart()) << "after File > Save";
}

// While the keyboard is on the menu bar, its current title is lit also with no menu open, as it is
// with its menu open: after Alt alone (the first title), and after Escape in a menu that Alt and a
// letter opened (the keyboard stays on that title; a second Escape leaves the bar). keyboard_e2e
// does the same by keys under a window manager.
TEST(DesktopKeys, TheTitleWithTheKeyboardIsLitWithNoMenuOpen) {
    DesktopEditor e;
    TfmMain& main = *e.main;
    QMenuBar* bar = main.menuBar();
    QWidget* start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    const QImage idle = bar->grab().toImage();
    const auto title = [&](QAction* action) {
        return bar->grab().toImage().copy(bar->actionGeometry(action));
    };

    QAction* file = main.MenuItem(QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    QTest::keyPress(&main, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&main, Qt::Key_Alt);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return bar->hasFocus() && bar->activeAction() == file; }, kWaitLimitMs));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NE(title(file), idle.copy(bar->actionGeometry(file))) << "File, after Alt alone";
    QTest::keyClick(bar, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.focusWidget() == start && bar->activeAction() == nullptr; },
                                kWaitLimitMs));
    EXPECT_EQ(bar->grab().toImage(), idle) << "nothing lit once the bar let go";

    QAction* help = main.MenuItem(QStringLiteral("Help"));
    ASSERT_NE(help, nullptr);
    QTest::keyClick(&main, Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activePopupWidget() == help->menu(); }, kWaitLimitMs));
    QTest::keyClick(help->menu(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, kWaitLimitMs));
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->activeAction(), help);
    EXPECT_NE(title(help), idle.copy(bar->actionGeometry(help))) << "Help, after one Escape";
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.focusWidget() == start && bar->activeAction() == nullptr; },
                                kWaitLimitMs))
        << "a second Escape leaves the bar";
}

// Sets an environment variable for one test and puts the old value back.
struct EnvFor {
    EnvFor(const char* name, const QByteArray& value)
        : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~EnvFor() {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// Answers the file dialog that `open` shows: notes the folder it opened in, then chooses `file`.
QString ChooseInFileDialog(const std::function<void()>& open, const QString& file) {
    QString folder;
    WithModal(open, [&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
        folder = dialog->directory().absolutePath();
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, which is protected there
    });
    return folder;
}

// The file dialogs open in the user's documents folder, then where a preset file was chosen last;
// the current folder stays where it was.
TEST(DesktopFiles, PresetDialogsOpenInTheUsersFolderThenWhereTheLastPresetWas) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir root(home.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("Documents")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("shows/spring")));
    EnvFor homeVar("HOME", QFile::encodeName(home.path()));
    EnvFor config("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral(".config"))));
    const QString before = QDir::currentPath();

    DesktopEditor e;
    QAction* save = e.main->MenuItem(QStringLiteral("Save"));
    QAction* open = e.main->MenuItem(QStringLiteral("Open"));
    ASSERT_NE(save, nullptr);
    ASSERT_NE(open, nullptr);
    const QString file = root.filePath(QStringLiteral("shows/spring/stage.prs"));
    EXPECT_EQ(ChooseInFileDialog([&] { save->trigger(); }, file), root.filePath(QStringLiteral("Documents")));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(ChooseInFileDialog([&] { open->trigger(); }, file),
              root.filePath(QStringLiteral("shows/spring")));
    EXPECT_EQ(ChooseInFileDialog([&] { save->trigger(); }, root.filePath(QStringLiteral("Documents/b.prs"))),
              root.filePath(QStringLiteral("shows/spring")));
    EXPECT_EQ(ChooseInFileDialog([&] { open->trigger(); }, file), root.filePath(QStringLiteral("Documents")));
    EXPECT_EQ(QDir::currentPath(), before);
}

} // namespace
