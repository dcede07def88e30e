#pragma once

#include "link/Link.h"
#include "link/LinkOwner.h"
#include "platform/TcpClient.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <QEvent>
#include <QObject>

class HidBackend;
class LCmd;
class UsbDeviceController;

// The link side of the conversation: the open link (at most one, serial, USB or network), the
// network client and the USB device controller, and the hand-over of what the links' workers
// report. Replies and events come as posted events tagged with the link's generation; those of a
// link that is closed or replaced are dropped. A worker waits for its reply to be handled; Close
// releases it, so closing a link from a reply handler never deadlocks.
//
// What the replies and events mean is the protocol's business (Conversation). Everything here
// runs on the user-interface thread except the LinkOwner calls.
class LinkSession : public QObject, public LinkOwner {
    Q_OBJECT

public:
    static constexpr QEvent::Type kReplyEventType = static_cast<QEvent::Type>(WM_LINK_REPLY);
    static constexpr QEvent::Type kStatusEventType = static_cast<QEvent::Type>(WM_LINK_EVENT);

    // hidBackend: where the USB device controller looks for the processor (hidapi in the editor).
    LinkSession(std::shared_ptr<HidBackend> hidBackend, QObject* parent = nullptr);
    ~LinkSession() override;
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // --- requests and the open link's settings; without a link nothing happens ---
    void SendCmd(const LCmd& command, bool append);
    void SetLinkTimeout(uint32_t ms);
    void SetLinkRetries(int n);
    // 1 stops the keep-alive, 0 runs it.
    void SuspendKeepAlive(int flag);

    bool HasLink() const { return m_link != nullptr; }
    std::optional<LinkKind> OpenLinkKind() const;
    // The open link (null without one); for the owner's tests and diagnostics.
    Link* OpenLink() const { return m_link.get(); }

    // The serial port of the next serial link: a device path (/dev/ttyUSB0); it is also what
    // lbConInterface shows while online.
    void SetComPortName(std::string path) { m_comPortName = std::move(path); }
    const std::string& GetComPortName() const { return m_comPortName; }
    // The network client is a plain socket whose own thread connects and reads: every block it
    // receives goes straight to the open network link, whose worker writes through it. Neither
    // side waits for the user-interface thread.
    //
    // Where the network client connects: a dotted IPv4 address (empty: nowhere) and a port.
    void SetNetworkEndpoint(std::string ipv4, uint16_t port);
    const std::string& GetNetworkAddress() const { return m_netAddress; }
    // Before every scan: starts the network client unless it is connecting or connected.
    void StartNetworkLink();
    // The network setup: drops the client's connection and connects it to `ipv4` anew.
    void ReconnectSocket(std::string ipv4);
    TcpClient& NetworkClient() { return *m_tcpClient; }
    bool HasHidDevice() const;
    UsbDeviceController& UsbController() { return *m_usb; }

    // At exit: closes the open link and the network client.
    void CloseAllLinks();
    // One input report of the held HID device (user-interface thread): the frame in it goes to
    // the open USB link.
    // `readAt`: when the device's reader read the report.
    void HidCtlDeviceData(std::span<const uint8_t> report, std::chrono::steady_clock::time_point readAt);

    // --- LinkOwner: called by the links' workers ---
    void PostLinkReply(LinkReply reply) override;
    void PostLinkEvent(LinkEvent event) override;
    void TraceLink(LinkTraceRecord record) override;

protected:
    bool event(QEvent* event) override;

    // What the open link reports, on the user-interface thread; never for a link that is gone.
    // `answers`: the request the reply answers (its number as OnSubmitted got it), as the link
    // judged it.
    virtual void OnDeviceReply(std::span<const uint8_t> frame, ReplyAnswers answers) = 0;
    virtual void OnLinkStatus(const LinkEvent& event) = 0;
    virtual void OnLinkTrace(const LinkTraceRecord& record) = 0;
    // The open link was closed (by CloseLink).
    virtual void OnLinkClosed() = 0;
    // A request on its way to the link, also when there is none (it then goes nowhere); false
    // withholds it.
    virtual bool OnRequest(const LCmd& /*request*/) { return true; }
    // The open link took the request under this number (see LinkEngine::Submit).
    virtual void OnSubmitted(const LCmd& /*request*/, uint64_t /*sequence*/) {}

    bool IsCurrent(uint32_t generation) const;
    void CloseLink();
    // The limit of the network client's connection attempt.
    void SetNetConnectLimit(uint32_t ms) { m_netConnectLimitMs = ms; }
    // Closes the link and the network client and lets the USB controller go: no thread of ours
    // runs afterwards. A subclass calls it first in its destructor.
    void ShutDownLinks();

    std::unique_ptr<Link> m_link;
    std::shared_ptr<TcpClient> m_tcpClient;
    std::unique_ptr<UsbDeviceController> m_usb;
    std::string m_comPortName;

private:
    void HandleReply(const LinkReply& reply);

    std::string m_netAddress;
    uint16_t m_netPort = 9761;
    uint32_t m_netConnectLimitMs = 0;
};
