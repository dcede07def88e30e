/*
 * Builds the main window for tests with no working connection. The options supply a HID backend
 * that finds and opens nothing, a network address on loopback port 9, and the real form installer,
 * file device and code-page chooser. MakeOfflineWindow stops the start-up connect timer before
 * creating the dialogs, so a test connects only through ConnectToSimulatedProcessor. That function
 * sets the long timings before naming the port and connecting. The fixture shows the window, waits
 * for it to become active, and moves focus to the link button, asserting each step.
 */
#include "OfflineWindow.h"

#include "app/EditorStart.h"
#include "connection/Conversation.h"
#include "controls/Controls.h"
#include "form/MainForm.h"
#include "platform/HidBackend.h"
#include "platform/PosixFileDevice.h"
#include "window/AppWindows.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

namespace {

// Enumerate returns an empty list for any vendor and product ids, and Open returns null for any
// path, so USB discovery never yields a device.
class NoHid : public HidBackend {
public:
    std::vector<HidDeviceInfo> Enumerate(uint16_t, uint16_t) override { return {}; }
    std::unique_ptr<HidDevice> Open(const std::string&) override { return nullptr; }
};

} // namespace

MainWindowOptions OfflineWindowOptions() {
    MainWindowOptions options;
    options.connection.netAddress = "127.0.0.1";
    options.connection.netPort = 9;
    options.hidBackend = std::make_shared<NoHid>();
    options.installForm = [](QScrollArea& scroller) { return InstallMainForm(scroller); };
    options.files = std::make_shared<PosixFileDevice>();
    options.chooseCodePage = ChooseNameCodePage;
    return options;
}

void StopStartTimer(TfmMain& main) {
    // findChild returns null when no timer carries that object name; the window then keeps its
    // start-up timer running.
    if (auto* timer = main.findChild<OneShotTimer*>(QStringLiteral("tmStartConnect"))) {
        timer->SetEnabled(false);
    }
}

std::unique_ptr<TfmMain> MakeOfflineWindow() {
    auto main = std::make_unique<TfmMain>(OfflineWindowOptions());
    StopStartTimer(*main);
    CreateAppWindows(*main);
    return main;
}

ConversationTimings LongConversationTimings() {
    ConversationTimings timings;
    timings.helloSerialMs = kWaitLimitMs;
    timings.identityMs = kWaitLimitMs;
    timings.onlineOtherMs = kWaitLimitMs;
    timings.exchangeMs = kWaitLimitMs;
    timings.rereadMs = kWaitLimitMs;
    // An idle link's keep-alive waits a time of the link's own (2 s on a serial port) for its
    // answer: none goes out while a test runs.
    timings.keepAliveIntervalMs = kWaitLimitMs;
    return timings;
}

void ConnectToSimulatedProcessor(TfmMain& main, const std::string& port) {
    Conversation& conversation = main.GetConversation();
    // The timings go in before the port name and the connect, so the very first hello already
    // waits the long limit.
    conversation.SetTimings(LongConversationTimings());
    conversation.SetComPortName(port);
    conversation.ConnectSerial();
}

void OfflineWindowAtLink::SetUp() {
    main = MakeOfflineWindow();
    main->show();
    // A fatal assertion in SetUp ends SetUp, and gtest then skips the test body.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kWaitLimitMs));
    link = main->findChild<BitmapButton*>(QStringLiteral("rzbMenuLink"));
    ASSERT_NE(link, nullptr);
    link->setFocus(Qt::TabFocusReason);
    // This confirms that focus really arrived, since setFocus has no effect on a widget that
    // cannot take it.
    ASSERT_EQ(QApplication::focusWidget(), link);
}

void OfflineWindowAtLink::TearDown() {
    if (main != nullptr) {
        // The null check covers a SetUp that ended before the window existed.
        main->SetQuitFlag(1);
    }
}
