#include "ConversationFixture.h"

#include "connection/UsbDeviceController.h"
#include "support/SimReplyFrame.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include <QCoreApplication>
#include <QTest>

std::string TransportName(Transport transport) {
    switch (transport) {
    case Transport::Serial:
        return "Serial";
    case Transport::Net:
        return "Net";
    case Transport::Usb:
        return "Usb";
    }
    return "?";
}

void PrintTo(const Request& request, std::ostream* os) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", request.code);
    *os << code << " [";
    for (size_t i = 0; i < request.data.size(); ++i) {
        *os << (i ? " " : "") << int(request.data[i]);
    }
    *os << "]";
}

std::vector<Request> HandshakeRequests() {
    std::vector<Request> expected{{0x10, {}}, {0x13, {}}, {0x2C, {}}, {0x22, {}}, {0x14, {}}};
    for (uint8_t n = 0; n < 20; ++n) {
        expected.push_back({0x29, {n}});
    }
    for (uint8_t c = 0; c < 19; ++c) {
        expected.push_back({0x27, {c}});
    }
    expected.push_back({0x12, {}});
    return expected;
}

ConversationFixture::ConversationFixture() : conversation(host.Hosts(), hid) {
    host.Attach(&conversation);
    conversation.SetTimings(TestTimings());
    sim.SetFrameObserver([this](const BSTM& f) {
        const LCmd request(f);
        std::lock_guard lock(m_arrivalMutex);
        m_arrivals.emplace_back(request.GetCommand(), Clock::now());
        if (m_probedLink != nullptr) {
            m_waits.push_back({request.GetCommand(), m_probedLink->Timeout(), m_probedLink->Retries()});
        }
    });
    // The processor behind the HID device: each output report carries one request frame, each
    // reply goes back as one input report.
    usbDevice->SetResponder([this](FakeHidDevice& device, const FakeHidDevice::Report& report) {
        if (report.empty()) {
            return;
        }
        sim.Receive(std::span<const uint8_t>(report).subspan(1), [this, &device](const SimWrite& write) {
            FakeHidDevice::Report input(std::max(usbInputReportBytes, write.bytes.size()), 0);
            std::copy(write.bytes.begin(), write.bytes.end(), input.begin());
            device.PushInputReport(std::move(input));
        });
    });
}

ConversationFixture::~ConversationFixture() {
    StopWaitProbe();
    conversation.Disconnect();
    tcp.Stop();
    pty.Stop();
}

ConversationTimings ConversationFixture::TestTimings() {
    ConversationTimings t;
    t.helloSerialMs = 1010;
    t.helloUsbMs = 1020;
    t.helloNetMs = 2010;
    t.identityMs = 2020;
    t.onlineUsbMs = 1030;
    t.onlineOtherMs = 1000;
    t.exchangeMs = 2030;
    t.rereadMs = 1040;
    t.keepAliveIntervalMs = 2040;
    t.chainWatchdogMs = 3000;
    t.netConnectLimitMs = 2050;
    return t;
}

void ConversationFixture::Connect(Transport transport) {
    switch (transport) {
    case Transport::Serial:
        if (!pty.IsRunning()) {
            ASSERT_TRUE(pty.Start());
        }
        conversation.SetComPortName(pty.SlavePath());
        conversation.ConnectSerial();
        break;
    case Transport::Net:
        if (!tcp.IsRunning()) {
            ASSERT_TRUE(tcp.Start()) << tcp.Error();
        }
        conversation.SetNetworkEndpoint("127.0.0.1", tcp.Port());
        conversation.StartNetworkLink();
        ASSERT_TRUE(WaitUntil(
            [this] { return conversation.NetworkClient().GetState() == TcpClient::State::Connected; }));
        conversation.ConnectNet();
        break;
    case Transport::Usb:
        if (hid->Enumerate(0, 0).empty()) {
            hid->Plug("/dev/hidraw-test0", hid::kNarvoVendorId, hid::kNarvoProductId, usbDevice);
        }
        conversation.UsbController().SetReportLengthProbe([](const std::string&) { return std::nullopt; });
        ASSERT_TRUE(conversation.UsbController().Enumerate());
        conversation.ConnectUsb();
        break;
    }
}

bool ConversationFixture::WaitUntil(const std::function<bool()>& condition, int ms) {
    return QTest::qWaitFor(condition, ms);
}

bool ConversationFixture::WaitOnline(int ms) {
    return WaitUntil([this] { return conversation.IsLevelPollRunning(); }, ms);
}

bool ConversationFixture::WaitSettled() {
    if (!WaitOnline() || !WaitUntil([this] { return CountRequests(cmd::kKeepAlive) >= 1; })) {
        return false;
    }
    return WaitLinkIdle();
}

bool ConversationFixture::WaitLinkIdle(int ms) {
    return WaitUntil(
        [this] {
            const Link* link = conversation.OpenLink();
            return link == nullptr || (!link->IsBusy() && link->QueuedCount() == 0);
        },
        ms);
}

bool ConversationFixture::WaitNextPoll(int ms) {
    if (!WaitLinkIdle(ms)) {
        return false;
    }
    const size_t polls = CountRequests(cmd::kLevels);
    return WaitUntil([&] { return CountRequests(cmd::kLevels) > polls; }, ms);
}

void ConversationFixture::LetTimePass(int ms) {
    QTest::qWait(ms);
}

std::vector<Request> ConversationFixture::Requests() const {
    std::vector<Request> out;
    for (const LCmd& c : sim.ReceivedCommands()) {
        out.push_back({c.GetCommand(), c.GetData()});
    }
    return out;
}

std::vector<Request> ConversationFixture::RequestsWithout(uint8_t code) const {
    std::vector<Request> out = Requests();
    std::erase_if(out, [code](const Request& r) { return r.code == code; });
    return out;
}

size_t ConversationFixture::CountRequests(uint8_t code) const {
    const std::vector<Request> all = Requests();
    return static_cast<size_t>(
        std::count_if(all.begin(), all.end(), [code](const Request& r) { return r.code == code; }));
}

std::vector<ConversationFixture::Clock::time_point> ConversationFixture::ArrivalsOf(uint8_t code) const {
    std::lock_guard lock(m_arrivalMutex);
    std::vector<Clock::time_point> out;
    for (const auto& [c, at] : m_arrivals) {
        if (c == code) {
            out.push_back(at);
        }
    }
    return out;
}

void ConversationFixture::StartWaitProbe() {
    std::lock_guard lock(m_arrivalMutex);
    m_probedLink = conversation.OpenLink();
    m_waits.clear();
}

void ConversationFixture::StopWaitProbe() {
    std::lock_guard lock(m_arrivalMutex);
    m_probedLink = nullptr;
}

std::vector<RequestWait> ConversationFixture::TakeRequestWaits() {
    std::lock_guard lock(m_arrivalMutex);
    return std::exchange(m_waits, {});
}

BSTM ConversationFixture::Reply(uint8_t code, std::vector<uint8_t> data, uint8_t source) {
    return MakeReplyFrame(source, code, data);
}
