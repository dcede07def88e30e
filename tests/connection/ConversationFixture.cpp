/*
 * Test support for the conversation tests: it drives the conversation against a simulated
 * processor reached over a pseudo-terminal, a local TCP server or a fake HID device, and offers
 * polling waits and views of what the processor received. The constructor hooks the simulator's
 * frame observer and the fake device's responder, so every frame that reaches the processor is
 * logged with its arrival time under one mutex that the readers below also take. StartProcessor
 * must bring up the matching side before any Connect variant opens a link. ConnectHooked slips a
 * HookedTransport under the link, so tests can hold writes back and then check, with
 * WaitWritesArrived, which written frames arrived.
 */
#include "ConversationFixture.h"

#include "connection/UsbDeviceController.h"
#include "link/LinkProfile.h"
#include "platform/SerialPort.h"
#include "platform/UsbReportWriter.h"
#include "support/SimReplyFrame.h"

#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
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
    // Reached only for a value outside the three enumerators.
    return "?";
}

// Google Test finds this overload to print a Request in assertion messages: the code in hex and
// the data bytes in decimal, so {0x29, {3}} prints as "0x29 [3]".
void PrintTo(const Request& request, std::ostream* os) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", request.code);
    *os << code << " [";
    for (size_t i = 0; i < request.data.size(); ++i) {
        *os << (i ? " " : "") << int(request.data[i]);
    }
    *os << "]";
}

namespace {

// A link as ConnectSerial or ConnectNet opens one, over a transport of the test's.
class HookedLink final : public Link {
public:
    HookedLink(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, const LinkProfile& profile,
               int deviceId)
        : Link(owner, std::move(transport), profile, deviceId) {}
};

std::string RequestText(const Request& request) {
    std::ostringstream out;
    PrintTo(request, &out);
    return out.str();
}

} // namespace

::testing::AssertionResult SameRequests(const std::vector<Request>& got,
                                        const std::vector<Request>& expected) {
    // With four iterators, mismatch stops at the first unequal pair or at the end of the shorter
    // list; only when both ends are reached are the lists equal.
    const auto [g, e] = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    if (g == got.end() && e == expected.end()) {
        return ::testing::AssertionSuccess();
    }
    const size_t at = static_cast<size_t>(g - got.begin());
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << got.size() << " requests where " << expected.size()
            << " were expected; the first difference is "
            << "request " << at << ": " << (g == got.end() ? std::string("none") : RequestText(*g))
            << " where " << (e == expected.end() ? std::string("none") : RequestText(*e)) << " was expected.";
    // The failure lists a window of up to three requests before the first difference and three
    // after it, marked with ">": a difference at 10 shows requests 7 to 13 of each list, one at 2
    // shows 0 to 5, cut short where a list ends.
    const size_t from = at > 3 ? at - 3 : 0;
    const auto around = [&](const char* what, const std::vector<Request>& list) {
        failure << "\n  " << what << " from request " << from << ":";
        for (size_t i = from; i < std::min(list.size(), at + 4); ++i) {
            failure << (i == at ? "  >" : "  ") << RequestText(list[i]);
        }
    };
    around("got", got);
    around("expected", expected);
    return failure;
}

// 5 opening requests, then 20 name reads numbered 0 to 19, then 19 chunk reads numbered 0 to 18,
// then 0x12: 45 requests in this fixed order.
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
    // Each time-out sits just beyond the tests' own wait limit, so a test's wait runs out before
    // the conversation gives up on anything.
    conversation.SetTimings(LongTimings());
    // The observer takes the mutex because the tests read the arrivals and waits through the
    // methods below.
    sim.SetFrameObserver([this](const BSTM& f) {
        const LCmd request(f);
        std::lock_guard lock(m_arrivalMutex);
        // Markers are counted apart from the arrivals, so they never show up among the requests a
        // test counts.
        if (f == LineMarker()) {
            ++m_markersArrived;
            return;
        }
        m_arrivals.emplace_back(request.GetCommand(), Clock::now());
        // While a probe is on, each arrival also records the time-out and retries the probed link
        // was using at that moment.
        if (m_probedLink != nullptr) {
            m_waits.push_back({request.GetCommand(), m_probedLink->Timeout(), m_probedLink->Retries()});
        }
    });
    // The processor behind the HID device: each output report carries one request frame, each
    // reply goes back as one input report.
    usbDevice->SetResponder([this](FakeHidDevice& device, const FakeHidDevice::Report& report) {
        // An empty report carries no frame; otherwise the frame starts after the report's first
        // byte.
        if (report.empty()) {
            return;
        }
        sim.Receive(std::span<const uint8_t>(report).subspan(1), [this, &device](const SimWrite& write) {
            // Each reply is zero-padded to at least the input report size; a longer reply keeps
            // its full length.
            FakeHidDevice::Report input(std::max(usbInputReportBytes, write.bytes.size()), 0);
            std::copy(write.bytes.begin(), write.bytes.end(), input.begin());
            device.PushInputReport(std::move(input));
        });
    });
}

ConversationFixture::~ConversationFixture() {
    // The probe goes first, because Disconnect may destroy the link that the observer would
    // otherwise keep reading through m_probedLink.
    StopWaitProbe();
    conversation.Disconnect();
    tcp.Stop();
    pty.Stop();
}

ConversationTimings ConversationFixture::LongTimings() {
    ConversationTimings t;
    // The offsets of 10 to 100 ms keep every time-out distinct, so a test can tell from a link's
    // Timeout() which one it is using, as with exchangeMs.
    const uint32_t limit = kWaitLimitMs;
    t.helloSerialMs = limit + 10;
    t.helloUsbMs = limit + 20;
    t.helloNetMs = limit + 30;
    t.identityMs = limit + 40;
    t.onlineUsbMs = limit + 50;
    t.onlineOtherMs = limit + 60;
    t.exchangeMs = limit + 70;
    t.rereadMs = limit + 80;
    // At ten times the limit the periodic keep-alive stays out of a test's waits unless the test
    // shortens the interval itself.
    t.keepAliveIntervalMs = 10 * limit;
    t.chainWatchdogMs = limit + 90;
    t.netConnectLimitMs = static_cast<int>(limit) + 100;
    return t;
}

void ConversationFixture::StartProcessor(Transport transport) {
    switch (transport) {
    case Transport::Serial:
        // A server left running by an earlier connect in the same test is reused.
        if (!pty.IsRunning()) {
            ASSERT_TRUE(pty.Start());
        }
        conversation.SetComPortName(pty.SlavePath());
        break;
    case Transport::Net:
        if (!tcp.IsRunning()) {
            ASSERT_TRUE(tcp.Start()) << tcp.Error();
        }
        conversation.SetNetworkEndpoint("127.0.0.1", tcp.Port());
        conversation.StartNetworkLink();
        // The network client must be connected before ConnectNet.
        ASSERT_TRUE(WaitUntil(
            [this] { return conversation.NetworkClient().GetState() == TcpClient::State::Connected; }));
        break;
    case Transport::Usb:
        // The fake device is plugged only once; on later calls enumeration already finds it.
        if (hid->Enumerate(0, 0).empty()) {
            hid->Plug("/dev/hidraw-test0", hid::kNarvoVendorId, hid::kNarvoProductId, usbDevice);
        }
        conversation.UsbController().SetReportLengthProbe([](const std::string&) { return std::nullopt; });
        ASSERT_TRUE(conversation.UsbController().Enumerate());
        break;
    }
}

void ConversationFixture::Connect(Transport transport) {
    // StartProcessor reports setup failures with ASSERT, which only leaves StartProcessor itself,
    // so this check keeps the connect from going ahead.
    ASSERT_NO_FATAL_FAILURE(StartProcessor(transport));
    switch (transport) {
    case Transport::Serial:
        conversation.ConnectSerial();
        break;
    case Transport::Net:
        conversation.ConnectNet();
        break;
    case Transport::Usb:
        conversation.ConnectUsb();
        break;
    }
}

// Builds the same transport, link profile and hello time-out and retries as the matching Connect
// variant, but wraps the transport in a HookedTransport that passes each write through the hook.
void ConversationFixture::ConnectHooked(Transport transport, HookedTransport::Hook hook) {
    ASSERT_NO_FATAL_FAILURE(StartProcessor(transport));
    const ConversationTimings& t = conversation.Timings();
    std::shared_ptr<LinkTransport> inner;
    const LinkProfile* profile = nullptr;
    uint32_t helloMs = 0;
    int helloRetries = 0;
    switch (transport) {
    case Transport::Serial:
        inner = std::make_shared<SerialPort>(pty.SlavePath());
        profile = &link_profile::kSerial;
        helloMs = t.helloSerialMs;
        helloRetries = t.helloSerialRetries;
        break;
    case Transport::Net:
        // The conversation's own client, which it keeps beyond every link.
        inner = std::shared_ptr<LinkTransport>(std::shared_ptr<void>(), &conversation.NetworkClient());
        profile = &link_profile::kNet;
        helloMs = t.helloNetMs;
        helloRetries = t.helloNetRetries;
        break;
    case Transport::Usb:
        inner = conversation.UsbController().Writer();
        profile = &link_profile::kUsb;
        helloMs = t.helloUsbMs;
        helloRetries = t.helloUsbRetries;
        break;
    }
    {
        std::lock_guard lock(m_arrivalMutex);
        // Arrivals logged before this point belong to earlier links; WaitWritesArrived counts only
        // the ones that follow.
        m_arrivalsBeforeHook = m_arrivals.size();
    }
    m_hooked = std::make_shared<HookedTransport>(std::move(inner), std::move(hook));
    m_hookedKind = transport;
    conversation.ConnectOver(
        std::make_unique<HookedLink>(conversation, m_hooked, *profile, host.GetDeviceId()), helloMs,
        helloRetries);
}

void ConversationFixture::ConnectSilenceable(Transport transport) {
    // The hook copies the shared m_silentWaitMs handle and loads it on every write, so a later
    // SilenceProcessor call affects the next write.
    ConnectHooked(transport, [silentWaitMs = m_silentWaitMs](const LinkWrite&) {
        const uint32_t waitMs = silentWaitMs->load();
        // Zero lets each write through as it is.
        if (waitMs == 0) {
            return WriteAction{};
        }
        // Held back, and replaced unsent by the next write held back: none reaches the processor.
        return WriteAction{waitMs, true};
    });
}

void ConversationFixture::SilenceProcessor(uint32_t waitMs) {
    *m_silentWaitMs = waitMs;
}

std::vector<HookedTransport::Written> ConversationFixture::Writes() const {
    // With no hooked link there are no writes to report.
    return m_hooked ? m_hooked->Writes() : std::vector<HookedTransport::Written>{};
}

std::vector<ConversationFixture::Clock::time_point> ConversationFixture::WritesOf(uint8_t code) const {
    std::vector<Clock::time_point> out;
    for (const HookedTransport::Written& w : Writes()) {
        if (w.code == code) {
            out.push_back(w.at);
        }
    }
    return out;
}

::testing::AssertionResult ConversationFixture::WaitWritesArrived(int ms) {
    if (!m_hooked) {
        return ::testing::AssertionFailure() << "no hooked link";
    }
    size_t written = 0;
    size_t arrived = 0;
    bool lost = false;
    std::optional<size_t> markersBefore;
    const bool ended = WaitUntil(
        [&] {
            // A held-back write has not gone out yet, so it is left out of the count: 5 writes
            // with one held give 4 expected arrivals.
            const bool holding = m_hooked->HoldsBack();
            written = m_hooked->Writes().size() - (holding ? 1 : 0);
            size_t markers = 0;
            {
                std::lock_guard lock(m_arrivalMutex);
                arrived = m_arrivals.size() - m_arrivalsBeforeHook;
                markers = m_markersArrived;
            }
            if (arrived >= written) {
                return true;
            }
            // While the link is open, more arrivals can still come.
            if (conversation.HasLink()) {
                return false;
            }
            switch (m_hookedKind) {
            // A closed USB link has nothing left in transit.
            case Transport::Usb:
                lost = true;
                return true;
            case Transport::Serial:
                // The marker is written into the line once, after the link has closed; once it
                // arrives, anything the link wrote before it would have arrived too, so a
                // shortfall at that point is final.
                if (!markersBefore) {
                    markersBefore = markers;
                    SendLineMarker();
                }
                lost = markers > *markersBefore;
                return lost;
            case Transport::Net:
                // Bytes already in the socket can still arrive, so the wait goes on until the
                // limit.
                break; // what the link wrote is in the processor's socket: it comes
            }
            return false;
        },
        ms);
    if (ended && !lost) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << arrived << " of the " << written << " frames the link wrote reached the processor"
           << (lost ? ", and no more can come: the link has closed" : " within " + std::to_string(ms) + " ms")
           << " (" << Situation() << ")";
}

const BSTM& ConversationFixture::LineMarker() {
    // A keep-alive to a device no test uses: the processor leaves it unanswered.
    static const BSTM marker = LCmd(0xEE, cmd::kKeepAlive).ToBytes();
    return marker;
}

void ConversationFixture::SendLineMarker() const {
    // O_NOCTTY keeps the test process from taking this terminal as its controlling terminal.
    const int fd = ::open(pty.SlavePath().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << "cannot write into the serial line";
    const BSTM& marker = LineMarker();
    EXPECT_EQ(::write(fd, marker.data(), marker.size()), static_cast<ssize_t>(marker.size()));
    ::close(fd);
}

bool ConversationFixture::WaitUntil(const std::function<bool()>& condition, int ms) {
    // qWaitFor keeps processing events while it polls, so queued events and timers run during
    // every wait; it returns false once ms has passed.
    return QTest::qWaitFor(condition, ms);
}

::testing::AssertionResult ConversationFixture::WaitLinked(const std::function<bool()>& condition,
                                                           const char* what, int ms) {
    bool gone = false;
    const bool ended = WaitUntil(
        [&] {
            // The condition is checked before the link, so a condition that holds when the link
            // closes still counts as met.
            if (condition()) {
                return true;
            }
            gone = !conversation.HasLink();
            return gone;
        },
        ms);
    if (ended && !gone) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << what << (gone ? ": the link was closed first" : ": not within " + std::to_string(ms) + " ms")
           << " (" << Situation() << ")";
}

// A one-line state summary added to the failure messages of the waits.
std::string ConversationFixture::Situation() const {
    std::ostringstream out;
    out << "link " << (conversation.HasLink() ? "open" : "closed") << ", " << host.linkBrokenCount
        << " times shown broken, connect results [";
    for (size_t i = 0; i < host.connectResults.size(); ++i) {
        out << (i ? " " : "") << host.connectResults[i];
    }
    out << "], " << sim.ReceivedCount() << " requests received";
    for (const QString& text : host.information) {
        out << ", told \"" << text.toStdString() << "\"";
    }
    return out.str();
}

::testing::AssertionResult ConversationFixture::WaitOnline(int ms) {
    return WaitLinked([this] { return conversation.IsLevelPollRunning(); }, "the level poll", ms);
}

::testing::AssertionResult ConversationFixture::WaitSettled() {
    // The stages run in order: the level poll, then the keep-alive after the read, then an idle
    // link; the first failure is returned as it is.
    if (::testing::AssertionResult online = WaitOnline(); !online) {
        return online;
    }
    if (::testing::AssertionResult keepAlive = WaitLinked(
            [this] { return CountRequests(cmd::kKeepAlive) >= 1; }, "the keep-alive after the read");
        !keepAlive) {
        return keepAlive;
    }
    return WaitLinkIdle();
}

::testing::AssertionResult ConversationFixture::WaitLinkIdle(int ms) {
    if (WaitUntil(
            [this] {
                const Link* link = conversation.OpenLink();
                // No link at all counts as idle.
                return link == nullptr || (!link->IsBusy() && link->QueuedCount() == 0);
            },
            ms)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the link did not fall idle within " << ms << " ms (" << Situation() << ")";
}

::testing::AssertionResult ConversationFixture::WaitNextPoll(int ms) {
    // Waits for idle first, so the next poll counted is one sent after any pending work.
    if (::testing::AssertionResult idle = WaitLinkIdle(ms); !idle) {
        return idle;
    }
    const size_t polls = CountRequests(cmd::kLevels);
    return WaitLinked([&] { return CountRequests(cmd::kLevels) > polls; }, "the next level poll", ms);
}

void ConversationFixture::LetTimePass(int ms) {
    // Unlike a plain sleep, events and timers are processed while this waits.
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
    // Only the link open now is probed; a link opened later is not.
    m_probedLink = conversation.OpenLink();
    m_waits.clear();
}

void ConversationFixture::StopWaitProbe() {
    std::lock_guard lock(m_arrivalMutex);
    m_probedLink = nullptr;
}

std::vector<RequestWait> ConversationFixture::TakeRequestWaits() {
    std::lock_guard lock(m_arrivalMutex);
    // The waits are handed over and cleared in one step, so each record is returned only once.
    return std::exchange(m_waits, {});
}

BSTM ConversationFixture::Reply(uint8_t code, std::vector<uint8_t> data, uint8_t source) {
    // The source comes last here, unlike MakeReplyFrame, where it comes first.
    return MakeReplyFrame(source, code, data);
}
