#pragma once

#include "FakeHidBackend.h"
#include "HookedTransport.h"
#include "RecordingConversationHost.h"
#include "connection/Conversation.h"
#include "support/FakeHidDevice.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"
#include "support/SimTcpRunner.h"
#include "support/WaitLimit.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

enum class Transport { Serial, Net, Usb };

std::string TransportName(Transport transport);

// One request as the processor received it: code and data.
struct Request {
    uint8_t code = 0;
    std::vector<uint8_t> data;
    bool operator==(const Request&) const = default;
};
void PrintTo(const Request& request, std::ostream* os);

// The open link's wait time-out and resend count as one request reached the processor: the ones
// its reply is waited for with.
struct RequestWait {
    uint8_t code = 0;
    uint32_t timeoutMs = 0;
    int retries = 0;
};

// Fault switches set by `set`.
template <typename F> SimFaults MakeFaults(F set) {
    SimFaults faults;
    set(faults);
    return faults;
}

// The requests of the unlocked handshake and the image read, in order.
std::vector<Request> HandshakeRequests();

// Whether the requests are these, in this order; if not, where they first differ, with the
// requests around that place.
::testing::AssertionResult SameRequests(const std::vector<Request>& got,
                                        const std::vector<Request>& expected);

// A conversation hosted by a recording main window, and a simulated processor that it can reach
// over a pseudo-terminal, loopback TCP or an in-process HID device.
class ConversationFixture : public ::testing::Test {
public:
    // The fixture's own: every time-out at least the shared wait limit, so a starved machine only
    // makes a test slower, and every one different from the others, so a phase that waits with the
    // wrong one shows. The link's own keep-alive (whose short time-out is its profile's) never
    // comes in a test's time. A test of a time-out shortens only the wait it checks.
    static ConversationTimings LongTimings();

protected:
    using Clock = std::chrono::steady_clock;

    ConversationFixture();
    ~ConversationFixture() override;

    // Starts the processor's side of that transport and opens a link of that kind to it.
    void Connect(Transport transport);
    // Opens a link of that kind as Connect does, through a transport that shows `hook` every
    // write (see HookedTransport).
    void ConnectHooked(Transport transport, HookedTransport::Hook hook);
    // Opens a link of that kind as ConnectHooked does, to a processor that answers every write
    // until SilenceProcessor: from then on no write reaches it, and each waits `waitMs` for its
    // answer. Both are decided as the write goes out, so the short wait meets only a processor
    // that cannot answer, however slow the machine.
    void ConnectSilenceable(Transport transport);
    void SilenceProcessor(uint32_t waitMs);
    // Every write of the hooked link so far; and when each write of a request of this code went
    // out on it.
    std::vector<HookedTransport::Written> Writes() const;
    std::vector<Clock::time_point> WritesOf(uint8_t code) const;
    // A frame no test sends, and its writing into the serial line behind whatever is in it.
    static const BSTM& LineMarker();
    void SendLineMarker() const;
    // The hooked link's transport (null before ConnectHooked).
    HookedTransport* Hooked() const { return m_hooked.get(); }
    // Until every frame the hooked link wrote (a held-back one once let go) has reached the
    // processor. For after the link has closed, when nothing more is written: a request handed
    // over just before the close may still be on its way; a request the link never wrote is not
    // waited for. Once the link has closed, fails at once where a frame can no longer come: over
    // USB every write arrives within it; over a serial line, a marker written into the line
    // after the close arrives behind whatever the link's close let through.
    ::testing::AssertionResult WaitWritesArrived(int ms = kWaitLimitMs);
    // Waits (running the event loop) until the condition holds; false on time-out.
    static bool WaitUntil(const std::function<bool()>& condition, int ms = kWaitLimitMs);
    // The same for something only the open link can bring: fails at once, saying so, when there
    // is no link any more. `what` names it in the message.
    ::testing::AssertionResult WaitLinked(const std::function<bool()>& condition, const char* what,
                                          int ms = kWaitLimitMs);
    // Until the image has been read and the level poll runs.
    ::testing::AssertionResult WaitOnline(int ms = kWaitLimitMs);
    // Online, and the keep-alive that closes the image read has been answered and its
    // acknowledge handled.
    ::testing::AssertionResult WaitSettled();
    // Until the open link has nothing in flight: every request handed to it has been answered
    // (or given up) and the reply handled, so whatever those replies asked for has gone out and
    // been answered too. True at once without a link.
    ::testing::AssertionResult WaitLinkIdle(int ms = kWaitLimitMs);
    // Until the link has been idle and the level poll's next request has then reached the
    // processor: everything asked before it has arrived, and the events posted meanwhile have
    // run. The mark after which a check may say that something was NOT sent. Needs the poll.
    ::testing::AssertionResult WaitNextPoll(int ms = kWaitLimitMs);
    // What the conversation has reported so far, for a failing wait's message.
    std::string Situation() const;
    // Runs the event loop for this long. Only for checks that something does NOT happen where no
    // later event marks the moment it would have: a busy machine can make the pause too short to
    // see the unwanted thing, never make the check fail falsely.
    static void LetTimePass(int ms);

    std::vector<Request> Requests() const;
    std::vector<Request> RequestsWithout(uint8_t code) const;
    size_t CountRequests(uint8_t code) const;
    std::vector<Clock::time_point> ArrivalsOf(uint8_t code) const;
    // From StartWaitProbe to StopWaitProbe, the open link's wait settings as each request arrives.
    // Stop it before the link may close.
    void StartWaitProbe();
    void StopWaitProbe();
    std::vector<RequestWait> TakeRequestWaits();
    // A reply frame from the processor (source = its device ID).
    static BSTM Reply(uint8_t code, std::vector<uint8_t> data, uint8_t source = 1);

    RecordingConversationHost host;
    std::shared_ptr<FakeHidBackend> hid = std::make_shared<FakeHidBackend>();
    Conversation conversation;
    SimProcessor sim;
    SimPtyRunner pty{sim};
    SimTcpRunner tcp{sim};
    std::shared_ptr<FakeHidDevice> usbDevice = std::make_shared<FakeHidDevice>();
    size_t usbInputReportBytes = 64;

private:
    // Starts the processor's side of that transport and readies the conversation to reach it.
    void StartProcessor(Transport transport);

    mutable std::mutex m_arrivalMutex;
    std::vector<std::pair<uint8_t, Clock::time_point>> m_arrivals;
    size_t m_arrivalsBeforeHook = 0;
    Link* m_probedLink = nullptr;
    std::vector<RequestWait> m_waits;
    std::shared_ptr<HookedTransport> m_hooked;
    Transport m_hookedKind = Transport::Serial;
    // How many line markers reached the processor (they count as no request).
    size_t m_markersArrived = 0;
    // SilenceProcessor's wait (0: not silenced); the hook holds it beyond the test's body.
    std::shared_ptr<std::atomic<uint32_t>> m_silentWaitMs = std::make_shared<std::atomic<uint32_t>>(0);
};
