/*
 * Builds, for each link kind, a rig that opens a real link object against a scripted peer: serial
 * through a pseudo-terminal pair, USB through an in-process fake HID device, network through a
 * loopback TCP connection. Make picks the rig. Each constructor sets up its transport first, then
 * calls Start, which attaches the link to the owner and opens it, and it throws if any step fails.
 * Each destructor calls Finish before tearing the transport down, so the link is detached and
 * destroyed while its device or descriptors still exist.
 */
#include "LinkRig.h"

#include "FdPeer.h"
#include "PollUntil.h"
#include "link/LCommProc.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
#include "platform/HidReportLength.h"
#include "platform/HidReportReader.h"
#include "platform/SerialPort.h"
#include "platform/TcpClient.h"
#include "platform/UsbReportWriter.h"
#include "support/FakeHidDevice.h"
#include "support/WaitLimit.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class SerialRig final : public LinkRig {
public:
    SerialRig(RecordingOwner& owner, int deviceId) : LinkRig(owner) {
        // The link opens the slave by its name, and the master side, wrapped in an FdPeer, plays
        // the processor.
        if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        // Raw mode on the slave passes frame bytes such as 0x10 or line ends without echo, line
        // buffering or translation.
        termios tio{};
        ::tcgetattr(m_slave, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slave, TCSANOW, &tio);
        // The peer sits on the master before Start, so anything the link writes while opening
        // already has someone to answer it.
        m_wire = std::make_unique<FdPeer>(m_master, m_peer);
        auto port = std::make_shared<SerialPort>(::ttyname(m_slave));
        if (!Start(std::make_unique<LCommProc>(owner, port, deviceId))) {
            throw std::runtime_error("serial link did not open");
        }
    }
    // Finish runs first so the link is gone before the wire and descriptors it talks through, and
    // the wire is reset before closing m_master because it uses that descriptor.
    ~SerialRig() override {
        Finish();
        m_wire.reset();
        ::close(m_slave);
        ::close(m_master);
    }
    void SendWhole(std::span<const uint8_t> bytes) override { m_wire->Send(bytes); }
    void SendStream(std::span<const uint8_t> bytes) override { m_wire->Send(bytes); }

private:
    int m_master = -1;
    int m_slave = -1;
    std::unique_ptr<FdPeer> m_wire;
};

class UsbRig final : public LinkRig {
public:
    UsbRig(RecordingOwner& owner, int deviceId)
        : LinkRig(owner), m_device(std::make_shared<FakeHidDevice>()) {
        // Plays the processor for output reports: byte 0 is the report ID and the frame starts at
        // byte 1. Its length is the LEN byte plus kOverhead, capped at the report size minus the
        // ID, so for a 64-byte report whose LEN is 2 it is min(63, 2 + kOverhead).
        m_device->SetResponder([this](FakeHidDevice& device, const FakeHidDevice::Report& report) {
            // Report ID, then one frame, then filler.
            if (report.size() <= frame::kLenOffset + 1) {
                return;
            }
            const size_t length =
                std::min(report.size() - 1, report[frame::kLenOffset + 1] + frame::kOverhead);
            const BSTM reply = m_peer.OnRequest(BSTM(report.begin() + 1, report.begin() + 1 + length));
            if (!reply.empty()) {
                // The reply comes back as an input report, so it takes the same path through the
                // reader and Feed as real device input.
                device.PushInputReport(reply);
            }
        });
        // As in the editor: the report writer carries the link's frames out, and the frame of each
        // input report goes to the link's Feed.
        auto writer = std::make_shared<UsbReportWriter>();
        writer->Hold(m_device, kReportLength);
        if (!Start(std::make_unique<LUsbProc>(owner, writer, deviceId))) {
            throw std::runtime_error("USB link did not open");
        }
        // The reader starts only after Start because its callback dereferences m_link. A
        // constructor that throws runs no destructor, so the failure path calls Finish itself.
        const bool reading = m_reader.Start(
            m_device,
            [this](std::span<const uint8_t> report, HidReportReader::Clock::time_point readAt) {
                m_link->Feed(hid_report::FrameInReport(report), readAt);
            },
            nullptr);
        if (!reading) {
            Finish();
            throw std::runtime_error("USB reader did not start");
        }
    }
    ~UsbRig() override {
        // Stopping the reader first keeps its callback from reaching Feed while or after Finish
        // resets m_link.
        m_reader.Stop();
        Finish();
    }
    // The bytes become one whole input report and pass through the reader and FrameInReport.
    // SendStream skips the device and feeds the link directly.
    void SendWhole(std::span<const uint8_t> bytes) override {
        m_device->PushInputReport(FakeHidDevice::Report(bytes.begin(), bytes.end()));
    }
    void SendStream(std::span<const uint8_t> bytes) override { m_link->Feed(bytes); }

private:
    static constexpr size_t kReportLength = 64;

    std::shared_ptr<FakeHidDevice> m_device;
    HidReportReader m_reader;
};

class NetRig final : public LinkRig {
public:
    NetRig(RecordingOwner& owner, int deviceId) : LinkRig(owner), m_client(std::make_shared<TcpClient>()) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0; // a free port
        socklen_t length = sizeof address;
        // The checks short-circuit, so a failed socket call skips bind. Port 0 lets the kernel
        // choose, and getsockname writes the chosen port back into address.
        if (m_listener < 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no loopback listener");
        }
        if (!m_client->Connect("127.0.0.1", ntohs(address.sin_port))) {
            throw std::runtime_error("connect refused");
        }
        pollfd in{m_listener, POLLIN, 0};
        // The poll waits up to kWaitLimitMs for the pending connection, so one that never arrives
        // throws instead of blocking in accept4.
        if (::poll(&in, 1, kWaitLimitMs) != 1 ||
            (m_accepted = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) < 0) {
            throw std::runtime_error("no connection");
        }
        // The client's state can lag behind accept, so the link is built only once the client
        // reports Connected.
        if (!PollUntil([this] { return m_client->GetState() == TcpClient::State::Connected; })) {
            throw std::runtime_error("not connected");
        }
        m_wire = std::make_unique<FdPeer>(m_accepted, m_peer);
        if (!Start(std::make_unique<LNetProc>(owner, m_client, deviceId))) {
            throw std::runtime_error("network link did not open");
        }
    }
    ~NetRig() override {
        Finish();
        // The rig owns the client, so it disconnects it after the link is gone. The wire is reset
        // before m_accepted, which it uses, is closed.
        m_client->Disconnect();
        m_wire.reset();
        ::close(m_accepted);
        ::close(m_listener);
    }
    void SendWhole(std::span<const uint8_t> bytes) override { m_wire->Send(bytes); }
    void SendStream(std::span<const uint8_t> bytes) override { m_wire->Send(bytes); }

private:
    std::shared_ptr<TcpClient> m_client;
    int m_listener = -1;
    int m_accepted = -1;
    std::unique_ptr<FdPeer> m_wire;
};

} // namespace

std::unique_ptr<LinkRig> LinkRig::Make(LinkKind kind, RecordingOwner& owner, int deviceId) {
    switch (kind) {
    case LinkKind::Serial:
        return std::make_unique<SerialRig>(owner, deviceId);
    case LinkKind::Usb:
        return std::make_unique<UsbRig>(owner, deviceId);
    case LinkKind::Net:
        return std::make_unique<NetRig>(owner, deviceId);
    }
    // Reached only for a value outside the three kinds.
    return nullptr;
}

LinkRig::~LinkRig() = default;

// The link is attached before Open, so the owner can release replies that arrive while opening.
// m_link is kept even when Open fails.
bool LinkRig::Start(std::unique_ptr<Link> link) {
    m_link = std::move(link);
    m_owner.Attach(m_link.get());
    return m_link->Open();
}

void LinkRig::Finish() {
    // Attach(nullptr) takes the owner's link mutex, so it waits out any dispatch under way. After
    // it, the link can be destroyed without the dispatch thread calling into it.
    m_owner.Attach(nullptr);
    m_link.reset();
}

std::string KindName(LinkKind kind) {
    switch (kind) {
    case LinkKind::Serial:
        return "Serial";
    case LinkKind::Usb:
        return "Usb";
    case LinkKind::Net:
        return "Net";
    }
    return "?";
}

// GoogleTest uses this overload to print LinkKind test parameters by name.
void PrintTo(LinkKind kind, std::ostream* os) {
    *os << KindName(kind);
}
