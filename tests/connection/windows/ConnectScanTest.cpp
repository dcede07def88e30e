// The connect scan against a scripted conversation: the order of the candidates, the watchdog of
// each kind of link, the ways an attempt ends, and that nothing is tried any more once the scan
// is over.
#include "connection/windows/ConnectScan.h"

#include "connection/FakeScanLink.h"
#include "support/WaitLimit.h"

#include <ostream>

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Short steps between attempts, and watchdogs far beyond any wait of a test: an attempt ends only
// as the test makes it end (an outcome reported, its watchdog fired by the test), never because a
// busy machine kept the test waiting.
ConnectScanTimings LongWatchdogs() {
    ConnectScanTimings t;
    t.usbWatchdogMs = 10 * kWaitLimitMs;
    t.netWatchdogMs = 10 * kWaitLimitMs;
    t.serialWatchdogMs = 10 * kWaitLimitMs;
    t.connectDelayMs = 5;
    t.runDelayMs = 5;
    t.linkBrokenDelayMs = 5;
    return t;
}

// For the tests of the watchdogs themselves, whose candidates never answer: short and distinct, so
// an attempt shows which one it armed.
ConnectScanTimings ShortWatchdogs() {
    ConnectScanTimings t = LongWatchdogs();
    t.usbWatchdogMs = 150;
    t.netWatchdogMs = 120;
    t.serialWatchdogMs = 180;
    return t;
}

class ConnectScanTest : public ::testing::Test {
protected:
    ConnectScanTest() : scan(link, [this] { return ports; }) {
        scan.SetView(&view);
        scan.SetTimings(LongWatchdogs());
    }

    bool WaitUntil(const std::function<bool()>& condition, int ms = kWaitLimitMs) {
        return QTest::qWaitFor(condition, ms);
    }
    bool WaitScanOver() {
        return WaitUntil([this] { return !scan.IsScanning() && !scan.ConnectTimer().IsEnabled(); });
    }
    // Every timer of the scan is off: nothing can start an attempt any more.
    bool AllTimersOff() {
        return !scan.ConnectTimer().IsEnabled() && !scan.WatchDogTimer().IsEnabled() &&
               !scan.RunUsbConnectTimer().IsEnabled() && !scan.RunNetConnectTimer().IsEnabled() &&
               !scan.RunComConnectTimer().IsEnabled();
    }

    std::vector<std::string> ports;
    FakeScanLink link;
    RecordingScanView view;
    ConnectScan scan;
};

struct OrderCase {
    const char* name;
    bool hid;
    bool net;
    std::vector<std::string> ports; // as the provider gives them
    std::vector<std::string> attempts;
    std::vector<int> watchdogs; // the interval each attempt armed
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class ConnectScanOrderTest : public ConnectScanTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ConnectScanOrderTest, TriesEveryCandidateInOrderEachUnderItsWatchdogThenReportsNoDevice) {
    const OrderCase& c = GetParam();
    scan.SetTimings(ShortWatchdogs()); // no candidate answers: each attempt ends at its watchdog
    link.hid = c.hid;
    link.net = c.net;
    ports = c.ports;
    std::vector<int> armed;
    link.onCall = [&](const std::string& what) {
        if (what.starts_with("Connect")) {
            armed.push_back(scan.WatchDogTimer().GetInterval());
            EXPECT_TRUE(scan.WatchDogTimer().IsEnabled());
        }
    };

    scan.btnOKClick();
    const int n = static_cast<int>(c.attempts.size());
    EXPECT_EQ(scan.CandidateCount(), n);
    EXPECT_FALSE(view.buttonsEnabled);
    ASSERT_TRUE(WaitScanOver());

    EXPECT_EQ(link.Attempts(), c.attempts);
    EXPECT_EQ(armed, c.watchdogs);
    ASSERT_FALSE(link.calls.empty());
    EXPECT_EQ(link.calls.front().what, "StartNetworkLink");
    // Each attempt's link is ended before the next one opens.
    EXPECT_EQ(link.Count("Disconnect"), n);
    std::vector<std::string> candidates;
    for (int i = 1; i <= n; ++i) {
        candidates.push_back(std::to_string(i) + "/" + std::to_string(n));
    }
    candidates.push_back("");
    EXPECT_EQ(view.candidates, candidates);
    EXPECT_EQ(view.status, ScanStatus::NoDevice);
    EXPECT_TRUE(view.buttonsEnabled);
    EXPECT_EQ(view.progress, n);
    EXPECT_EQ(view.progressMax, n);
    EXPECT_FALSE(scan.ScanSucceeded());

    // The scan is over for good: no late watchdog shows anything or ends anything again.
    EXPECT_TRUE(AllTimersOff());
    const size_t calls = link.calls.size();
    const size_t statuses = view.statuses.size();
    // With every timer off nothing can act; this only lets a stray queued call show.
    QTest::qWait(300);
    EXPECT_EQ(link.calls.size(), calls);
    EXPECT_EQ(view.statuses.size(), statuses);
}

const ConnectScanTimings kT = ShortWatchdogs();

INSTANTIATE_TEST_SUITE_P(
    Candidates, ConnectScanOrderTest,
    ::testing::Values(
        // A held HID device wins over a network address; the ports follow in number order.
        OrderCase{"UsbThenPorts",
                  true,
                  true,
                  {"/dev/ttyUSB12", "/dev/ttyUSB3"},
                  {"Usb", "/dev/ttyUSB3", "/dev/ttyUSB12"},
                  {kT.usbWatchdogMs, kT.serialWatchdogMs, kT.serialWatchdogMs}},
        OrderCase{"NetThenPort",
                  false,
                  true,
                  {"/dev/ttyACM1"},
                  {"Net", "/dev/ttyACM1"},
                  {kT.netWatchdogMs, kT.serialWatchdogMs}},
        OrderCase{"PortsOnly",
                  false,
                  false,
                  {"/dev/ttyUSB1", "/dev/ttyUSB0"},
                  {"/dev/ttyUSB0", "/dev/ttyUSB1"},
                  {kT.serialWatchdogMs, kT.serialWatchdogMs}},
        OrderCase{"UsbAlone", true, false, {}, {"Usb"}, {kT.usbWatchdogMs}},
        OrderCase{"NetAlone", false, true, {}, {"Net"}, {kT.netWatchdogMs}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(ConnectScanTest, WithoutAnyCandidateReportsNoDeviceAtOnceAndOpensNothing) {
    scan.btnOKClick();
    EXPECT_EQ(view.status, ScanStatus::NoDevice);
    EXPECT_EQ(view.candidates, std::vector<std::string>{""});
    ASSERT_TRUE(WaitUntil([this] { return view.buttonsEnabled; }));
    EXPECT_TRUE(link.Attempts().empty());
    EXPECT_TRUE(AllTimersOff());
}

// The watchdogs are ten times the wait's limit: a scan that waited for one would not be over in it.
TEST_F(ConnectScanTest, AFailedAttemptMovesOnWithoutWaitingForItsWatchdog) {
    ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    link.onCall = [&](const std::string& what) {
        if (what.starts_with("ConnectSerial")) {
            scan.ConnectResult(0);
        }
    };
    scan.btnOKClick();
    ASSERT_TRUE(WaitScanOver());
    EXPECT_EQ(link.Attempts(), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
    EXPECT_EQ(view.status, ScanStatus::NoDevice);
}

// A failure that arrives once its attempt has ended (its watchdog fired, its link was closed, the
// next port was chosen) belongs to the earlier candidate and must not cut the next attempt short.
// The test fires each watchdog itself, so the next attempt may end only that way.
TEST_F(ConnectScanTest, AFailureOfAnEarlierCandidateNeverEndsTheNextAttempt) {
    ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    link.onCall = [&](const std::string& what) {
        if (what == "Disconnect" || what == "SetComPortName /dev/ttyUSB1") {
            scan.ConnectResult(0);
        }
    };
    scan.btnOKClick();
    ASSERT_TRUE(WaitUntil([this] { return link.Attempts().size() == 1; }));
    ASSERT_TRUE(scan.WatchDogTimer().IsEnabled());
    scan.tmWatchDogTimer(); // the first port never answered
    // The next attempt opens its link, unless a late failure ended it first and the scan with it.
    ASSERT_TRUE(WaitUntil([this] { return link.Attempts().size() == 2 || !scan.IsScanning(); }));
    ASSERT_EQ(link.Attempts(), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
    // Past every step the scan takes on its own between attempts (due timers fire in the order of
    // their deadlines, however busy the machine), the attempt still waits for its watchdog.
    bool passed = false;
    const int steps = scan.Timings().connectDelayMs + scan.Timings().runDelayMs;
    QTimer::singleShot(10 * steps, Qt::PreciseTimer, [&passed] { passed = true; });
    ASSERT_TRUE(WaitUntil([&passed] { return passed; }));
    EXPECT_TRUE(scan.IsAttemptUnderWay());
    EXPECT_TRUE(scan.WatchDogTimer().IsEnabled());
    EXPECT_EQ(link.Count("Disconnect"), 1);
    scan.tmWatchDogTimer();
    ASSERT_TRUE(WaitScanOver());
    EXPECT_EQ(link.Count("Disconnect"), 2);
    EXPECT_EQ(view.status, ScanStatus::NoDevice);
}

TEST_F(ConnectScanTest, AnAnswerEndsTheScanForGoodAndClosesTheWindow) {
    ports = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"};
    link.onCall = [&](const std::string& what) {
        if (what == "ConnectSerial /dev/ttyUSB0") {
            scan.ConnectResult(0); // nothing there
        } else if (what == "ConnectSerial /dev/ttyUSB1") {
            scan.ConnectResult(1);
        }
    };
    scan.btnOKClick();
    ASSERT_TRUE(WaitUntil([this] { return view.closes == 1; }));
    EXPECT_TRUE(scan.ScanSucceeded());
    EXPECT_TRUE(AllTimersOff());
    const size_t calls = link.calls.size();
    QTest::qWait(400); // with every timer off nothing can act; lets a stray queued call show
    EXPECT_EQ(link.calls.size(), calls);
    EXPECT_EQ(link.Attempts(), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
    EXPECT_EQ(link.Count("Disconnect"), 1); // only the first attempt's link was ended
    EXPECT_EQ(view.closes, 1);

    // A refused identity: the conversation disconnects and reports the broken link; the window
    // shows it, and still nothing else is tried.
    scan.EnterLinkBroken();
    ASSERT_TRUE(WaitUntil([this] { return view.status == ScanStatus::LinkBroken; }));
    EXPECT_FALSE(scan.ScanSucceeded());
    EXPECT_TRUE(view.buttonsEnabled);
    ASSERT_FALSE(view.candidates.empty());
    EXPECT_EQ(view.candidates.back(), "");
    ASSERT_TRUE(WaitUntil([this] { return AllTimersOff() && !scan.LinkBrokenTimer().IsEnabled(); }));
    QTest::qWait(400); // lets a stray queued call show
    EXPECT_EQ(link.calls.size(), calls);
}

// "Demo" in the middle of a scan ends it: the attempt under way loses its link and no watchdog
// or pending step starts another one, so no processor can connect behind the user's back.
struct DemoCase {
    const char* name;
    const char* stopAfter; // the call after which the user presses "Demo"
    int runDelayMs;
    int attempts; // attempts opened by then
};

void PrintTo(const DemoCase& c, std::ostream* os) {
    *os << c.name;
}

class ConnectScanDemoTest : public ConnectScanTest, public ::testing::WithParamInterface<DemoCase> {};

TEST_P(ConnectScanDemoTest, DemoEndsTheScanAndTheAttemptUnderWay) {
    ConnectScanTimings t = LongWatchdogs();
    t.runDelayMs = GetParam().runDelayMs;
    scan.SetTimings(t);
    ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    bool stop = false;
    link.onCall = [&](const std::string& what) { stop = stop || what == GetParam().stopAfter; };
    scan.btnOKClick();
    ASSERT_TRUE(WaitUntil([&] { return stop; }));
    ASSERT_EQ(static_cast<int>(link.Attempts().size()), GetParam().attempts);
    const int disconnects = link.Count("Disconnect");
    scan.Stop();
    EXPECT_EQ(link.Count("Disconnect"), disconnects + 1);
    EXPECT_FALSE(scan.IsScanning());
    EXPECT_TRUE(AllTimersOff());

    const size_t calls = link.calls.size();
    QTest::qWait(500); // with every timer off nothing can act; lets a stray queued call show
    EXPECT_EQ(link.calls.size(), calls);
    EXPECT_EQ(static_cast<int>(link.Attempts().size()), GetParam().attempts);
    EXPECT_EQ(view.closes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, ConnectScanDemoTest,
    ::testing::Values(DemoCase{"AttemptUnderWay", "ConnectSerial /dev/ttyUSB0", 5, 1},
                      DemoCase{"BeforeTheLinkOpens", "SetComPortName /dev/ttyUSB0", 200, 0}),
    [](const ::testing::TestParamInfo<DemoCase>& info) { return std::string(info.param.name); });

// A serial port that does not open shows the broken link with the buttons enabled; the scan goes
// on with the next port when that attempt's watchdog fires. The test fires each watchdog itself,
// once it has seen what the attempt shows: the scan cannot move on behind its back.
TEST_F(ConnectScanTest, APortThatDoesNotOpenShowsTheBrokenLinkAndTheScanGoesOnAtItsWatchdog) {
    ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    link.onCall = [&](const std::string& what) {
        if (what == "ConnectSerial /dev/ttyUSB0") {
            scan.EnterLinkBroken();
        }
    };
    scan.btnOKClick();
    ASSERT_TRUE(WaitUntil([this] { return view.status == ScanStatus::LinkBroken; }));
    EXPECT_TRUE(view.buttonsEnabled);
    ASSERT_FALSE(view.candidates.empty());
    EXPECT_EQ(view.candidates.back(), "");
    EXPECT_TRUE(scan.IsScanning());
    // Only the watchdog moves the scan on.
    ASSERT_TRUE(scan.WatchDogTimer().IsEnabled());
    EXPECT_EQ(link.Attempts(), (std::vector<std::string>{"/dev/ttyUSB0"}));
    scan.tmWatchDogTimer();
    ASSERT_TRUE(WaitUntil([this] { return link.Attempts().size() == 2; }));
    ASSERT_TRUE(scan.WatchDogTimer().IsEnabled());
    scan.tmWatchDogTimer();
    ASSERT_TRUE(WaitScanOver());
    EXPECT_EQ(link.Attempts(), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
    EXPECT_EQ(view.candidates, (std::vector<std::string>{"1/2", "", "2/2", ""}));
    EXPECT_EQ(view.status, ScanStatus::NoDevice);
}

TEST_F(ConnectScanTest, ScanningAgainEndsTheEarlierAttemptAndStartsFromTheFirstCandidate) {
    ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    bool nothingThere = false; // from the second scan on, every port fails at once
    link.onCall = [&](const std::string& what) {
        if (nothingThere && what.starts_with("ConnectSerial")) {
            scan.ConnectResult(0);
        }
    };
    scan.btnOKClick();
    ASSERT_TRUE(WaitUntil([this] { return link.Attempts().size() == 1; }));
    scan.EnterLinkBroken(); // the buttons come back while the attempt runs
    ASSERT_TRUE(WaitUntil([this] { return view.buttonsEnabled; }));
    const int disconnects = link.Count("Disconnect");
    nothingThere = true;
    scan.btnOKClick();
    EXPECT_EQ(link.Count("Disconnect"), disconnects + 1);
    EXPECT_EQ(link.Count("StartNetworkLink"), 2);
    EXPECT_FALSE(view.buttonsEnabled);
    EXPECT_EQ(scan.Position(), 1);
    ASSERT_FALSE(view.candidates.empty());
    EXPECT_EQ(view.candidates.back(), "1/2");
    ASSERT_TRUE(WaitScanOver());
    EXPECT_EQ(link.Attempts(), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB1"}));
}

} // namespace
