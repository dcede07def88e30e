/*
 * Checks the main editor window from outside: its start-up values, menu visibility, language
 * switching, the exit question and layout, then the road from a control edit to the model, to the
 * other controls showing the same value and to a simulated processor reached over a
 * pseudo-terminal. Editor builds the window on the four-control form from InstallSmallForm, while
 * the later tests build it on the whole form through OfflineWindowOptions. LinkedEditor and
 * FormLinkedEditor add a SimProcessor whose received frames the tests read back, and FramesSince
 * drops the meter polls and keep-alives from them. Modal dialogs are answered from timers, either
 * zero-delay or ClickWhenShown's poll, because the call that opens one only returns once the
 * dialog's own loop ends.
 */
#include "OfflineWindow.h"
#include "connection/Conversation.h"
#include "controls/Controls.h"
#include "dialogs/TfmExit.h"
#include "dialogs/TfmInformation.h"
#include "dialogs/TfmPeqRst.h"
#include "dialogs/channels/TfmChNameList.h"
#include "dialogs/channels/TfmCopy.h"
#include "dialogs/channels/TfmLinkSel.h"
#include "editors/channel/LinkGroupEditor.h"
#include "editors/set/EditorSet.h"
#include "form/FormNames.h"
#include "form/LanguageBindings.h"
#include "form/MainForm.h"
#include "model/Channels.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"
#include "platform/CodePage.h"
#include "platform/HidBackend.h"
#include "plot/widgets/BandBypassButton.h"
#include "plot/widgets/TMyPEQType8.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"
#include "window/AppWindows.h"
#include "window/MenuMnemonic.h"
#include "window/TfmMain.h"

#include <memory>
#include <vector>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUuid>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A frame with the controls the window itself touches at start-up and on a language change.
QWidget* InstallSmallForm(QScrollArea& scroller) {
    // setWidget makes the scroll area own root and every control created on it;
    // StartsWithItsDefaults then finds them through findChild on the main window.
    auto* root = new QWidget;
    scroller.setWidget(root);
    auto* link = new BitmapButton(root);
    link->setObjectName(QStringLiteral("rzbMenuLink"));
    auto* param = new GroupBox(root);
    param->setObjectName(QStringLiteral("rzgParamGain"));
    // Starts hidden; StartsWithItsDefaults expects it visible to the window afterwards, so it is
    // the window's start-up that shows it.
    param->setVisible(false);
    auto* number = new Label(root);
    number->setObjectName(QStringLiteral("lbPstNum"));
    auto* name = new Label(root);
    name->setObjectName(QStringLiteral("lbPstName"));
    return root;
}

// No HID devices at all.
// The start-up timer opens the connect window after 300 ms; tests that run the event loop longer
// (slow sanitizer builds) would otherwise meet a modal scan window.
MainWindowOptions TestOptions() {
    MainWindowOptions options = OfflineWindowOptions();
    // Only the form is replaced by the four controls above; everything else in
    // OfflineWindowOptions stays as it is.
    options.installForm = InstallSmallForm;
    return options;
}

// The main window on the small form with its dialogs made; LinkedEditor derives from it to add a
// processor.
struct Editor {
    std::unique_ptr<TfmMain> main = std::make_unique<TfmMain>(TestOptions());
    Editor() {
        // Stopped before the dialogs exist, so the connect window cannot come up while a test runs
        // the event loop.
        StopStartTimer(*main);
        CreateAppWindows(*main);
    }
    // Sets the same quit flag that an accepted exit leaves at 1 (see
    // OkClosesEveryLinkAndTheWindow) before the window is destroyed.
    ~Editor() { main->SetQuitFlag(1); }
    // Menu text with the mnemonic marker removed, so comparisons do not depend on where that
    // marker sits.
    QString MenuText(const char* name) const {
        return menumnemonic::WithoutMnemonic(main->MenuItem(QLatin1StringView(name))->text());
    }
};

// Clicks a button of the dialog that is shown modally next, once it is on screen (events may run
// before the dialog's own loop starts, on a busy machine more of them).
void ClickWhenShown(QWidget* dialog, const char* button) {
    // Parented to the dialog, so the poll goes with it; the 1 ms interval lets it fire inside the
    // dialog's modal loop as soon as the dialog is visible.
    auto* poll = new QTimer(dialog);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, button, poll] {
        if (!dialog->isVisible()) {
            return;
        }
        // deleteLater and stop together keep the poll single-use: ticks already queued find it
        // stopped, and it is freed back in the event loop instead of while its own slot runs.
        poll->deleteLater();
        poll->stop();
        // Looked up by object name; if the dialog has no button of that name, nothing is clicked
        // and the dialog stays open.
        if (auto* b = dialog->findChild<QPushButton*>(QLatin1StringView(button))) {
            b->click();
        }
    });
    poll->start();
}

// The values a fresh window holds before any link or user action.
TEST(MainWindow, StartsWithItsDefaults) {
    Editor e;
    EXPECT_EQ(e.main->windowTitle(), QStringLiteral("Narvo DSP Processor Editor V2.0"));
    EXPECT_EQ(e.main->GetDeviceId(), 1);
    // Page 10 is the gain page, the same page LinkMenuToSetSendsTheNewGroupToTheProcessor expects
    // to stay on.
    EXPECT_EQ(e.main->GetCurrentPage(), 10);
    EXPECT_EQ(e.main->GetLanguage(), QStringLiteral("English"));
    EXPECT_TRUE(e.main->MenuItem(QStringLiteral("English"))->isChecked());
    EXPECT_FALSE(e.main->MenuItem(QStringLiteral("ChineseSimplified"))->isChecked());
    const EditorContext& editing = e.main->Editors().Context();
    EXPECT_EQ(editing.dragHandle, -1);
    EXPECT_EQ(editing.gateChannel, 0);
    EXPECT_EQ(editing.compChannel, 2);
    EXPECT_EQ(editing.limitChannel, 2);
    EXPECT_EQ(e.main->GetAckState(), 0);
    EXPECT_FALSE(e.main->IsLinkUp());
    EXPECT_FALSE(editing.IsStarting());
    EXPECT_FALSE(editing.IsUiUpdating());
    EXPECT_EQ(e.main->GetDeviceIp(), (127u << 24) | 1u); // as injected
    EXPECT_EQ(e.main->findChild<QWidget*>(QStringLiteral("lbPstNum"))->property("text").toString(),
              QStringLiteral("F00"));
    EXPECT_EQ(e.main->findChild<QWidget*>(QStringLiteral("lbPstName"))->property("text").toString(),
              QStringLiteral("Default Preset"));
    // InstallSmallForm hid this group, so seeing it here shows that start-up makes it visible.
    EXPECT_TRUE(e.main->findChild<QWidget*>(QStringLiteral("rzgParamGain"))->isVisibleTo(e.main.get()));
    // 720 is the base height that PagesLanguageAndLayout measures the extra height against.
    EXPECT_EQ(e.main->size(), QSize(1118, 720));
}

TEST(MainWindow, DefaultNetworkCandidate) {
    // Made and dropped without running the event loop, so the start timer never dials it.
    MainWindowOptions options = TestOptions();
    // An empty address makes the window fall back to its default network candidate.
    options.connection.netAddress.clear();
    options.connection.netPort = 9761;
    TfmMain main(options);
    EXPECT_EQ(main.GetDeviceIp(), (192u << 24) | (168u << 16) | (1u << 8) | 100u);
    EXPECT_EQ(main.GetConversation().GetNetworkAddress(), "192.168.1.100");
    main.SetQuitFlag(1);
}

// One row per menu item; every name must exist as an item, even where the item is hidden.
TEST(MainWindow, MenuItemsAreShownAsTheTableSays) {
    Editor e;
    const struct {
        const char* name;
        bool shown;
    } rows[] = {
        {"File", true},
        {"Open", true},
        {"Save", true},
        {"Upload", true},
        {"Download", true},
        {"FactoryDefault", false},
        {"Exit", true},
        {"Link", true},
        {"Copy", true},
        {"Lock", true},
        {"SettingID", false},
        {"NetworkSetup", true},
        {"TestTone", true},
        {"ChNameList", true},
        {"LanguageSel", true},
        {"ChineseSimplified", true},
        {"ChineseTraditional", false},
        {"English", true},
        {"Help", true},
        {"Rs232Code", true},
        {"MemoShow", false},
        {"HidData", false},
        {"LockSetup", false},
        {"BlockDiagram", false},
        {"Connect", false},
        {"Connected", true},
        {"ConnectHelp", false},
        {"About", true},
    };
    for (const auto& row : rows) {
        QAction* item = e.main->MenuItem(QLatin1StringView(row.name));
        ASSERT_NE(item, nullptr) << row.name;
        EXPECT_EQ(item->isVisible(), row.shown) << row.name;
    }
    // Hidden items still carry their captions.
    EXPECT_EQ(e.MenuText("MemoShow"), QStringLiteral("Memo Show"));
    EXPECT_EQ(e.MenuText("HidData"), QStringLiteral("HidData"));
}

TEST(MainWindow, LanguageSwitchChangesTheCaptionsAndBack) {
    Editor e;
    const auto linkCaption = [&] {
        return e.main->findChild<BitmapButton*>(QStringLiteral("rzbMenuLink"))->GetCaption();
    };
    EXPECT_EQ(e.MenuText("File"), QStringLiteral("File"));
    EXPECT_EQ(e.MenuText("Connected"), QStringLiteral("Connect"));
    // The language menu is labelled in the other language: Chinese while English is on, and
    // English once Chinese is on.
    EXPECT_EQ(e.MenuText("LanguageSel"), QStringLiteral("语言"));

    // The code page follows the language: WINDOWS-1252 for English, GBK for ChineseGB, and back
    // again.
    EXPECT_EQ(AnsiCodePage(), "WINDOWS-1252");
    e.main->MenuItem(QStringLiteral("ChineseSimplified"))->trigger();
    EXPECT_EQ(e.main->GetLanguage(), QStringLiteral("ChineseGB"));
    EXPECT_EQ(AnsiCodePage(), "GBK");
    EXPECT_TRUE(e.main->MenuItem(QStringLiteral("ChineseSimplified"))->isChecked());
    EXPECT_FALSE(e.main->MenuItem(QStringLiteral("English"))->isChecked());
    EXPECT_EQ(e.MenuText("File"), QStringLiteral("文件"));
    EXPECT_EQ(e.MenuText("Connected"), QStringLiteral("连接机器"));
    EXPECT_EQ(e.MenuText("LanguageSel"), QStringLiteral("Language"));
    EXPECT_EQ(linkCaption(), QStringLiteral("未连机"));

    // The marked language again changes nothing.
    e.main->MenuItem(QStringLiteral("File"))->setText(QStringLiteral("sentinel"));
    // Triggering the language that is already checked must not rebuild the captions: a rebuild
    // would overwrite the sentinel on File, and the item must stay checked.
    e.main->MenuItem(QStringLiteral("ChineseSimplified"))->trigger();
    EXPECT_EQ(e.MenuText("File"), QStringLiteral("sentinel"));
    EXPECT_TRUE(e.main->MenuItem(QStringLiteral("ChineseSimplified"))->isChecked());

    e.main->MenuItem(QStringLiteral("English"))->trigger();
    EXPECT_EQ(e.main->GetLanguage(), QStringLiteral("English"));
    EXPECT_EQ(AnsiCodePage(), "WINDOWS-1252");
    EXPECT_EQ(e.MenuText("File"), QStringLiteral("File"));
    EXPECT_EQ(e.MenuText("Exit"), QStringLiteral("Exit"));
    // Compared with the table's own text rather than a literal, so the English table decides the
    // offline caption.
    EXPECT_EQ(linkCaption(), e.main->GetLangText(u"SID_OFFLINE"));
}

// An editor linked to a simulated processor over a pseudo-terminal; a test starts with
// ASSERT_TRUE(e.Connect()), so that it stops when the link never comes up.
struct LinkedEditor : Editor {
    SimProcessor sim;
    SimPtyRunner pty{sim};
    // Returns false at once when the pseudo-terminal cannot be opened, so ASSERT_TRUE stops the
    // test instead of waiting for a link that cannot come.
    bool Connect() {
        if (!pty.Start()) {
            return false;
        }
        ConnectToSimulatedProcessor(*main, pty.SlavePath());
        // Waits only for the link, not the image read; tests that send user commands go on to
        // WaitImageRead.
        return WaitUntil([&] { return main->IsLinkUp(); });
    }
    // The user's commands reach the processor once its image is read.
    bool WaitImageRead() {
        return WaitUntil([&] { return main->GetConversation().IsImageRead(); });
    }
};

// Cancel on the exit question: the window, its link and the quit flag all stay as they were.
TEST(MainWindow, CancelKeepsTheEditorRunning) {
    LinkedEditor e;
    ASSERT_TRUE(e.Connect());
    e.main->show();
    // Armed before ExitClick, whose modal loop is where the poll fires; btnExit is the button that
    // answers no.
    ClickWhenShown(e.main->Windows().fmExit, "btnExit");
    e.main->ExitClick();
    EXPECT_EQ(e.main->GetQuitFlag(), 0);
    EXPECT_TRUE(e.main->isVisible());
    EXPECT_FALSE(e.main->close()); // the close box asks again and is refused while unanswered
    EXPECT_TRUE(e.main->isVisible());
    EXPECT_TRUE(e.main->Windows().fmExit->isVisible());
    EXPECT_TRUE(e.main->GetConversation().HasLink());
    // The refused close left the question up, so it is hidden here.
    e.main->Windows().fmExit->hide();
}

// OK on the exit question sets the quit flag to 1, hides the window and closes the link.
TEST(MainWindow, OkClosesEveryLinkAndTheWindow) {
    LinkedEditor e;
    ASSERT_TRUE(e.Connect());
    e.main->show();
    // Counted before the exit, so only frames sent from the click on are checked below.
    const size_t framesBefore = e.sim.ReceivedFrames().size();
    ClickWhenShown(e.main->Windows().fmExit, "btnOK");
    e.main->ExitClick();
    EXPECT_EQ(e.main->GetQuitFlag(), 1);
    EXPECT_FALSE(e.main->isVisible());
    EXPECT_FALSE(e.main->GetConversation().HasLink());
    // No farewell or anything else goes out at exit. With the link closed nothing can be sent;
    // the pause lets a frame written at the close reach the processor.
    QTest::qWait(50);
    for (size_t i = framesBefore; i < e.sim.ReceivedFrames().size(); ++i) {
        EXPECT_NE(LCmd(e.sim.ReceivedFrames()[i]).GetCommand(), cmd::kFarewell);
    }
}

TEST(MainWindow, FactoryDefaultWithoutALinkOnlyInforms) {
    Editor e;
    QString shown;
    auto* info = e.main->Windows().fmInformation;
    // A zero timer fires only from an event loop; FactoryDefaultClick runs the information
    // window's loop before it returns, so the text is read and OK clicked from inside that loop.
    QTimer::singleShot(0, info, [&] {
        shown = info->findChild<QLabel*>(QStringLiteral("lbMessage"))->text();
        info->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    e.main->FactoryDefaultClick();
    EXPECT_EQ(shown, QStringLiteral("You Must Connect First !!"));
    // Ack state stays 0: without a link nothing is asked of the processor.
    EXPECT_EQ(e.main->GetAckState(), 0);
}

TEST(MainWindow, MarkCurveChangedMarksThePanelsOfTheSide) {
    Editor e;
    // The first image leaves every channel panel's marks set; the overviews were refreshed.
    e.main->MarkCurveChanged(1);
    e.main->MarkCurveChanged(4);
    // One mask per panel; bit k marks channel k's curve.
    const auto& masks = e.main->GetOverlayDirtyMask();
    // Panels 0 and 1 hold bits 0–1, and panels 2 to 7 hold bits 2–7 (0b11111100 = 252). All were
    // set by the first image, so the two marks change nothing there.
    EXPECT_EQ(masks[0], 0b11);
    EXPECT_EQ(masks[1], 0b11);
    for (int panel = 2; panel < 8; ++panel) {
        EXPECT_EQ(masks[static_cast<size_t>(panel)], 0b11111100) << panel;
    }
    // Panel 8 takes only the bits of inputs 0 and 1 and got channel 1's mark; panel 9 takes no
    // input bits and got channel 4's mark, 1<<4 = 16.
    EXPECT_EQ(masks[8] & ~0b11, 0);
    EXPECT_NE(masks[8] & 0b10, 0);
    EXPECT_EQ(masks[9] & 0b11, 0);
    EXPECT_NE(masks[9] & (1 << 4), 0);
}

// The start timer is left running; WaitUntil runs the event loop until it fires and presses the
// link button, which turns the Connected item into Disconnect.
TEST(MainWindow, StartTimerPressesTheLinkButton) {
    TfmMain main(TestOptions()); // no dialogs yet: the connect window is not shown
    EXPECT_EQ(menumnemonic::WithoutMnemonic(main.MenuItem(QStringLiteral("Connected"))->text()),
              QStringLiteral("Connect"));
    EXPECT_TRUE(WaitUntil([&] {
        return menumnemonic::WithoutMnemonic(main.MenuItem(QStringLiteral("Connected"))->text()) ==
               QStringLiteral("Disconnect");
    }));
    main.SetQuitFlag(1);
}

} // namespace

namespace {

// The whole form instead of the small one, shown so that visibility checks mean what the user
// sees.
TEST(MainWindowWithForm, PagesLanguageAndLayout) {
    MainWindowOptions options = OfflineWindowOptions();
    TfmMain main(options);
    StopStartTimer(main);
    CreateAppWindows(main);
    main.show();
    auto* link = main.findChild<BitmapButton*>(QStringLiteral("rzbMenuLink"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetCaption(), main.GetLangText(u"SID_OFFLINE"));

    // The page buttons switch pages through the window's state.
    auto* inB = main.findChild<BitmapButton*>(QStringLiteral("rzbMenuInB"));
    ASSERT_NE(inB, nullptr);
    // Page 1 is InB's page, and its parameter group becomes visible with it.
    QTest::mouseClick(inB, Qt::LeftButton);
    EXPECT_EQ(main.GetCurrentPage(), 1);
    EXPECT_TRUE(main.findChild<QWidget*>(QStringLiteral("rzgParamInB"))->isVisible());

    main.MenuItem(QStringLiteral("ChineseSimplified"))->trigger();
    EXPECT_EQ(link->GetCaption(), QStringLiteral("未连机"));
    auto* store = main.findChild<ButtonBase*>(QStringLiteral("bStore"));
    ASSERT_NE(store, nullptr);
    // Taken from the Chinese table and checked to differ from the English literal, so the button
    // really took the new language.
    EXPECT_EQ(store->GetCaption(), main.GetLangText(u"SID_BT_STORE"));
    EXPECT_NE(store->GetCaption(), QStringLiteral("Store"));

    main.resize(1300, 900);
    // The base height is 720 (StartsWithItsDefaults); resized to 900, the window reports the 180
    // beyond it.
    EXPECT_EQ(main.GetExtraHeight(), 180);
    main.SetQuitFlag(1);
}

// The connection's interface, address, USB state and ID have their place in the preset bar, apart
// from its other controls, in both languages; a long port path is cut inside its place.
TEST(MainWindowWithForm, TheConnectionStatusShowsInThePresetBar) {
    MainWindowOptions options = OfflineWindowOptions();
    TfmMain main(options);
    StopStartTimer(main);
    CreateAppWindows(main);
    main.show();
    auto* bar = main.findChild<QWidget*>(QStringLiteral("rzgPreset"));
    ASSERT_NE(bar, nullptr);
    const auto label = [&main](const char* name) { return main.findChild<Label*>(QLatin1StringView(name)); };
    // The four status labels, checked in this order; each is compared with the ones before it for
    // overlap.
    const char* names[] = {"lbConInterface", "lbShowIp", "lbStatus", "lbShowIdNumber"};
    main.SetDeviceId(7);
    // A long device path, to show that it is cut to fit its place instead of spilling over.
    label("lbConInterface")
        ->SetCaption(QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00"));
    label("lbStatus")->SetCaption(QStringLiteral("Detect HID"));
    // The same checks in English, then after the switch to Chinese, so every placement holds for
    // both languages' captions.
    for (const bool chinese : {false, true}) {
        if (chinese) {
            main.MenuItem(QStringLiteral("ChineseSimplified"))->trigger();
        }
        EXPECT_EQ(label("lbShowIdNumber")->GetCaption(), QStringLiteral("ID : 7"));
        EXPECT_EQ(label("lbShowIp")->GetCaption(), QStringLiteral("IP : 127.0.0.1"));
        // Places of the labels already checked in this pass, empty again for each language.
        std::vector<QRect> places;
        for (const char* name : names) {
            Label* l = label(name);
            ASSERT_NE(l, nullptr) << name;
            EXPECT_EQ(l->parentWidget(), bar) << name;
            EXPECT_TRUE(l->isVisibleTo(&main)) << name;
            EXPECT_TRUE(bar->rect().contains(l->geometry())) << name;
            // Its text is drawn whole or cut inside its place.
            EXPECT_LE(QFontMetrics(l->DrawnFont()).horizontalAdvance(l->DrawnText()), l->width()) << name;
            for (const QRect& other : places) {
                EXPECT_FALSE(other.intersects(l->geometry())) << name;
            }
            places.push_back(l->geometry());
            // Neighbouring preset-bar controls that no status label may cover.
            for (const char* neighbour : {"lbAddressId", "bStore", "lAddress"}) {
                auto* n = main.findChild<QWidget*>(QLatin1StringView(neighbour));
                ASSERT_NE(n, nullptr) << neighbour;
                EXPECT_FALSE(n->geometry().intersects(l->geometry())) << name << " " << neighbour;
            }
        }
        // Short enough to be drawn whole, unlike the port path.
        EXPECT_EQ(label("lbStatus")->DrawnText(), QStringLiteral("Detect HID"));
    }
    main.SetQuitFlag(1);
}

// The routing page's mix-level captions have no key in the language tables: our own table gives
// them in both languages, and they follow every switch.
TEST(MainWindowWithForm, OwnCaptionsFollowTheLanguage) {
    MainWindowOptions options = OfflineWindowOptions();
    TfmMain main(options);
    StopStartTimer(main);
    // An empty table would leave the caption loops below with nothing to check.
    ASSERT_FALSE(OwnTextList().empty());
    const auto captions = [&] {
        QStringList texts;
        for (const OwnText& own : OwnTextList()) {
            auto* label = main.findChild<Label*>(own.name);
            // A label missing from the form reads as <missing>, so the comparison fails with a
            // readable value.
            texts << (label != nullptr ? label->GetCaption() : QStringLiteral("<missing>"));
        }
        return texts;
    };
    // Each step triggers a language and gives the caption that every own label must then show.
    const struct {
        const char* item;
        const char16_t* mixLevel;
    } steps[] = {{"ChineseSimplified", u"混音电平"}, {"English", u"Mix level"}};
    const QStringList atStart = captions();
    ASSERT_FALSE(atStart.isEmpty());
    // At start the window is in English.
    EXPECT_EQ(atStart.first(), QStringLiteral("Mix level"));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.item);
        main.MenuItem(QLatin1StringView(step.item))->trigger();
        for (const QString& caption : captions()) {
            EXPECT_EQ(caption, QString::fromUtf16(step.mixLevel));
        }
    }
    main.SetQuitFlag(1);
}

} // namespace

namespace {

TEST(MainWindowWithForm, BandTablesTakeTheLanguageAndKeepTheirSelections) {
    MainWindowOptions options = OfflineWindowOptions();
    TfmMain main(options);
    StopStartTimer(main);
    CreateAppWindows(main);
    // The nine type names SID_EQ_TYPE0 to SID_EQ_TYPE8 from the current language table, in list
    // order.
    const auto typeTexts = [&main] {
        QStringList texts;
        for (int i = 0; i < 9; ++i) {
            texts << main.GetLangText(QStringLiteral("SID_EQ_TYPE%1").arg(i));
        }
        return texts;
    };
    const auto items = [](Selector& list) {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i) {
            texts << list.itemText(i);
        }
        return texts;
    };
    // After start-up every table shows the language's texts, never the built-in ones.
    const QStringList english = typeTexts();
    EXPECT_EQ(english.front(), QStringLiteral("Peak"));
    std::vector<TMyPEQType8*> tables;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        auto* table = main.findChild<TMyPEQType8*>(ChannelName(u"peqPeq", ch));
        ASSERT_NE(table, nullptr);
        // Each table's tag is its channel index.
        EXPECT_EQ(table->GetTag(), ch);
        for (int band = 0; band < PeqBandCount(ch); ++band) {
            EXPECT_EQ(items(*table->TypeList(band)), english);
            EXPECT_EQ(table->BypassButton(band)->GetCaption(), QStringLiteral("Bypass"));
            // A selection that differs by band and channel, e.g. channel 3 band 7 gets (7+3)%9 =
            // 1, so a rebuild that resets or shifts the selections shows up.
            table->SetTypeValue(band, (band + ch) % 9);
        }
        tables.push_back(table);
    }
    main.MenuItem(QStringLiteral("ChineseSimplified"))->trigger();
    const QStringList chinese = typeTexts();
    EXPECT_NE(chinese, english);
    // English and then Chinese again: the selections must outlast more than one rebuild of the
    // lists.
    main.MenuItem(QStringLiteral("English"))->trigger();
    main.MenuItem(QStringLiteral("ChineseSimplified"))->trigger();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        for (int band = 0; band < PeqBandCount(ch); ++band) {
            EXPECT_EQ(items(*tables[ch]->TypeList(band)), chinese);
            EXPECT_EQ(tables[ch]->GetTypeValue(band), (band + ch) % 9) << ch << ' ' << band;
            EXPECT_EQ(tables[ch]->BypassButton(band)->GetCaption(), main.GetLangText(u"SID_EQ_BYPASS"));
        }
    }
    main.SetQuitFlag(1);
}

TEST(EditorServices, LinkedCopyAsksTheProcessorAndRereads) {
    LinkedEditor e;
    ASSERT_TRUE(e.Connect());
    ASSERT_TRUE(e.WaitImageRead());
    // Channel 0 onto channel 1 with the third argument true; the ack state reads 6 as soon as the
    // call returns, before any frame has arrived.
    e.main->Editors().LinkGroups().CopyChannelSettings(0, 1, true);
    EXPECT_EQ(e.main->GetAckState(), 6);
    ASSERT_TRUE(WaitUntil([&] {
        for (const BSTM& f : e.sim.ReceivedFrames()) {
            LCmd c(f);
            // Matched by command and data: a copy from 0 to 1.
            if (c.GetCommand() == cmd::kCopyChannel && c.GetData() == std::vector<uint8_t>{0, 1}) {
                return true;
            }
        }
        return false;
    }));
}

} // namespace

namespace {

// The frames the simulated processor received from `from` on, as command and data.
std::vector<std::pair<uint8_t, std::vector<uint8_t>>> FramesSince(const SimProcessor& sim, size_t from) {
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> frames;
    // auto deduces a value type, so the loop reads a copy that does not grow while more frames
    // arrive.
    const auto received = sim.ReceivedFrames();
    // A from at or past the end gives an empty list.
    for (size_t i = from; i < received.size(); ++i) {
        LCmd c(received[i]);
        // The meter poll and the idle link's keep-alive run alongside; they are not part of what
        // the dialogs send.
        if (c.GetCommand() != cmd::kLevels && c.GetCommand() != cmd::kKeepAlive) {
            frames.emplace_back(c.GetCommand(), c.GetData());
        }
    }
    return frames;
}

// The whole editor, its pages included, linked to a simulated processor whose image it has read;
// a test starts with ASSERT_TRUE(e.Connect()) (or is a ChannelDialogs test, whose SetUp does).
struct FormLinkedEditor {
    std::unique_ptr<TfmMain> main;
    SimProcessor sim;
    SimPtyRunner pty{sim};
    // The whole form, with its dialogs made and the start timer stopped; nothing is linked until
    // Connect.
    FormLinkedEditor() {
        MainWindowOptions options = OfflineWindowOptions();
        main = std::make_unique<TfmMain>(options);
        StopStartTimer(*main);
        CreateAppWindows(*main);
    }
    ~FormLinkedEditor() { main->SetQuitFlag(1); }
    bool Connect() {
        if (!pty.Start()) {
            return false;
        }
        ConnectToSimulatedProcessor(*main, pty.SlavePath());
        // The meter poll starts once the whole image has been read.
        return WaitUntil([&] { return main->GetConversation().IsLevelPollRunning(); });
    }
};

// Links in SetUp, so every test body starts with the image read and the meter poll running; a
// failed ASSERT in SetUp skips the body.
class ChannelDialogs : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(e.Connect()); }
    FormLinkedEditor e;
};

TEST_F(ChannelDialogs, LinkMenuToSetSendsTheNewGroupToTheProcessor) {
    // Only frames from here on belong to the dialog.
    const size_t from = e.sim.ReceivedFrames().size();
    auto* dialog = e.main->Windows().fmLinkSel;
    // Runs inside the link dialog's modal loop, which the trigger below enters: Out2 joins Out1,
    // then Set.
    QTimer::singleShot(0, dialog, [dialog] {
        auto* out2 = dialog->findChild<BitmapButton*>(QStringLiteral("rzb2LinkOut1"));
        QTest::mouseClick(out2, Qt::LeftButton);
        dialog->findChild<QPushButton*>(QStringLiteral("bnSet"))->click();
    });
    e.main->MenuItem(QStringLiteral("Link"))->trigger();
    // Set has closed the dialog by the time the trigger returns.
    EXPECT_FALSE(dialog->isVisible());
    using F = std::pair<uint8_t, std::vector<uint8_t>>;
    // The copy and the masks in the grid's order; then the keep-alive's acknowledge starts the
    // read-back, which opens with the preset flags.
    const std::vector<F> expected = {
        {cmd::kCopyChannel, {2, 3}}, {cmd::kLink, {2, 3}}, {cmd::kLink, {3, 0}}, {cmd::kPresetFlags, {}}};
    // Waits for at least the four expected frames; later frames from the read-back are not
    // compared.
    ASSERT_TRUE(WaitUntil([&] { return FramesSince(e.sim, from).size() >= expected.size(); }));
    const auto frames = FramesSince(e.sim, from);
    EXPECT_EQ(std::vector<F>(frames.begin(), frames.begin() + 4), expected);
    ASSERT_TRUE(WaitUntil([&] { return e.main->GetConversation().IsLevelPollRunning(); }));
    // Channel 2 (Out1) leads with bits 0 and 1, itself and channel 3 (Out2): 0b11 = 3.
    EXPECT_EQ(e.main->UnitControl().GetLinkMask(2), 0b11);
    auto* page = e.main->findChild<BitmapButton*>(QStringLiteral("rzbMenuOut2"));
    // Out2's page button names the channel it follows.
    EXPECT_EQ(page->GetCaption(), QStringLiteral("2=1"));
    EXPECT_EQ(e.main->GetCurrentPage(), 10); // the gain page
}

TEST_F(ChannelDialogs, NameListSendsTheChangedNameAndTheModelKeepsIt) {
    const size_t from = e.sim.ReceivedFrames().size();
    auto* dialog = e.main->Windows().fmChNameList;
    QTimer::singleShot(0, dialog, [dialog] {
        // Out3's name edit; Out3 is channel 4 in the model.
        dialog->findChild<QLineEdit*>(QStringLiteral("edMatrixChNameOut3"))->setText(QStringLiteral("Horn"));
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    e.main->MenuItem(QStringLiteral("ChNameList"))->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !FramesSince(e.sim, from).empty(); }));
    const auto frames = FramesSince(e.sim, from);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].first, cmd::kChannelName);
    // Channel 4, then the name in eight bytes padded with zeros.
    EXPECT_EQ(frames[0].second, (std::vector<uint8_t>{4, 'H', 'o', 'r', 'n', 0, 0, 0, 0}));
    const auto stored = e.main->UnitControl().GetChannelName(4);
    // The model keeps all eight bytes, padding included; the explicit length keeps the zeros in
    // the std::string.
    EXPECT_EQ(std::string(stored.begin(), stored.end()), std::string("Horn\0\0\0\0", 8));
    EXPECT_EQ(e.main->findChild<Label*>(QStringLiteral("lbMatrixChNameOut3"))->GetCaption(),
              QStringLiteral("Horn"));
}

// Gain of channel ch in the simulator's image, two bytes with the low byte first: 274 is stored as
// 18 then 1, since 18 + 1*256 = 274.
uint16_t SimGain(const SimProcessor& sim, int ch) {
    const UnitImage image = sim.Image();
    const size_t at = layout::GainOffset(ch);
    return static_cast<uint16_t>(image[at] | (image[at + 1] << 8));
}

TEST(EditingRoad, WithoutAProcessorTheModelStillChanges) {
    MainWindowOptions options = OfflineWindowOptions();
    TfmMain main(options);
    StopStartTimer(main);
    ASSERT_FALSE(main.IsLinkUp());
    auto* mute = main.findChild<BitmapButton*>(QStringLiteral("rzbMuteOut4"));
    auto* delay = main.findChild<Slider*>(QStringLiteral("isDelayOut4"));
    ASSERT_NE(mute, nullptr);
    ASSERT_NE(delay, nullptr);
    QTest::mouseClick(mute, Qt::LeftButton);
    delay->SetPosition(960);
    // Out4 is channel 5 in the model: the outputs follow the two inputs, so Out1 is channel 2.
    EXPECT_TRUE(main.UnitControl().IsMuted(5));
    // Position 960 is stored as 960 and shown as 10.000 ms in the delay box.
    EXPECT_EQ(main.UnitControl().GetDelay(5), 960);
    // The gain page's twin mute button follows the channel page's button.
    EXPECT_TRUE(main.findChild<BitmapButton*>(QStringLiteral("rzbMuteBackupOut4"))->IsDown());
    EXPECT_EQ(main.findChild<ValueBox*>(QStringLiteral("cvdDelayOut4"))->GetText(),
              QStringLiteral("10.000 ms"));
    main.SetQuitFlag(1);
}

// The user mutes Out2 on its own page: the gain page, once opened, shows its twin button down (and
// drawn so); unmuted there, the channel page shows the button up again.
TEST(EditingRoad, AMuteOnTheChannelPageShowsOnTheGainPageAndBack) {
    MainWindowOptions options = OfflineWindowOptions();
    TfmMain main(options);
    StopStartTimer(main);
    main.show();
    auto* channelPage = main.findChild<BitmapButton*>(QStringLiteral("rzbMenuOut2"));
    auto* gainPage = main.findChild<BitmapButton*>(QStringLiteral("rzbMenuGain"));
    auto* mute = main.findChild<BitmapButton*>(QStringLiteral("rzbMuteOut2"));
    auto* twin = main.findChild<BitmapButton*>(QStringLiteral("rzbMuteBackupOut2"));
    ASSERT_TRUE(channelPage && gainPage && mute && twin);
    // Colour of one pixel inside the button's face, compared with its down and up colours, so the
    // drawing is checked and not only the state.
    const auto face = [](BitmapButton* button) { return button->grab().toImage().pixelColor(6, 8); };

    QTest::mouseClick(channelPage, Qt::LeftButton);
    ASSERT_TRUE(mute->isVisible());
    QTest::mouseClick(mute, Qt::LeftButton);
    // Out2 is channel 3.
    EXPECT_TRUE(main.UnitControl().IsMuted(3));
    QTest::mouseClick(gainPage, Qt::LeftButton);
    ASSERT_TRUE(twin->isVisible());
    EXPECT_FALSE(mute->isVisible());
    EXPECT_TRUE(twin->IsDown());
    EXPECT_EQ(face(twin), twin->GetDownColor());
    // Out1's twin stays up: only the muted channel's button follows.
    EXPECT_FALSE(main.findChild<BitmapButton*>(QStringLiteral("rzbMuteBackupOut1"))->IsDown());

    QTest::mouseClick(twin, Qt::LeftButton);
    EXPECT_FALSE(main.UnitControl().IsMuted(3));
    QTest::mouseClick(channelPage, Qt::LeftButton);
    ASSERT_TRUE(mute->isVisible());
    EXPECT_FALSE(mute->IsDown());
    EXPECT_EQ(face(mute), mute->GetUpColor());
    main.SetQuitFlag(1);
}

TEST(EditingRoad, WithoutAProcessorLinkAndCopyChangeTheModelAndTheControlsFollow) {
    MainWindowOptions options = OfflineWindowOptions();
    TfmMain main(options);
    StopStartTimer(main);
    CreateAppWindows(main);
    ASSERT_FALSE(main.IsLinkUp());
    // Out2 muted and quieter: what the copy carries.
    QTest::mouseClick(main.findChild<BitmapButton*>(QStringLiteral("rzbMuteOut2")), Qt::LeftButton);
    // -100 slider steps, shown as -10.0dB; from the 280 that the processor test finds untouched on
    // channel 2, the model stores 180.
    main.findChild<Slider*>(QStringLiteral("isGainOut2"))->SetPosition(-100);

    // Out3 follows Out1.
    auto* link = main.Windows().fmLinkSel;
    QTimer::singleShot(0, link, [link] {
        // Out3's button in Out1's link row: Out3 joins Out1.
        QTest::mouseClick(link->findChild<BitmapButton*>(QStringLiteral("rzb3LinkOut1")), Qt::LeftButton);
        link->findChild<QPushButton*>(QStringLiteral("bnSet"))->click();
    });
    main.MenuItem(QStringLiteral("Link"))->trigger();
    // Leader channel 2 with bits 0 and 2, itself and channel 4: 0b101 = 5.
    EXPECT_EQ(main.UnitControl().GetLinkMask(2), 0b101);
    EXPECT_EQ(main.findChild<BitmapButton*>(QStringLiteral("rzbMenuOut3"))->GetCaption(),
              QStringLiteral("3=1"));
    // Out3's curve is no longer offered as an overlay: it is Out1's.
    EXPECT_TRUE(main.findChild<QWidget*>(QStringLiteral("vrbShow3Gain"))->isHidden());
    EXPECT_TRUE(main.findChild<QWidget*>(QStringLiteral("vrbShow3Out2"))->isHidden());
    EXPECT_FALSE(main.findChild<QWidget*>(QStringLiteral("vrbShow2Gain"))->isHidden());

    // Out2 copied onto Out3 lands on its whole group: Out1 and Out3.
    auto* copy = main.Windows().fmCopy;
    QTimer::singleShot(0, copy, [copy] {
        // Source index 1 is Out2 and destination index 2 is Out3, since the output lists start at
        // Out1.
        copy->findChild<Selector*>(QStringLiteral("cbOutSource"))->SetItemIndex(1);
        copy->findChild<Selector*>(QStringLiteral("cbOutDestination"))->SetItemIndex(2);
        copy->findChild<QPushButton*>(QStringLiteral("bnOutChCopy"))->click();
        copy->findChild<QPushButton*>(QStringLiteral("bnExit"))->click();
    });
    main.MenuItem(QStringLiteral("Copy"))->trigger();
    // Channels 2 and 4 (Out1 and Out3) took Out2's mute and gain, because the copy lands on the
    // whole group.
    for (int ch : {2, 4}) {
        EXPECT_TRUE(main.UnitControl().IsMuted(ch)) << ch;
        EXPECT_EQ(main.UnitControl().GetGain(ch), 180) << ch;
    }
    // Out4 (channel 5) is outside the group and stays unmuted.
    EXPECT_FALSE(main.UnitControl().IsMuted(5));
    for (const char* name : {"rzbMuteOut1", "rzbMuteOut3", "rzbMuteBackupOut3"}) {
        EXPECT_TRUE(main.findChild<BitmapButton*>(QLatin1StringView(name))->IsDown()) << name;
    }
    EXPECT_EQ(main.findChild<ValueBox*>(QStringLiteral("cvdGainOut1"))->GetText(), QStringLiteral("-10.0dB"));
    EXPECT_EQ(main.findChild<BitmapButton*>(QStringLiteral("rzbMenuOut3"))->GetCaption(),
              QStringLiteral("3=1"));
    // All of this happened offline: the link is still down.
    EXPECT_FALSE(main.IsLinkUp());
    main.SetQuitFlag(1);
}

TEST(EditingRoad, AGainEditOnALinkedMemberReachesTheWholeGroupOnTheProcessor) {
    FormLinkedEditor e;
    ASSERT_TRUE(e.Connect());
    // InA leads InA and InB, on the processor too.
    e.main->Editors().LinkGroups().SetLinkGroup(0, 0b11);
    e.main->Editors().LinkGroups().SetLinkGroup(1, 0);
    auto* slider = e.main->findChild<Slider*>(QStringLiteral("isGainBackupInB"));
    ASSERT_NE(slider, nullptr);
    QTest::keyClick(slider, Qt::Key_PageDown); // the user's key: one page (6) down
    EXPECT_EQ(slider->GetPosition(), -6);
    // The leader's slider on the other page moves with the edited one.
    EXPECT_EQ(e.main->findChild<Slider*>(QStringLiteral("isGainInA"))->GetPosition(), -6);
    EXPECT_EQ(e.main->findChild<ValueBox*>(QStringLiteral("cvdGainBackupInA"))->GetText(),
              QStringLiteral("-0.6dB"));
    EXPECT_FALSE(e.main->IsUiUpdating());
    // On the simulator both linked channels go from 280 to 274, while channel 2 stays at 280.
    EXPECT_TRUE(WaitUntil([&] { return SimGain(e.sim, 0) == 274 && SimGain(e.sim, 1) == 274; }));
    EXPECT_EQ(SimGain(e.sim, 2), 280);
    // One gain command went out, for the edited channel.
    int gains = 0;
    for (const LCmd& c : e.sim.ReceivedCommands()) {
        if (c.GetCommand() == cmd::kGain) {
            ++gains;
            // Channel 1, then 274 as two bytes with the low byte first (274 = 18 + 1*256); this
            // single command moves both group members on the simulator.
            EXPECT_EQ(c.GetData(), (std::vector<uint8_t>{1, 18, 1}));
        }
    }
    EXPECT_EQ(gains, 1);
}

TEST(EditingRoad, ATypedRatioReachesTheProcessor) {
    FormLinkedEditor e;
    ASSERT_TRUE(e.Connect());
    const size_t from = e.sim.ReceivedFrames().size();
    auto* box = e.main->findChild<ValueBox*>(QStringLiteral("cvdCompRatioOut2"));
    ASSERT_NE(box, nullptr);
    // A typed ratio, committed with Return.
    box->SetText(QStringLiteral("1:4"));
    QTest::keyClick(box, Qt::Key_Return);
    // The box rewrites the text in its own format.
    EXPECT_EQ(box->GetText(), QStringLiteral("1:4.0"));
    // The up-down holds the ratio's step 9, the same value that the model and the frame carry.
    EXPECT_EQ(e.main->findChild<UpDown*>(QStringLiteral("udCompRatioOut2"))->GetPosition(), 9);
    ASSERT_TRUE(WaitUntil([&] { return !FramesSince(e.sim, from).empty(); }));
    const auto frames = FramesSince(e.sim, from);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].first, cmd::kComp);
    const CompParams comp = e.main->UnitControl().GetComp(3);
    EXPECT_EQ(comp.ratio, 9);
    // Values above 255 go out as two bytes with the low byte first, like the gain.
    const auto lo = [](int v) { return static_cast<uint8_t>(v & 0xFF); };
    const auto hi = [](int v) { return static_cast<uint8_t>(v >> 8); };
    // Channel 3 (Out2), ratio 9, a zero byte, then attack, release, knee and threshold from the
    // model.
    EXPECT_EQ(
        frames[0].second,
        (std::vector<uint8_t>{3, 9, 0, lo(comp.attack), hi(comp.attack), lo(comp.release), hi(comp.release),
                              lo(comp.knee), hi(comp.knee), lo(comp.threshold), hi(comp.threshold)}));
    // The compressor page shows Out2's curve once the redraw timer has run.
    EXPECT_TRUE(WaitUntil([&] { return e.main->Editors().Context().compChannel == 3; }));
}

TEST(EditingRoad, SignalFlowBlocksLeadToTheirPages) {
    MainWindowOptions options = OfflineWindowOptions();
    TfmMain main(options);
    StopStartTimer(main);
    auto* matrix = main.findChild<BitmapButton*>(QStringLiteral("rzbMenuMatrix"));
    QTest::mouseClick(matrix, Qt::LeftButton);
    // Page 11 is the matrix page.
    ASSERT_EQ(main.GetCurrentPage(), 11);
    // A block label on the matrix page leads to that block's page: Out4's phase block leads to
    // page 13, and the limit page's menu button then reads down.
    QTest::mouseClick(main.findChild<Label*>(QStringLiteral("lbMatrixPhaseOut4")), Qt::LeftButton);
    EXPECT_EQ(main.GetCurrentPage(), 13);
    EXPECT_TRUE(main.findChild<BitmapButton*>(QStringLiteral("rzbMenuLimit"))->IsDown());
    EXPECT_FALSE(matrix->IsDown());
    QTest::mouseClick(matrix, Qt::LeftButton);
    // InB's graphic equaliser block leads to page 14, with InB selected there.
    QTest::mouseClick(main.findChild<Label*>(QStringLiteral("lbMatrixGeqInB")), Qt::LeftButton);
    EXPECT_EQ(main.GetCurrentPage(), 14);
    EXPECT_TRUE(main.findChild<BitmapButton*>(QStringLiteral("rzbGeqSelInB"))->IsDown());
    main.SetQuitFlag(1);
}

} // namespace

namespace {

// A click on a band button and a key in the frequency box: one band frame reaches the processor,
// the model holds the band and the band's other controls show it.
TEST(EqualiserEditing, BandButtonAndKeyReachTheProcessor) {
    FormLinkedEditor e;
    ASSERT_TRUE(e.Connect());
    // Opens InA's page and picks its third band, which is index 2 in the model.
    QTest::mouseClick(e.main->findChild<BitmapButton*>(QStringLiteral("rzbMenuInA")), Qt::LeftButton);
    auto* band3 = e.main->findChild<BitmapButton*>(QStringLiteral("rzbEq3InA"));
    QTest::mouseClick(band3, Qt::LeftButton);
    EXPECT_TRUE(band3->IsDown());
    // Counted after the band click, so only frames caused by the keys are looked at.
    const size_t from = e.sim.ReceivedFrames().size();
    auto* box = e.main->findChild<ValueBox*>(QStringLiteral("cvdEqFreqInA"));
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    // Read after the keys, so the expected frame takes freq and q from the model as they now
    // stand.
    const PeqBand band = e.main->UnitControl().GetPeqBand(0, 2);
    using F = std::pair<uint8_t, std::vector<uint8_t>>;
    // Channel 0, band 2, gain 122, then freq and q, each followed by a zero byte.
    const F expected{cmd::kPeq, {0, 2, 122, 0, static_cast<uint8_t>(band.freq), 0, band.q, 0, 0}};
    ASSERT_TRUE(WaitUntil([&] {
        const auto frames = FramesSince(e.sim, from);
        // The last frame must be this one; a frame from the first key may come before it.
        return !frames.empty() && frames.back() == expected;
    }));
    // 122 shows as +0.2dB with gain step 2: two steps of 0.1 dB above 120, the value the graphic
    // equaliser shows as +0.0.
    EXPECT_EQ(e.main->UnitControl().GetPeqBand(0, 2).gain, 122);
    EXPECT_EQ(e.main->findChild<TMyPEQType8*>(QStringLiteral("peqPeqInA"))->GetGainStep(2), 2);
    EXPECT_EQ(e.main->findChild<Slider*>(QStringLiteral("isEqGainInA"))->GetPosition(), 122);
    EXPECT_EQ(e.main->findChild<ValueBox*>(QStringLiteral("cvdEqGainInA"))->GetText(),
              QStringLiteral("+0.2dB"));
}

// The reset button asks first; OK resets the graphic equaliser of InB on the processor.
TEST(EqualiserEditing, GeqResetThroughTheConfirmation) {
    FormLinkedEditor e;
    ASSERT_TRUE(e.Connect());
    using F = std::pair<uint8_t, std::vector<uint8_t>>;
    const size_t before = e.sim.ReceivedFrames().size();
    // First a change, so the reset has something to undo: InB (channel 1), fifth band (index 4),
    // set to 150.
    e.main->findChild<Slider*>(QStringLiteral("isGeqCh05InB"))->SetPosition(150);
    ASSERT_TRUE(WaitUntil([&] {
        const auto frames = FramesSince(e.sim, before);
        return !frames.empty() && frames.back() == F{cmd::kGeq, {1, 4, 150, 0}};
    }));
    auto* dialog = e.main->Windows().fmPeqRst;
    // Armed before the click, because the reset button opens the confirmation modally.
    ClickWhenShown(dialog, "btnOK");
    const size_t from = e.sim.ReceivedFrames().size();
    QTest::mouseClick(e.main->findChild<PushButton*>(QStringLiteral("vrbEqResetGeqInB")), Qt::LeftButton);
    // At least 32 frames come from the reset, the first setting band 0 to 120.
    ASSERT_TRUE(WaitUntil([&] { return FramesSince(e.sim, from).size() >= 32; }));
    // Band 4 is back at 120, and its label shows +0.0.
    EXPECT_EQ(e.main->UnitControl().GetGeqBand(1, 4), 120);
    const auto frames = FramesSince(e.sim, from);
    EXPECT_EQ(frames.front(), (F{cmd::kGeq, {1, 0, 120, 0}}));
    EXPECT_EQ(e.main->findChild<Label*>(QStringLiteral("lbGeqGainCh05InB"))->GetCaption(),
              QStringLiteral("+0.0"));
}

// Every stop of the main window's Tab chain is a control the user sees: no container, no scroll
// area, nothing hidden. Walked from the link button once round.
TEST_F(OfflineWindowAtLink, EveryTabStopIsAVisibleControl) {
    // Object name and class of each stop, for the failure messages.
    QStringList stops;
    // Bounded at 2000 steps, so a chain that never returns to the link button still ends the loop.
    for (int step = 0; step < 2000; ++step) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << stops.join(u' ').toStdString();
        // Back at the link button after at least one step: the round is complete.
        if (step > 0 && focus == link) {
            break;
        }
        stops << focus->objectName() + QLatin1Char(':') + QLatin1StringView(focus->metaObject()->className());
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(focus), nullptr) << stops.last().toStdString();
        EXPECT_TRUE(focus->isVisible()) << stops.last().toStdString();
        // Tab moves the focus to the next stop in the chain.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // A walk that hit the bound instead of closing the round fails here.
    EXPECT_EQ(QApplication::focusWidget(), link);
}

} // namespace
