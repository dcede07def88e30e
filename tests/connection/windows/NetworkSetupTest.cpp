/*
 * Drives the ID/IP setup window through a fake main window that records every request. FakeHost
 * answers the window's queries from plain fields and logs each write, reconnect and message, so a
 * test can check what a click or key press asked for. The tests fill the named line edits, then
 * leave a box, press Enter, Set or Exit, and compare the boxes and the host's fields with the
 * expected outcome. Modal showings run under a timer guard and are driven from zero-delay
 * single-shot callbacks that act once the modal loop spins. Contrast helpers check that disabled
 * silver boxes stay readable, both in the palette and in a grabbed image.
 */
#include "connection/windows/NetworkSetupHost.h"
#include "connection/windows/TfmNetworkSetup.h"
#include "lang/LanguageTables.h"
#include "support/WaitLimit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The background the tests expect on every box while the processor is online, both in the palette
// and in the painted pixels.
const QColor kSilver(192, 192, 192);

// The main window as the setup window sees it, recording what the window asks of it.
class FakeHost : public NetworkSetupHost {
public:
    // Texts come from the built-in English tables, so the captions checked below (such as "Setting
    // ID/IP") are whatever those tables hold for each key.
    QString GetLangText(QStringView key) const override {
        return LanguageTables::Builtin().GetLangText(key, LanguageEnglish);
    }
    std::uint32_t GetDeviceIp() const override { return deviceIp; }
    // The flag lets a test tell a real write from the untouched default, since the address may be
    // set to the value it already had.
    void SetDeviceIp(std::uint32_t address) override {
        deviceIp = address;
        deviceIpSet = true;
    }
    bool IsLinkUp() const override { return linkUp; }
    bool IsOnline() const override { return online; }
    int GetDeviceId() const override { return deviceId; }
    // Like deviceIpSet, idSet shows whether Set applied an ID at all; a refused ID leaves it false
    // and deviceId unchanged.
    void SetDeviceId(int id) override {
        deviceId = id;
        idSet = true;
    }
    void ReconnectSocket(const QString& address) override { reconnected.push_back(address.toStdString()); }
    void SetShowIpText(const QString& text) override { showIpText = text.toStdString(); }
    void ShowInformation(const QString& text) override { messages.push_back(text.toStdString()); }

    // deviceId 7 is the value the ID box shows when the window opens and the value it goes back to
    // after Exit or a refused ID.
    std::uint32_t deviceIp = 0xC0A80001;
    int deviceId = 7;
    bool linkUp = false;
    bool online = false;
    bool deviceIpSet = false;
    bool idSet = false;
    std::vector<std::string> reconnected;
    std::string showIpText;
    std::vector<std::string> messages;
};

struct NetworkSetupTest : ::testing::Test {
    // The window holds a reference to the host, so the host member is declared first and outlives
    // it.
    NetworkSetupTest() : window(host) {}

    // Returns null when no child has that name; most callers dereference at once, so a renamed box
    // fails with a crash rather than an assertion.
    QLineEdit* Box(const char* name) { return window.findChild<QLineEdit*>(name); }

    // octets must hold at least four entries, one for each box from edIp1 to edIp4.
    void SetBoxes(const char* id, const std::vector<const char*>& octets) {
        Box("edId")->setText(id);
        for (int i = 0; i < 4; ++i) {
            Box(("edIp" + std::to_string(i + 1)).c_str())->setText(octets[i]);
        }
    }

    // Sends the focus-out straight to the box, with no real focus change; the reason matters,
    // because the window treats ActiveWindowFocusReason as the whole window losing focus rather
    // than the box being left.
    static void Leave(QLineEdit* box, Qt::FocusReason reason = Qt::TabFocusReason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(box, &out);
    }

    // The window's modal showing, ended with -1 should it never end otherwise (a hang). The guard
    // lives only as long as this showing, so a later one in a slow test is never cut short by it.
    int ShowModalGuarded() {
        // The guard lives on this stack frame, so once ShowModal returns it is destroyed and
        // stops; it can never end a later showing.
        QTimer guard;
        guard.setSingleShot(true);
        // With the window as context, the lambda runs in the window's thread, and the connection
        // is dropped if the window goes away first.
        QObject::connect(&guard, &QTimer::timeout, &window, [this] { window.done(-1); });
        guard.start(kWaitLimitMs);
        return window.ShowModal();
    }

    FakeHost host;
    TfmNetworkSetup window;
};

TEST_F(NetworkSetupTest, ShowPutsTheAddressAndTextsOnTheControls) {
    // 0x01020304 shows as 1, 2, 3 and 4 in edIp1 to edIp4: the highest byte goes into the first
    // box.
    host.deviceIp = 0x01020304;
    window.show();
    EXPECT_EQ(Box("edIp1")->text(), "1");
    EXPECT_EQ(Box("edIp2")->text(), "2");
    EXPECT_EQ(Box("edIp3")->text(), "3");
    EXPECT_EQ(Box("edIp4")->text(), "4");
    EXPECT_EQ(Box("edId")->text(), "7");
    EXPECT_EQ(window.windowTitle(), "Setting ID/IP");
    EXPECT_EQ(window.findChild<QGroupBox*>("gbIpSetting")->title(), " Input IP Address");
    EXPECT_EQ(window.findChild<QGroupBox*>("gbIdSetting")->title(), " Input ID Number");
    EXPECT_EQ(window.findChild<QLabel*>("lbMessage")->text(), "Number :");
    EXPECT_EQ(window.findChild<QPushButton*>("bnSet")->text(), "Set");
    EXPECT_EQ(window.findChild<QPushButton*>("bnExit")->text(), "Exit");
    EXPECT_EQ(window.findChild<QRadioButton*>("rbManualSetting")->text(), "Manual Setting");
    EXPECT_EQ(window.findChild<QRadioButton*>("rbAutoSetting")->text(), "Auto Setting");
    EXPECT_TRUE(window.findChild<QRadioButton*>("rbManualSetting")->isChecked());
    // The manual option starts checked but is not shown, so only the automatic one is visible.
    EXPECT_FALSE(window.findChild<QRadioButton*>("rbManualSetting")->isVisible());

    // The ID box keeps what it showed last; the address boxes are filled again.
    Box("edId")->setText("45");
    Box("edIp1")->setText("99");
    // Hiding and showing again refills the address boxes from host.deviceIp (0x0A000001 gives 10
    // and 1), while the ID box keeps the 45 typed before.
    window.hide();
    host.deviceIp = 0x0A000001;
    window.show();
    EXPECT_EQ(Box("edId")->text(), "45");
    EXPECT_EQ(Box("edIp1")->text(), "10");
    EXPECT_EQ(Box("edIp4")->text(), "1");
}

TEST_F(NetworkSetupTest, BoxesLimitTheirValueOnLeavingAndOnEnter) {
    // Three ways to end an edit: focus leaving the box, Return inside it, or focus leaving with
    // the whole window.
    enum How { LeaveBox, PressEnter, WindowFocus };
    struct Case {
        const char* box;
        const char* typed;
        How how;
        const char* shown;
    };
    // The address boxes are clamped to 0..255 and the ID box to 1..250; "000" reads as zero and
    // rises to 1, and an empty box stays empty rather than becoming a number.
    const Case cases[] = {
        {"edIp1", "300", LeaveBox, "255"},
        {"edIp2", "256", PressEnter, "255"},
        {"edIp3", "255", LeaveBox, "255"},
        {"edIp4", "0", LeaveBox, "0"},
        {"edIp1", "", LeaveBox, ""},
        {"edId", "0", PressEnter, "1"},
        {"edId", "999", PressEnter, "250"},
        {"edId", "251", LeaveBox, "250"},
        {"edId", "250", LeaveBox, "250"},
        {"edId", "000", LeaveBox, "1"},
        {"edId", "", PressEnter, ""},
        // Focus that leaves with the whole window is not leaving the box.
        {"edIp2", "300", WindowFocus, "300"},
    };
    window.show();
    // All cases share one window, so each case sets its own text first and does not depend on what
    // an earlier case left.
    for (const Case& c : cases) {
        QLineEdit* box = Box(c.box);
        ASSERT_NE(box, nullptr) << c.box;
        box->setText(c.typed);
        switch (c.how) {
        case LeaveBox:
            Leave(box);
            break;
        case PressEnter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case WindowFocus:
            Leave(box, Qt::ActiveWindowFocusReason);
            break;
        }
        EXPECT_EQ(box->text().toStdString(), c.shown) << c.box << " " << c.typed;
        // After a clamp or a plain leave, the box's whole text is expected to be selected; an
        // empty box has nothing to select, and window focus does not count as leaving the box.
        if (c.how != WindowFocus && !box->text().isEmpty()) {
            EXPECT_EQ(box->selectedText(), box->text()) << c.box << " " << c.typed;
        }
    }
    // Enter never pressed a button.
    EXPECT_TRUE(window.isVisible());
    // Return in a box must not act as Set, so no ID was applied and no reconnect was asked for.
    EXPECT_FALSE(host.idSet);
    EXPECT_TRUE(host.reconnected.empty());
}

TEST_F(NetworkSetupTest, BoxesTakeAtMostThreeDigits) {
    QLineEdit* box = Box("edIp1");
    box->clear();
    // Each key is typed one by one: letters and the minus sign are dropped, and the fourth digit
    // is refused, so "1a2-34" leaves "123".
    QTest::keyClicks(box, "1a2-34");
    EXPECT_EQ(box->text(), "123");
    Box("edId")->clear();
    QTest::keyClicks(Box("edId"), " 9x");
    EXPECT_EQ(Box("edId")->text(), "9");
}

TEST_F(NetworkSetupTest, EnteringOrClickingABoxSelectsItsText) {
    window.show();
    QLineEdit* box = Box("edIp3");
    box->setText("123");
    box->deselect();
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    // A focus-in by mouse selects all of the box's text, just as Tab would.
    QCoreApplication::sendEvent(box, &in);
    EXPECT_EQ(box->selectedText(), "123");
    // A press straight to the box, without the focus change a real click brings along.
    box->deselect();
    // A press at local point (2,2) inside the box, with its matching global position, sent
    // straight to the box.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    EXPECT_EQ(box->selectedText(), "123");
}

TEST_F(NetworkSetupTest, SetAppliesByTheLinkState) {
    struct Case {
        const char* name;
        bool linkUp;
        const char* id;
        std::vector<const char*> octets;
        std::optional<int> idApplied;
        std::optional<std::string> address; // reconnected to, and shown
        std::uint32_t deviceIp;             // when applied
        const char* message;                // shown in the information window, "" for none
        const char* idBoxAfter;
        bool closes;
    };
    const Case cases[] = {
        {"both", false, "12", {"10", "0", "0", "5"}, 12, "10.0.0.5", 0x0A000005, "", "12", true},
        {"refused id, address still applied",
         false,
         "251",
         {"1", "2", "3", "4"},
         {},
         "1.2.3.4",
         0x01020304,
         "ID Setting Error",
         "7",
         true},
        {"id 0 refused",
         false,
         "0",
         {"1", "2", "3", "4"},
         {},
         "1.2.3.4",
         0x01020304,
         "ID Setting Error",
         "7",
         true},
        {"connected: id only", true, "33", {"1", "2", "3", "4"}, 33, {}, 0, "", "33", true},
        {"connected, refused id: stays open",
         true,
         "251",
         {"1", "2", "3", "4"},
         {},
         {},
         0,
         "ID Setting Error",
         "7",
         false},
        {"octets taken modulo 256",
         false,
         "1",
         {"300", "256", "255", "511"},
         1,
         "44.0.255.255",
         0x2C00FFFF,
         "",
         "1",
         true},
        {"empty id: nothing applied",
         false,
         "",
         {"1", "2", "3", "4"},
         {},
         {},
         0,
         "ID Setting Error",
         "7",
         false},
        {"empty octet: nothing applied",
         false,
         "12",
         {"1", "2", "", "4"},
         {},
         {},
         0,
         " Input IP Address",
         "12",
         false},
        {"empty octet while connected is not read",
         true,
         "12",
         {"1", "", "", "4"},
         12,
         {},
         0,
         "",
         "12",
         true},
    };
    // A fresh host and window for each case, so flags, messages and the ID box never carry over
    // from one case to the next.
    for (const Case& c : cases) {
        FakeHost h;
        h.linkUp = c.linkUp;
        TfmNetworkSetup w(h);
        w.show();
        w.findChild<QLineEdit*>("edId")->setText(c.id);
        for (int i = 0; i < 4; ++i) {
            w.findChild<QLineEdit*>(QStringLiteral("edIp%1").arg(i + 1))->setText(c.octets[i]);
        }
        w.bnSetClick();

        // Turns the idSet flag into an optional, so "no ID applied" compares against an empty
        // expectation.
        EXPECT_EQ(h.idSet ? std::optional<int>(h.deviceId) : std::nullopt, c.idApplied) << c.name;
        if (c.address) {
            // When the address is applied, the host gets exactly one reconnect in dotted form and
            // the same text after "IP : " for display.
            EXPECT_EQ(h.reconnected, std::vector<std::string>{*c.address}) << c.name;
            EXPECT_EQ(h.showIpText, "IP : " + *c.address) << c.name;
            EXPECT_TRUE(h.deviceIpSet) << c.name;
            EXPECT_EQ(h.deviceIp, c.deviceIp) << c.name;
        } else {
            EXPECT_TRUE(h.reconnected.empty()) << c.name;
            EXPECT_FALSE(h.deviceIpSet) << c.name;
            EXPECT_TRUE(h.showIpText.empty()) << c.name;
        }
        if (*c.message != '\0') {
            EXPECT_EQ(h.messages, std::vector<std::string>{c.message}) << c.name;
        } else {
            EXPECT_TRUE(h.messages.empty()) << c.name;
        }
        EXPECT_EQ(w.findChild<QLineEdit*>("edId")->text().toStdString(), c.idBoxAfter) << c.name;
        // A closing Set hides the window with Accepted; a refusal or an empty octet keeps it open.
        EXPECT_EQ(!w.isVisible(), c.closes) << c.name;
        if (c.closes) {
            EXPECT_EQ(w.result(), QDialog::Accepted) << c.name;
        }
    }
}

// A click on Set takes the focus from the ID box: Set still reads the ID as typed.
TEST_F(NetworkSetupTest, ClickingSetReadsTheIdAsTyped) {
    struct Case {
        const char* typed;
        std::optional<int> applied;
        const char* idBoxAfter;
        bool message;
    };
    const Case cases[] = {
        {"251", {}, "7", true},     {"999", {}, "7", true},  {"0", {}, "7", true},
        {"250", 250, "250", false}, {"12", 12, "12", false},
    };
    for (const Case& c : cases) {
        FakeHost h;
        TfmNetworkSetup w(h);
        w.show();
        // The window must be active so that the mouse click on Set really moves focus out of the
        // ID box, as it does for a user.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kWaitLimitMs)) << c.typed;
        QLineEdit* id = w.findChild<QLineEdit*>("edId");
        id->setFocus(Qt::MouseFocusReason);
        id->clear();
        QTest::keyClicks(id, c.typed);
        ASSERT_TRUE(id->hasFocus()) << c.typed;
        // If the box's focus-out clamp ran before Set read the ID, "251" would become "250" and be
        // applied; the cases expect a refusal and the box restored to 7.
        QTest::mouseClick(w.findChild<QPushButton*>("bnSet"), Qt::LeftButton);

        EXPECT_EQ(h.idSet ? std::optional<int>(h.deviceId) : std::nullopt, c.applied) << c.typed;
        EXPECT_EQ(h.messages.empty(), !c.message) << c.typed;
        if (c.message) {
            EXPECT_EQ(h.messages, std::vector<std::string>{"ID Setting Error"}) << c.typed;
        }
        EXPECT_EQ(id->text().toStdString(), c.idBoxAfter) << c.typed;
        // With no processor connected the address is applied and the window closes either way.
        EXPECT_FALSE(w.isVisible()) << c.typed;
    }
}

TEST_F(NetworkSetupTest, ExitRestoresTheIdAndAppliesNothing) {
    window.show();
    SetBoxes("77", {"9", "9", "9", "9"});
    window.bnExitClick();
    // Exit puts the ID box back to the host's 7, drops the typed "77", and leaves the address
    // untouched.
    EXPECT_EQ(Box("edId")->text(), "7");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(host.idSet);
    EXPECT_FALSE(host.deviceIpSet);
    EXPECT_TRUE(host.reconnected.empty());
}

TEST_F(NetworkSetupTest, OnlineDisablesTheBoxesInSilver) {
    // The enabled colour is read before any online change, and it must differ from silver or the
    // checks below would prove nothing.
    const QColor normal = Box("edId")->palette().color(QPalette::Base);
    ASSERT_NE(normal, kSilver);
    // Toggling twice in each direction checks that going offline brings back the original colour,
    // not only that going online sets silver.
    for (const bool online : {true, false, true, false}) {
        window.ApplyOnlineState(online);
        EXPECT_EQ(window.findChild<QGroupBox*>("gbIpSetting")->isEnabled(), !online);
        EXPECT_EQ(window.findChild<QRadioButton*>("rbManualSetting")->isEnabled(), !online);
        EXPECT_EQ(window.findChild<QRadioButton*>("rbAutoSetting")->isEnabled(), !online);
        for (const char* name : {"edIp1", "edIp2", "edIp3", "edIp4", "edId"}) {
            EXPECT_EQ(Box(name)->isEnabled(), !online) << name;
            EXPECT_EQ(Box(name)->palette().color(QPalette::Base), online ? kSilver : normal) << name;
        }
    }
}

// Relative luminance and contrast ratio of two colours, as the usual legibility rule defines them.
double Luminance(const QColor& c) {
    // Converts an sRGB channel in 0..1 to linear light; for example 1.0 stays 1.0 and 0.03928
    // divides by 12.92.
    const auto linear = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Adding 0.05 to both keeps the ratio finite; pure white against pure black gives 1.05 / 0.05
    // = 21, the largest ratio possible.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Online the boxes are disabled and silver, and still legible: their text, and the captions of the
// disabled address group, stand out from their backgrounds by at least 4.5:1, in the palette and on
// screen.
TEST_F(NetworkSetupTest, DisabledBoxesStayLegible) {
    constexpr double kLegible = 4.5;
    window.ApplyOnlineState(true);
    for (const char* name : {"edIp1", "edIp2", "edIp3", "edIp4", "edId"}) {
        SCOPED_TRACE(name);
        QLineEdit* box = Box(name);
        ASSERT_FALSE(box->isEnabled());
        const QPalette& p = box->palette();
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), kSilver);
        EXPECT_GE(Contrast(p.color(QPalette::Disabled, QPalette::Text),
                           p.color(QPalette::Disabled, QPalette::Base)),
                  kLegible);

        // What the style paints: the darkest pixel of "188" against the most common one.
        box->setText(QStringLiteral("188"));
        // The style's real painting is grabbed, so a palette that looks right but is ignored when
        // painting still fails.
        const QImage image = box->grab().toImage();
        std::map<QRgb, int> counts;
        QColor darkest = Qt::white;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                ++counts[c.rgb()];
                if (Luminance(c) < Luminance(darkest)) {
                    darkest = c;
                }
            }
        }
        // The most frequent colour in the grab is taken as the background; the digits of "188"
        // cover far fewer pixels than the box's fill.
        const auto background = std::max_element(counts.begin(), counts.end(),
                                                 [](auto& a, auto& b) { return a.second < b.second; });
        EXPECT_EQ(QColor(background->first), kSilver);
        EXPECT_GE(Contrast(darkest, QColor(background->first)), kLegible);
    }
    auto* group = window.findChild<QGroupBox*>("gbIpSetting");
    ASSERT_FALSE(group->isEnabled());
    // Checks the disabled group's own caption and the first label found inside it against their
    // disabled window colours.
    for (const QWidget* w : std::initializer_list<const QWidget*>{group, group->findChild<QLabel*>()}) {
        const QPalette& p = w->palette();
        EXPECT_GE(Contrast(p.color(QPalette::Disabled, QPalette::WindowText),
                           p.color(QPalette::Disabled, QPalette::Window)),
                  kLegible)
            << w->metaObject()->className();
    }
}

TEST_F(NetworkSetupTest, ShowModalFollowsTheOnlineStateAndIgnoresASecondShow) {
    host.online = true;
    host.linkUp = true;
    int nested = -1;
    bool disabledInside = false;
    // The zero-delay timer fires only after ShowModal has started its loop, so these checks run
    // while the window is open and modal.
    QTimer::singleShot(0, &window, [&] {
        disabledInside =
            !Box("edId")->isEnabled() && Box("edIp1")->palette().color(QPalette::Base) == kSilver;
        // A second ShowModal while the window is already shown returns Rejected at once, without
        // nesting another loop.
        nested = window.ShowModal(); // already shown: returns at once
        window.bnSetClick();
    });
    const int result = ShowModalGuarded();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(nested, QDialog::Rejected);
    EXPECT_TRUE(disabledInside);
    EXPECT_TRUE(host.idSet);
    // While online Set still applies the ID shown, which is the host's own 7, but asks for no
    // reconnect because the link is up.
    EXPECT_EQ(host.deviceId, 7);
    EXPECT_TRUE(host.reconnected.empty());

    // Offline again: the next show enables the boxes.
    host.online = false;
    host.linkUp = false;
    bool enabledInside = false;
    // With the host offline, the next showing must enable every box again before the callback
    // looks at them.
    QTimer::singleShot(0, &window, [&] {
        enabledInside = Box("edId")->isEnabled() && Box("edIp4")->isEnabled();
        window.bnExitClick();
    });
    EXPECT_EQ(window.ShowModal(), QDialog::Rejected);
    EXPECT_TRUE(enabledInside);
}

// Every opening starts in the first address box with its whole text selected, ready to be typed
// over: also after the last one ended on Set (clicked) or on Exit (reached with Tab, pressed with
// Enter). Online, with every box disabled, Set has the keyboard.
TEST_F(NetworkSetupTest, EveryOpeningStartsInTheFirstBoxWithItsTextSelected) {
    // Each opening runs inside once the window is active, then returns what the guarded modal
    // showing ended with.
    const auto opened = [&](const std::function<void()>& inside) {
        QTimer::singleShot(0, &window, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window, kWaitLimitMs));
            inside();
        });
        return ShowModalGuarded();
    };
    const auto startsInFirstBox = [&](const char* when) {
        SCOPED_TRACE(when);
        // The default host address fills the first box with a non-empty octet, so a whole
        // selection here means there is text to type over.
        EXPECT_EQ(QApplication::focusWidget(), Box("edIp1"));
        EXPECT_EQ(Box("edIp1")->selectedText(), Box("edIp1")->text());
        EXPECT_FALSE(Box("edIp1")->text().isEmpty());
    };
    // The first opening; Set clicked with the mouse.
    EXPECT_EQ(opened([&] {
                  startsInFirstBox("first opening");
                  QTest::mouseClick(window.findChild<QPushButton*>("bnSet"), Qt::LeftButton);
              }),
              QDialog::Accepted);
    // The next; Tab to Exit past the other boxes and Set, and Enter presses it.
    EXPECT_EQ(opened([&] {
                  startsInFirstBox("after Set");
                  // Six Tabs from the first box reach Exit and five reach Set, following the
                  // window's tab order; the ASSERTs catch any change to that order.
                  for (int i = 0; i < 6; ++i) {
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                  }
                  ASSERT_EQ(QApplication::focusWidget(), window.findChild<QPushButton*>("bnExit"));
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
              }),
              QDialog::Rejected);
    EXPECT_EQ(opened([&] {
                  startsInFirstBox("after Exit");
                  // Enter on Set, reached with Tab, presses it too.
                  for (int i = 0; i < 5; ++i) {
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                  }
                  ASSERT_EQ(QApplication::focusWidget(), window.findChild<QPushButton*>("bnSet"));
                  // The keypad Enter is a different key from Return; Set must respond to both.
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
              }),
              QDialog::Accepted);
    // Online, every box is disabled, so the opening puts focus on Set instead of the first box.
    host.online = true;
    host.linkUp = true;
    EXPECT_EQ(opened([&] {
                  EXPECT_EQ(QApplication::focusWidget(), window.findChild<QPushButton*>("bnSet"));
                  window.bnExitClick();
              }),
              QDialog::Rejected);
}

} // namespace
