// The connect window: its texts, what it shows during a scan, its buttons, and that only "Demo" or
// an answer closes it.
#include "connection/windows/TfmNetwork.h"

#include "connection/FakeScanLink.h"
#include "connection/windows/ConnectWindowHost.h"
#include "controls/BitmapButton.h"
#include "controls/OneShotTimer.h"
#include "lang/LanguageTables.h"
#include "support/WaitLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Answers texts from the built-in language tables in whichever language the test has set. It
// records every SetLinkControlsEnabled call in order and counts ClickNetworkSetupItem calls, so a
// test can prove that the link controls were enabled exactly once and that Set was pressed.
class FakeConnectWindowHost final : public ConnectWindowHost {
public:
    QString GetLangText(QStringView key) const override {
        return LanguageTables::Builtin().GetLangText(key, language);
    }
    void SetLinkControlsEnabled(bool enabled) override { linkControlsEnabled.push_back(enabled); }
    void ClickNetworkSetupItem() override { ++networkSetupClicks; }

    // Read on each GetLangText call, so changing it between a hide and a show changes what the
    // window takes on its next show.
    QString language = LanguageEnglish.toString();
    std::vector<bool> linkControlsEnabled;
    int networkSetupClicks = 0;
};

class TfmNetworkTest : public ::testing::Test {
protected:
    TfmNetworkTest() { MakeWindow(); }

    // A new window on a new fake link, with short steps and watchdogs far beyond any wait of a test:
    // an attempt ends only when the test reports its outcome, never because a busy machine kept the
    // test waiting.
    void MakeWindow() {
        // The old window goes first; link is then pointed at the new fake, which the new window
        // holds after the move, so link is valid only while window is.
        window.reset();
        auto fake = std::make_unique<FakeScanLink>();
        link = fake.get();
        // The lambda returns ports as they are when the scan asks for them, so a test may fill
        // ports after the window is built.
        window = std::make_unique<TfmNetwork>(host, std::move(fake), [this] { return ports; });
        ConnectScanTimings t;
        t.usbWatchdogMs = 10 * kWaitLimitMs;
        t.netWatchdogMs = 10 * kWaitLimitMs;
        t.serialWatchdogMs = 10 * kWaitLimitMs;
        t.connectDelayMs = 5;
        t.runDelayMs = 5;
        t.linkBrokenDelayMs = 5;
        window->Scan().SetTimings(t);
    }

    // Looks a child up by object name and gives null if there is none; the callers use the result
    // without a check, so the name checks in the first test cover the names the others rely on.
    template <class T> T* Child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QString ScanText() const { return Child<QLabel>("lblScan")->text(); }
    QString DeviceText() const { return Child<QLabel>("lblDeviceID")->text(); }
    // True only when all three buttons are enabled; the tests use it as the sign that no attempt
    // is running and a scan has come to rest.
    bool ButtonsEnabled() const {
        return Child<BitmapButton>("btnOK")->isEnabled() && Child<BitmapButton>("btnId")->isEnabled() &&
               Child<BitmapButton>("btnExit")->isEnabled();
    }
    // qWaitFor keeps the event loop running until the condition holds or ms pass, and returns
    // false on timeout, so ASSERT_TRUE fails instead of the test hanging.
    static bool WaitUntil(const std::function<bool()>& condition, int ms = kWaitLimitMs) {
        return QTest::qWaitFor(condition, ms);
    }
    static void Click(BitmapButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    FakeConnectWindowHost host;
    std::vector<std::string> ports;
    FakeScanLink* link = nullptr;
    std::unique_ptr<TfmNetwork> window;
};

TEST_F(TfmNetworkTest, IsNamedAsTheEditorExpectsAndTakesItsTextsOnEveryShow) {
    EXPECT_EQ(window->objectName(), QStringLiteral("fmNetwork"));
    for (const char* name :
         {"imBase", "lblScan", "lblDeviceID", "pbScan", "cbCOM", "btnOK", "btnId", "btnExit"}) {
        EXPECT_NE(window->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    for (const char* name : {"tmConnect", "tmWatchDog", "tmRunUsbConnect", "tmRunNetConnect",
                             "tmRunComConnect", "tmLinkBroken"}) {
        EXPECT_NE(window->findChild<OneShotTimer*>(QString::fromLatin1(name)), nullptr) << name;
    }
    // No close button in the frame, and kept above the editor.
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Connect"));
    EXPECT_EQ(Child<BitmapButton>("btnOK")->GetCaption(), QStringLiteral("Scaning"));
    EXPECT_EQ(Child<BitmapButton>("btnExit")->GetCaption(), QStringLiteral("Demo"));
    EXPECT_EQ(Child<BitmapButton>("btnId")->GetCaption(), QStringLiteral("Set"));
    EXPECT_FALSE(Child<QComboBox>("cbCOM")->isVisible());

    // Hidden and shown again in Chinese, the window's title and captions change, so the texts are
    // read on each show, not once when it is built.
    window->hide();
    host.language = LanguageChineseGB.toString();
    window->show();
    EXPECT_EQ(window->windowTitle(),
              LanguageTables::Builtin().GetLangText(u"SID_CONNECT", LanguageChineseGB));
    EXPECT_EQ(Child<BitmapButton>("btnExit")->GetCaption(),
              LanguageTables::Builtin().GetLangText(u"SID_DEMO", LanguageChineseGB));
}

TEST_F(TfmNetworkTest, ShowsEachCandidateItsPositionAndTheEndOfTheScan) {
    link->hid = true;
    // The ports are given out of order on purpose; the combo box lists them sorted.
    ports = {"/dev/ttyUSB1", "/dev/ttyUSB0"};
    std::vector<QString> texts;
    std::vector<QString> positions;
    std::vector<int> bar;
    // onCall runs inside each link call; answering ConnectResult(0) right there reports nothing
    // found, so the scan goes on to the next candidate while the test records what the window
    // showed for this one.
    link->onCall = [&](const std::string& what) {
        if (what.starts_with("Connect")) {
            texts.push_back(ScanText());
            positions.push_back(DeviceText());
            bar.push_back(Child<QProgressBar>("pbScan")->value());
            EXPECT_FALSE(ButtonsEnabled());
            window->ConnectResult(0); // nothing there
        }
    };
    window->show();
    Click(Child<BitmapButton>("btnOK"));
    // Three steps: one USB attempt because hid is set, then the two serial ports; net is not set,
    // so there is no Ethernet step.
    EXPECT_EQ(Child<QProgressBar>("pbScan")->maximum(), 3);
    QComboBox* cbCOM = Child<QComboBox>("cbCOM");
    ASSERT_EQ(cbCOM->count(), 2);
    EXPECT_EQ(cbCOM->itemText(0), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(cbCOM->itemText(1), QStringLiteral("/dev/ttyUSB1"));

    ASSERT_TRUE(WaitUntil([this] { return ButtonsEnabled(); }));
    EXPECT_EQ(texts,
              (std::vector<QString>{QStringLiteral("Scan USB"), QStringLiteral("Scaning/dev/ttyUSB0 ......"),
                                    QStringLiteral("Scaning/dev/ttyUSB1 ......")}));
    EXPECT_EQ(positions,
              (std::vector<QString>{QStringLiteral("1/3"), QStringLiteral("2/3"), QStringLiteral("3/3")}));
    EXPECT_EQ(bar, (std::vector<int>{1, 2, 3}));
    // After the last failure the window shows "No Device found.", clears the position text, leaves
    // the bar full at 3 and stays open.
    EXPECT_EQ(ScanText(), QStringLiteral("No Device found."));
    EXPECT_EQ(DeviceText(), QString());
    EXPECT_EQ(Child<QProgressBar>("pbScan")->value(), 3);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TfmNetworkTest, TheNetworkClientsProgressShowsOnlyDuringTheNetworkAttempt) {
    link->net = true;
    ports = {"/dev/ttyUSB0"};
    bool serialStarted = false;
    link->onCall = [&](const std::string& what) {
        // During the network attempt a text from the network client replaces the scan text at
        // once.
        if (what == "ConnectNet") {
            window->SetScanText(QStringLiteral("Network Connecting"));
            EXPECT_EQ(ScanText(), QStringLiteral("Network Connecting"));
            window->ConnectResult(0); // nothing there
        }
        if (what.starts_with("ConnectSerial")) {
            serialStarted = true;
            // This text reaches the window after the scan has moved on to the serial port, and the
            // serial text must stay.
            window->SetScanText(QStringLiteral("Connecting IP:127.0.0.1")); // late
            EXPECT_EQ(ScanText(), QStringLiteral("Scaning/dev/ttyUSB0 ......"));
        }
    };
    window->btnOKClick();
    // The first step's text is set before btnOKClick returns, without the window being shown.
    EXPECT_EQ(ScanText(), QStringLiteral("Scan Ethernet"));
    ASSERT_TRUE(WaitUntil([&] { return serialStarted; }));
    // The bar takes the value given here, so after this call it reads 0.
    window->SetScanPosition(0);
    EXPECT_EQ(Child<QProgressBar>("pbScan")->value(), 0);
}

// ShowModal blocks until the window is closed, so the scan is started from inside its loop, and
// the first serial port answers 1.
TEST_F(TfmNetworkTest, AnAnswerClosesTheModalWindow) {
    ports = {"/dev/ttyUSB0"};
    link->onCall = [&](const std::string& what) {
        if (what.starts_with("ConnectSerial")) {
            window->ConnectResult(1);
        }
    };
    QTimer::singleShot(0, window.get(), [this] { window->btnOKClick(); });
    QTimer guard;
    guard.setSingleShot(true);
    // Hiding ends the modal loop, so a scan that never closes the window fails the checks below
    // instead of hanging; guard still active afterwards shows that the answer closed the window
    // first.
    QObject::connect(&guard, &QTimer::timeout, window.get(), [this] { window->hide(); });
    guard.start(kWaitLimitMs);
    EXPECT_EQ(window->ShowModal(), QDialog::Accepted);
    EXPECT_TRUE(guard.isActive());
    EXPECT_TRUE(window->ScanSucceeded());
    EXPECT_FALSE(window->isVisible());
}

// "Demo" while a port that did not open left the scan waiting for its watchdog (the buttons are
// enabled then): the scan ends there and no later attempt opens anything.
TEST_F(TfmNetworkTest, DemoEnablesTheLinkButtonClosesTheWindowAndEndsTheScan) {
    ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    link->onCall = [&](const std::string& what) {
        if (what == "ConnectSerial /dev/ttyUSB0") {
            // Entering the broken-link state from inside the first port's attempt plays a port
            // that did not open; the long watchdog then keeps the scan waiting with the buttons
            // enabled.
            window->EnterLinkBroken();
        }
    };
    window->show();
    window->btnOKClick();
    ASSERT_TRUE(WaitUntil([this] { return ButtonsEnabled(); }));
    EXPECT_EQ(ScanText(), QStringLiteral("Link Broken"));
    EXPECT_EQ(DeviceText(), QString());

    Click(Child<BitmapButton>("btnExit"));
    EXPECT_FALSE(window->isVisible());
    // Demo enabled the editor's link controls once and disconnected the link once.
    EXPECT_EQ(host.linkControlsEnabled, std::vector<bool>{true});
    EXPECT_EQ(link->Count("Disconnect"), 1);
    // The number of link calls right after Demo; nothing may add to it later.
    const size_t calls = link->calls.size();
    ConnectScan& scan = window->Scan();
    for (OneShotTimer* timer : {&scan.ConnectTimer(), &scan.WatchDogTimer(), &scan.RunUsbConnectTimer(),
                                &scan.RunNetConnectTimer(), &scan.RunComConnectTimer()}) {
        EXPECT_FALSE(timer->IsEnabled()) << timer->objectName().toStdString();
    }
    QTest::qWait(400); // with the scan's timers off nothing can act; lets a stray queued call show
    EXPECT_EQ(link->calls.size(), calls);
    // Only the first port was ever tried; the second port is never attempted after Demo.
    EXPECT_EQ(link->Attempts(), std::vector<std::string>{"/dev/ttyUSB0"});
}

// The keys of the connect window: Tab reaches its three buttons, Space or Enter presses the one
// with the focus; Escape and the window manager's close are "Demo" when the buttons are enabled,
// and are refused while a scan runs.
TEST_F(TfmNetworkTest, TheKeysReachAndPressItsButtonsAndLeaveItOnlyWhenIdle) {
    enum class Key { Tab, Space, Enter, Escape, Close };
    // Each case starts from a scan that has either ended, leaving the buttons enabled, or is still
    // waiting, leaving them disabled; it then sends its keys and states what must follow. For
    // example, three Tabs from btnOK come back to btnOK, so Enter scans again.
    struct KeyCase {
        const char* what;
        bool scanning; // a scan runs (the buttons are disabled)
        std::vector<Key> keys;
        bool stays;      // the window is still shown afterwards
        int setupClicks; // btnId pressed
        int scans;       // btnOK pressed (a scan started)
    };
    const KeyCase cases[] = {
        {"Enter on the first button scans again", false, {Key::Enter}, true, 0, 1},
        {"Tab, Space presses Set", false, {Key::Tab, Key::Space}, true, 1, 0},
        {"Tab, Tab, Enter presses Demo", false, {Key::Tab, Key::Tab, Key::Enter}, false, 0, 0},
        {"Tab round the three buttons", false, {Key::Tab, Key::Tab, Key::Tab, Key::Enter}, true, 0, 1},
        {"Escape is Demo", false, {Key::Escape}, false, 0, 0},
        {"the window manager's close is Demo", false, {Key::Close}, false, 0, 0},
        {"Escape during a scan is refused", true, {Key::Escape}, true, 0, 0},
        {"a close during a scan is refused", true, {Key::Close}, true, 0, 0},
        {"Enter during a scan presses nothing", true, {Key::Enter, Key::Space}, true, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeWindow(); // a scan runs until the case is over
        // With no ports and no USB or network flag, the scan started below soon ends by itself;
        // with one port that never answers, it waits on the long watchdog for the whole case.
        ports = c.scanning ? std::vector<std::string>{"/dev/ttyUSB0"} : std::vector<std::string>{};
        int scans = 0;
        // A press of btnOK is counted by the StartNetworkLink call it makes.
        link->onCall = [&](const std::string& what) { scans += what == "StartNetworkLink" ? 1 : 0; };
        window->show();
        // Key events reach the focus only in the active window, so the case waits until the window
        // is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWaitLimitMs));
        window->btnOKClick();
        if (!c.scanning) {
            ASSERT_TRUE(WaitUntil([this] { return ButtonsEnabled(); }));
            // The keyboard starts on the first button.
            ASSERT_TRUE(WaitUntil([this] {
                return QApplication::focusWidget() == Child<BitmapButton>("btnOK");
            })) << (QApplication::focusWidget() != nullptr
                        ? QApplication::focusWidget()->objectName().toStdString()
                        : std::string("no focus"));
        }
        // The counters are reset after the setup scan, so only the case's keys are counted.
        scans = 0;
        host.networkSetupClicks = 0;
        host.linkControlsEnabled.clear();
        for (const Key key : c.keys) {
            // Keys go to the widget with the focus, or to the window when none has it, as during a
            // scan, when the buttons are disabled.
            QWidget* focus =
                QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get();
            switch (key) {
            case Key::Tab:
                QTest::keyClick(focus, Qt::Key_Tab);
                break;
            case Key::Space:
                QTest::keyClick(focus, Qt::Key_Space);
                break;
            case Key::Enter:
                QTest::keyClick(focus, Qt::Key_Return);
                break;
            case Key::Escape:
                QTest::keyClick(focus, Qt::Key_Escape);
                break;
            case Key::Close:
                // close() sends the same close event as the window manager's close button.
                window->close();
                break;
            }
        }
        EXPECT_EQ(window->isVisible(), c.stays);
        EXPECT_EQ(host.networkSetupClicks, c.setupClicks);
        EXPECT_EQ(scans, c.scans);
        // The link controls are enabled exactly once when the window left by Demo, and never when
        // it stayed open.
        EXPECT_EQ(host.linkControlsEnabled, c.stays ? std::vector<bool>{} : std::vector<bool>{true});
        // Stops the scan that may still be waiting, so it does not run into the next case.
        window->Scan().Stop();
        window->hide();
    }
}

// Minimised by a window manager that offers the box anyway, the window and the editor it belongs
// to come back at once: the editor is never hidden behind a minimised connect window.
TEST_F(TfmNetworkTest, AMinimisedWindowComesBackWithTheEditor) {
    QWidget editor;
    editor.resize(300, 200);
    editor.show();
    // Passing the current flags keeps the window a top-level window with its frame hints, whereas
    // setParent with only a parent would reset them.
    window->setParent(&editor, window->windowFlags());
    window->show();
    editor.showMinimized();
    window->showMinimized();
    EXPECT_TRUE(
        WaitUntil([&] { return !window->isMinimized() && !editor.isMinimized() && window->isVisible(); }));
    window->hide();
    // Detaching before the editor goes out of scope keeps the editor from deleting, as its child,
    // a window that the fixture's unique_ptr still owns.
    window->setParent(nullptr, window->windowFlags());
}

} // namespace
