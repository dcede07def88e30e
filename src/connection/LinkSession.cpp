/*
 * Hands what the link workers report over to the user-interface thread: each reply, status event
 * and trace record is posted as a PayloadEvent, and event() passes replies and status events to
 * the subclass hooks only while their generation matches the open link's. Requests pass OnRequest,
 * then the link's Submit, then OnSubmitted with the sequence number. Closing moves the link out of
 * m_link before Close, so events still queued for it fail the generation check. The network client
 * and the USB controller live beside the link and are torn down by ShutDownLinks.
 */
#include "connection/LinkSession.h"

#include "connection/PayloadEvent.h"
#include "connection/UsbDeviceController.h"
#include "model/LCmd.h"
#include "platform/HidReportLength.h"

#include <algorithm>

#include <QCoreApplication>

namespace {

// Registered once on the first call and reused, so posting and dispatch compare the same type.
QEvent::Type TraceEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

LinkSession::LinkSession(std::shared_ptr<HidBackend> hidBackend, QObject* parent)
    : QObject(parent), m_tcpClient(std::make_shared<TcpClient>()),
      m_usb(std::make_unique<UsbDeviceController>(std::move(hidBackend))) {}

LinkSession::~LinkSession() {
    ShutDownLinks();
}

void LinkSession::ShutDownLinks() {
    // Every thread that could post to us ends here, before the object goes.
    if (m_link) {
        m_link->Close();
        m_link.reset();
    }
    m_tcpClient->Disconnect();
    m_usb.reset();
}

void LinkSession::SendCmd(const LCmd& command, bool append) {
    // OnRequest is asked even without a link, so a subclass sees every request; false drops it
    // before it reaches the link.
    if (!OnRequest(command)) {
        return;
    }
    uint64_t sequence = 0;
    if (m_link && m_link->Submit(command.ToBytes(), append, &sequence)) {
        OnSubmitted(command, sequence);
    }
}

void LinkSession::SetLinkTimeout(uint32_t ms) {
    if (m_link) {
        m_link->SetTimeout(ms);
    }
}

void LinkSession::SetLinkRetries(int n) {
    if (m_link) {
        m_link->SetRetries(n);
    }
}

void LinkSession::SuspendKeepAlive(int flag) {
    if (m_link) {
        m_link->SetKeepAliveSuspended(flag != 0);
    }
}

std::optional<LinkKind> LinkSession::OpenLinkKind() const {
    if (!m_link) {
        return std::nullopt;
    }
    return m_link->Kind();
}

void LinkSession::PostLinkReply(LinkReply reply) {
    QCoreApplication::postEvent(this, new PayloadEvent<LinkReply>(kReplyEventType, std::move(reply)));
}

void LinkSession::PostLinkEvent(LinkEvent event) {
    QCoreApplication::postEvent(this, new PayloadEvent<LinkEvent>(kStatusEventType, event));
}

void LinkSession::TraceLink(LinkTraceRecord record) {
    QCoreApplication::postEvent(this, new PayloadEvent<LinkTraceRecord>(TraceEventType(), std::move(record)));
}

bool LinkSession::event(QEvent* event) {
    if (event->type() == kReplyEventType) {
        HandleReply(static_cast<PayloadEvent<LinkReply>*>(event)->Payload());
        return true;
    }
    if (event->type() == kStatusEventType) {
        const LinkEvent& status = static_cast<PayloadEvent<LinkEvent>*>(event)->Payload();
        // A stale status event is still consumed (true) and never reaches QObject::event.
        if (IsCurrent(status.generation)) {
            OnLinkStatus(status);
        }
        return true;
    }
    if (event->type() == TraceEventType()) {
        OnLinkTrace(static_cast<PayloadEvent<LinkTraceRecord>*>(event)->Payload());
        return true;
    }
    return QObject::event(event);
}

bool LinkSession::IsCurrent(uint32_t generation) const {
    return m_link && m_link->Generation() == generation;
}

void LinkSession::HandleReply(const LinkReply& reply) {
    if (!IsCurrent(reply.generation)) {
        return; // a closed link's worker was released by its Close
    }
    // A serial reply at another rate than the processor's is not a reply of ours; the worker
    // still waits for it to be taken.
    if (reply.message == WM_LINK_REPLY) {
        OnDeviceReply(reply.frame, reply.answers);
    }
    // The handler may have closed or replaced the link, so the generation is checked again before
    // ReplyHandled; a closed link's worker was already released by its Close.
    if (IsCurrent(reply.generation)) {
        m_link->ReplyHandled();
    }
}

void LinkSession::CloseLink() {
    if (!m_link) {
        return;
    }
    // Cleared first: from here on the closed link's posted events are stale.
    std::unique_ptr<Link> link = std::move(m_link);
    link->Close();
    link.reset();
    // The hook runs with m_link already null, so HasLink() is false inside it.
    OnLinkClosed();
}

void LinkSession::CloseAllLinks() {
    CloseLink();
    m_tcpClient->Disconnect();
}

void LinkSession::SetNetworkEndpoint(std::string ipv4, uint16_t port) {
    m_netAddress = std::move(ipv4);
    m_netPort = port;
}

void LinkSession::StartNetworkLink() {
    // Without an address the client is never started.
    if (m_netAddress.empty()) {
        return;
    }
    if (m_tcpClient->IsActive() && m_tcpClient->GetState() != TcpClient::State::Closed) {
        return; // an active client is left active
    }
    m_tcpClient->Disconnect(); // a connection that ended is started again
    m_tcpClient->Connect(m_netAddress, m_netPort, m_netConnectLimitMs);
}

void LinkSession::ReconnectSocket(std::string ipv4) {
    m_tcpClient->Disconnect();
    m_netAddress = std::move(ipv4);
    // The old connection is dropped first, so StartNetworkLink finds no active client and connects
    // to the new address, unless that address is empty.
    StartNetworkLink();
}

bool LinkSession::HasHidDevice() const {
    return m_usb->HasDevice();
}

void LinkSession::HidCtlDeviceData(std::span<const uint8_t> report,
                                   std::chrono::steady_clock::time_point readAt) {
    // A report read while no USB link is open is dropped, not kept for a later link.
    if (!m_link || m_link->Kind() != LinkKind::Usb) {
        return;
    }
    m_link->Feed(hid_report::FrameInReport(report), readAt);
}
