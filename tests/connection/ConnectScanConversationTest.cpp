// The connect scan driving the real conversation against simulated processors on pseudo-terminals,
// loopback TCP and an in-process HID device.
#include "ConversationFixture.h"
#include "FakeScanLink.h"
#include "ScanConversationHost.h"
#include "connection/ConversationScanLink.h"
#include "connection/UsbDeviceController.h"
#include "connection/windows/ConnectScan.h"
#include "platform/SerialPortList.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::vector<uint8_t> Codes(const SimProcessor& sim) {
    std::vector<uint8_t> codes;
    for (const LCmd& c : sim.ReceivedCommands()) {
        codes.push_back(c.GetCommand());
    }
    return codes;
}

std::vector<Request> RequestsOf(const SimProcessor& sim) {
    std::vector<Request> out;
    for (const LCmd& c : sim.ReceivedCommands()) {
        out.push_back({c.GetCommand(), c.GetData()});
    }
    return out;
}

class ConnectScanConversationTest : public ::testing::Test {
protected:
    struct SerialProcessor {
        SimProcessor sim;
        SimPtyRunner pty{sim};
    };

    ConnectScanConversationTest()
        : conversation(recorder.Hosts(), hid), link(conversation, [this] { return netAddress; }),
          scan(link, [this] { return ports; }) {
        recorder.Attach(&conversation);
        conversation.SetConnectWindow(&host);
        host.SetScan(&scan);
        scan.SetView(&view);
        view.onClose = [this] { host.connectVisible = false; };

        conversation.SetTimings(ConversationFixture::LongTimings());

        ConnectScanTimings s;
        // As long as any wait of a test: an answered attempt ends with the hello and identity,
        // however slow the machine makes them.
        s.usbWatchdogMs = kWaitLimitMs;
        s.netWatchdogMs = kWaitLimitMs;
        s.serialWatchdogMs = kWaitLimitMs;
        s.connectDelayMs = 20;
        s.runDelayMs = 20;
        s.linkBrokenDelayMs = 20;
        scan.SetTimings(s);
    }

    ~ConnectScanConversationTest() override {
        scan.Stop();
        conversation.Disconnect();
        conversation.CloseAllLinks();
        tcp.Stop();
        for (auto& p : serial) {
            p->pty.Stop();
        }
    }

    // Starts n processors on pseudo-terminals and offers their ports in reverse order; returns
    // them in the order the scan tries them.
    std::vector<SimProcessor*> StartSerial(int n) {
        std::map<std::string, SimProcessor*> byPath;
        for (int i = 0; i < n; ++i) {
            serial.push_back(std::make_unique<SerialProcessor>());
            EXPECT_TRUE(serial.back()->pty.Start());
            byPath[serial.back()->pty.SlavePath()] = &serial.back()->sim;
        }
        ports.clear();
        for (auto it = serial.rbegin(); it != serial.rend(); ++it) {
            ports.push_back((*it)->pty.SlavePath());
        }
        order = SortSerialPorts(ports);
        std::vector<SimProcessor*> sims;
        for (const std::string& path : order) {
            sims.push_back(byPath[path]);
        }
        return sims;
    }

    void StartNetwork() {
        ASSERT_TRUE(tcp.Start()) << tcp.Error();
        conversation.SetNetworkEndpoint("127.0.0.1", tcp.Port());
        netAddress = true;
    }

    void PlugUsb() {
        usbDevice->SetResponder([this](FakeHidDevice& device, const FakeHidDevice::Report& report) {
            if (report.empty()) {
                return;
            }
            usbSim.Receive(std::span<const uint8_t>(report).subspan(1), [&device](const SimWrite& write) {
                FakeHidDevice::Report input(std::max<size_t>(64, write.bytes.size()), 0);
                std::copy(write.bytes.begin(), write.bytes.end(), input.begin());
                device.PushInputReport(std::move(input));
            });
        });
        hid->Plug("/dev/hidraw-test0", hid::kNarvoVendorId, hid::kNarvoProductId, usbDevice);
        conversation.UsbController().SetReportLengthProbe([](const std::string&) { return std::nullopt; });
        ASSERT_TRUE(conversation.UsbController().Enumerate());
    }

    void SetWatchdogs(int usb, int net, int serialMs) {
        ConnectScanTimings t = scan.Timings();
        t.usbWatchdogMs = usb;
        t.netWatchdogMs = net;
        t.serialWatchdogMs = serialMs;
        scan.SetTimings(t);
    }

    static bool WaitUntil(const std::function<bool()>& condition, int ms = kWaitLimitMs) {
        return QTest::qWaitFor(condition, ms);
    }
    // Until the level poll runs; fails at once when the scan has ended without a link.
    ::testing::AssertionResult WaitOnline(int ms = kWaitLimitMs) {
        bool ended = false;
        WaitUntil(
            [&] {
                if (conversation.IsLevelPollRunning()) {
                    return true;
                }
                ended = !scan.IsScanning() && !conversation.HasLink();
                return ended;
            },
            ms);
        if (conversation.IsLevelPollRunning()) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << (ended ? "the scan ended without a link" : "not online within the wait limit")
               << " (status " << static_cast<int>(view.status) << ", " << host.connectResults.size()
               << " attempts reported)";
    }
    // Nothing is left that could act later: no link, and every timer of the scan and of the
    // conversation idle.
    bool IsQuiet() {
        for (OneShotTimer* timer : {&scan.ConnectTimer(), &scan.WatchDogTimer(), &scan.RunUsbConnectTimer(),
                                    &scan.RunNetConnectTimer(), &scan.RunComConnectTimer(),
                                    &scan.LinkBrokenTimer(), &conversation.DisconnectTimer(),
                                    &conversation.LinkBrokenTimer(), &conversation.ComScanTimer()}) {
            if (timer->IsEnabled()) {
                return false;
            }
        }
        return !conversation.HasLink();
    }

    RecordingConversationHost recorder;
    ScanConversationHost host;
    std::shared_ptr<FakeHidBackend> hid = std::make_shared<FakeHidBackend>();
    Conversation conversation;
    bool netAddress = false;
    std::vector<std::string> ports;
    std::vector<std::string> order;
    ConversationScanLink link;
    ConnectScan scan;
    RecordingScanView view;

    std::vector<std::unique_ptr<SerialProcessor>> serial;
    SimProcessor netSim;
    SimTcpRunner tcp{netSim};
    SimProcessor usbSim;
    std::shared_ptr<FakeHidDevice> usbDevice = std::make_shared<FakeHidDevice>();
};

TEST_F(ConnectScanConversationTest, ConnectsToTheSecondPortAfterASilentFirstOne) {
    const std::vector<SimProcessor*> sims = StartSerial(2);
    sims[0]->SetFaults(MakeFaults([](SimFaults& f) { f.silent = true; }));
    // The silent port's hello waits briefly: its missing reply ends the attempt. The next attempt,
    // opened once that result is in, waits as long as ever.
    const ConversationTimings usual = conversation.Timings();
    ConversationTimings first = usual;
    first.helloSerialMs = 300;
    conversation.SetTimings(first);
    host.onConnectResult = [this, usual](int) { conversation.SetTimings(usual); };

    scan.btnOKClick();
    ASSERT_TRUE(WaitOnline());

    EXPECT_EQ(view.statuses, (std::vector<std::string>{"Serial " + order[0], "Serial " + order[1]}));
    EXPECT_EQ(view.candidates, (std::vector<std::string>{"1/2", "2/2"}));
    EXPECT_EQ(view.closes, 1);
    EXPECT_TRUE(scan.ScanSucceeded());
    // The silent port got its hello and nothing more; its missing reply ended the attempt.
    EXPECT_EQ(Codes(*sims[0]), std::vector<uint8_t>{cmd::kHello});
    EXPECT_EQ(host.connectResults, (std::vector<int>{0, 1}));
    const std::vector<Request> expected = HandshakeRequests();
    ASSERT_TRUE(WaitUntil([&] { return sims[1]->ReceivedCount() >= expected.size(); }));
    const std::vector<Request> got = RequestsOf(*sims[1]);
    EXPECT_EQ(std::vector<Request>(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(recorder.interfaceText, QString::fromStdString(order[1]));
    EXPECT_FALSE(scan.WatchDogTimer().IsEnabled());
}

TEST_F(ConnectScanConversationTest, ConnectsOverTheNetworkOnLoopback) {
    StartNetwork();
    // The network client connects before the attempt's link opens, as in the editor, where it
    // has the run delay for it: here the delay lasts until the client is connected.
    ConnectScanTimings t = scan.Timings();
    t.runDelayMs = kWaitLimitMs;
    scan.SetTimings(t);

    scan.btnOKClick();
    ASSERT_TRUE(
        WaitUntil([this] { return conversation.NetworkClient().GetState() == TcpClient::State::Connected; }));
    ASSERT_TRUE(scan.RunNetConnectTimer().IsEnabled());
    scan.tmRunNetConnectTimer();
    ASSERT_TRUE(WaitOnline());

    EXPECT_EQ(scan.Extra(), ConnectScan::ExtraCandidate::Net);
    EXPECT_EQ(view.statuses, std::vector<std::string>{"Net"});
    EXPECT_EQ(view.candidates, std::vector<std::string>{"1/1"});
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(recorder.interfaceText, QStringLiteral("NET"));
    EXPECT_TRUE(host.scanTexts.contains(QStringLiteral("Connecting IP:127.0.0.1")));
    const std::vector<Request> expected = HandshakeRequests();
    ASSERT_TRUE(WaitUntil([&] { return netSim.ReceivedCount() >= expected.size(); }));
    const std::vector<Request> got = RequestsOf(netSim);
    EXPECT_EQ(std::vector<Request>(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
}

// A silent processor: the attempt ends at the watchdog of its kind of link, well before the link's
// own hello time-out; with no other candidate the window reports that no device was found, and
// nothing is tried after that.
class ConnectScanWatchdogTest : public ConnectScanConversationTest,
                                public ::testing::WithParamInterface<Transport> {};

TEST_P(ConnectScanWatchdogTest, ASilentProcessorEndsAtItsWatchdogAndNoDeviceIsFound) {
    constexpr int kUsbMs = 300;
    constexpr int kNetMs = 400;
    constexpr int kSerialMs = 500;
    SetWatchdogs(kUsbMs, kNetMs, kSerialMs);
    ConversationTimings ct = conversation.Timings();
    // The watchdog alone ends the attempt: the hello waits far longer, whatever the load.
    ct.helloSerialMs = ct.helloUsbMs = ct.helloNetMs = kWaitLimitMs;
    conversation.SetTimings(ct);
    const auto silent = MakeFaults([](SimFaults& f) { f.silent = true; });

    SimProcessor* sim = nullptr;
    int watchdogMs = 0;
    std::string status;
    switch (GetParam()) {
    case Transport::Serial:
        sim = StartSerial(1).front();
        watchdogMs = kSerialMs;
        status = "Serial " + order[0];
        break;
    case Transport::Net:
        StartNetwork();
        conversation.StartNetworkLink();
        ASSERT_TRUE(WaitUntil(
            [this] { return conversation.NetworkClient().GetState() == TcpClient::State::Connected; }));
        sim = &netSim;
        watchdogMs = kNetMs;
        status = "Net";
        break;
    case Transport::Usb:
        PlugUsb();
        sim = &usbSim;
        watchdogMs = kUsbMs;
        status = "Usb";
        break;
    }
    sim->SetFaults(silent);

    const auto start = Clock::now();
    scan.btnOKClick();
    ASSERT_TRUE(WaitUntil([this] { return view.status == ScanStatus::NoDevice; }));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(watchdogMs));

    EXPECT_EQ(view.statuses, (std::vector<std::string>{status, "NoDevice"}));
    EXPECT_EQ(view.candidates, (std::vector<std::string>{"1/1", ""}));
    EXPECT_TRUE(view.buttonsEnabled);
    // The watchdog, not a failure report, ended it: the hello's own time-out would have reported.
    EXPECT_TRUE(host.connectResults.empty());
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(scan.WatchDogTimer().IsEnabled());
    ASSERT_TRUE(WaitUntil([this] { return IsQuiet(); })); // nothing can try the processor again
    EXPECT_EQ(Codes(*sim), std::vector<uint8_t>{cmd::kHello});
    EXPECT_FALSE(conversation.HasLink());
}

INSTANTIATE_TEST_SUITE_P(Links, ConnectScanWatchdogTest,
                         ::testing::Values(Transport::Serial, Transport::Net, Transport::Usb),
                         [](const ::testing::TestParamInfo<Transport>& info) {
                             return TransportName(info.param);
                         });

TEST_F(ConnectScanConversationTest, AProcessorWithAnotherDeviceIdIsDroppedAtOnce) {
    // Long past the wait for the second port below: it is reached only through the first attempt's
    // failure report (its result 0), never through its watchdog.
    SetWatchdogs(2 * kWaitLimitMs, 2 * kWaitLimitMs, 2 * kWaitLimitMs);
    const std::vector<SimProcessor*> sims = StartSerial(2);
    sims[0]->SetFaults(MakeFaults([](SimFaults& f) { f.replyFromId = 7; }));

    scan.btnOKClick();
    ASSERT_TRUE(WaitOnline());
    EXPECT_EQ(Codes(*sims[0]), std::vector<uint8_t>{cmd::kHello});
    EXPECT_EQ(host.connectResults, (std::vector<int>{0, 1}));
    EXPECT_EQ(view.candidates, (std::vector<std::string>{"1/2", "2/2"}));
    EXPECT_EQ(recorder.interfaceText, QString::fromStdString(order[1]));
}

// "Demo" while a processor is about to answer: its link ends, it never connects later, and the
// next port is never tried. (The watchdogs stay the fixture's, longer than any wait: one that ran
// out before Demo would try the next port itself.)
TEST_F(ConnectScanConversationTest, DemoMidScanLeavesNoAttemptThatCouldConnectLater) {
    const std::vector<SimProcessor*> sims = StartSerial(2);
    sims[0]->SetFaults(MakeFaults([](SimFaults& f) { f.delay = 400ms; }));
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    sims[0]->SetWriteObserver([answered](const BSTM&) { *answered = true; });

    scan.btnOKClick();
    ASSERT_TRUE(WaitUntil([&] { return sims[0]->ReceivedCount() >= 1; }));
    scan.Stop();
    EXPECT_FALSE(conversation.HasLink());

    ASSERT_TRUE(WaitUntil([this] { return IsQuiet(); }));
    // The delayed reply comes with no link, and no timer that could open one, left to take it.
    ASSERT_TRUE(WaitUntil([&] { return answered->load(); })) << "the processor never answered";
    // Whatever it could still bring has no later event to mark it: a busy machine only makes this
    // pause too short to see it, never the checks below fail.
    QTest::qWait(100);
    EXPECT_TRUE(IsQuiet());
    EXPECT_FALSE(conversation.IsLinkUp());
    EXPECT_FALSE(conversation.IsOnline());
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_EQ(Codes(*sims[0]), std::vector<uint8_t>{cmd::kHello});
    EXPECT_EQ(sims[1]->ReceivedCount(), 0U);
    EXPECT_TRUE(host.connectResults.empty());
    EXPECT_EQ(view.closes, 0);
}

// A refused identity ends the scan like an answer: the conversation says farewell, shows the
// error and disconnects; the window shows the broken link, and the next port is never tried.
TEST_F(ConnectScanConversationTest, ARefusedIdentityEndsTheScanAndTriesNoOtherPort) {
    const std::vector<SimProcessor*> sims = StartSerial(2);
    sims[0]->SetIdentity("Wrong unit");

    scan.btnOKClick();
    ASSERT_TRUE(WaitUntil([this] { return view.status == ScanStatus::LinkBroken; }));
    // The farewell reached the processor, and nothing is left to try the next port.
    ASSERT_TRUE(WaitUntil([&] { return IsQuiet() && sims[0]->ReceivedCount() >= 3; }));
    EXPECT_EQ(recorder.information, QStringList{QStringLiteral("Unit's Type Error !!")});
    EXPECT_EQ(host.connectWindowHides, 1);
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(view.status, ScanStatus::LinkBroken);
    EXPECT_TRUE(view.buttonsEnabled);
    EXPECT_FALSE(scan.ScanSucceeded());
    EXPECT_FALSE(conversation.HasLink());
    EXPECT_FALSE(conversation.IsOnline());
    const std::vector<uint8_t> codes = Codes(*sims[0]);
    ASSERT_GE(codes.size(), 3U);
    EXPECT_EQ(std::vector<uint8_t>(codes.begin(), codes.begin() + 3),
              (std::vector<uint8_t>{cmd::kHello, cmd::kIdentity, cmd::kFarewell}));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), cmd::kHello), 1);
    EXPECT_EQ(sims[1]->ReceivedCount(), 0U);
}

} // namespace
