#include "connection/Conversation.h"

#include "connection/ConversationHost.h"
#include "connection/PayloadEvent.h"
#include "connection/TfmHidData.h"
#include "connection/TfmProcess.h"
#include "connection/UsbDeviceController.h"
#include "connection/UsbReportWriter.h"
#include "link/LCommProc.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
#include "link/LinkTrace.h"
#include "platform/SerialPort.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>

namespace {

QEvent::Type TraceEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void InitTimer(OneShotTimer& timer, const char* name, int intervalMs) {
    timer.setObjectName(QString::fromLatin1(name));
    timer.SetInterval(intervalMs);
}

} // namespace

Conversation::Conversation(ConversationHost& host, std::shared_ptr<HidBackend> hidBackend, QObject* parent)
    : QObject(parent), m_host(host), m_tcpClient(std::make_shared<TcpClient>()),
      m_usb(std::make_unique<UsbDeviceController>(std::move(hidBackend))),
      m_levels(host, [this] { tmInLevelDetTimer(); }) {
    InitTimer(m_tmDisconnect, "tmDisconnect", kDisconnectDelayMs);
    InitTimer(m_tmLinkBroken, "tmLinkBroken", kLinkBrokenDelayMs);
    InitTimer(m_tmComScan, "tmComScan", kComScanDelayMs);
    InitTimer(m_tmProcessShow, "tmProcessShow", kProcessShowDelayMs);
    InitTimer(m_tmLockPrompt, "tmLockPrompt", kLockPromptDelayMs);
    InitTimer(m_chainWatchdog, "tmChainWatchdog", static_cast<int>(m_timings.chainWatchdogMs));
    m_tmDisconnect.SetOnTimer([this](OneShotTimer&) { tmDisconnectTimer(); });
    m_tmLinkBroken.SetOnTimer([this](OneShotTimer&) { tmLinkBrokenTimer(); });
    m_tmComScan.SetOnTimer([this](OneShotTimer&) { tmComScanTimer(); });
    m_tmProcessShow.SetOnTimer([this](OneShotTimer&) { tmProcessShowTimer(); });
    m_tmLockPrompt.SetOnTimer([this](OneShotTimer&) { tmLockPromptTimer(); });
    m_chainWatchdog.SetOnTimer([this](OneShotTimer&) { OnChainWatchdog(); });

    // The client's thread reports its progress; the connect window hears of it on ours.
    m_tcpClient->SetStateHandler([this](TcpClient::State state) {
        QMetaObject::invokeMethod(
            this, [this, state] { OnSocketState(state); }, Qt::QueuedConnection);
    });
    m_usb->SetOnDeviceHeld([this] { m_host.SetStatusText(QStringLiteral("Detect HID")); });
    m_usb->SetOnInputReport([this](std::span<const uint8_t> report) { HidCtlDeviceData(report); });
    m_usb->SetOnUnplug([this] { HidCtlDeviceUnplug(); });
}

Conversation::~Conversation() {
    // Every thread that could post to us ends here, before the object goes.
    if (m_link) {
        m_link->Close();
        m_link.reset();
    }
    m_tcpClient->Disconnect();
    m_usb.reset();
}

void Conversation::SetTimings(const ConversationTimings& timings) {
    m_timings = timings;
    m_chainWatchdog.SetInterval(static_cast<int>(timings.chainWatchdogMs));
}

// --- requests and settings ---

void Conversation::SendCmd(const LCmd& command, bool append) {
    if (m_link) {
        m_link->Submit(command.ToBytes(), append);
    }
}

void Conversation::SetLinkTimeout(uint32_t ms) {
    if (m_link) {
        m_link->SetTimeout(ms);
    }
}

void Conversation::SetLinkRetries(int n) {
    if (m_link) {
        m_link->SetRetries(n);
    }
}

void Conversation::SuspendKeepAlive(int flag) {
    if (m_link) {
        m_link->SetKeepAliveSuspended(flag != 0);
    }
}

bool Conversation::SetDeviceId(int id) {
    if (id < 1 || id > 254) {
        return false;
    }
    m_host.StoreDeviceId(id);
    if (m_link) {
        m_link->SetDeviceId(id);
    }
    return true;
}

std::optional<LinkKind> Conversation::OpenLinkKind() const {
    if (!m_link) {
        return std::nullopt;
    }
    return m_link->Kind();
}

void Conversation::Request(uint8_t code, bool append) {
    SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_host.GetDeviceId()), code), append);
}

void Conversation::Request(uint8_t code, uint8_t data0, bool append) {
    SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_host.GetDeviceId()), code, data0), append);
}

QString Conversation::Text(const char16_t* key) const {
    return m_host.GetLangText(QStringView(key));
}

void Conversation::RestoreWorkingFolder() {
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}

// --- the links' events, on our thread ---

void Conversation::PostLinkReply(LinkReply reply) {
    QCoreApplication::postEvent(this, new PayloadEvent<LinkReply>(kReplyEventType, std::move(reply)));
}

void Conversation::PostLinkEvent(LinkEvent event) {
    QCoreApplication::postEvent(this, new PayloadEvent<LinkEvent>(kStatusEventType, event));
}

void Conversation::TraceLink(LinkTraceRecord record) {
    QCoreApplication::postEvent(this, new PayloadEvent<LinkTraceRecord>(TraceEventType(), std::move(record)));
}

bool Conversation::event(QEvent* event) {
    if (event->type() == kReplyEventType) {
        HandleReply(static_cast<PayloadEvent<LinkReply>*>(event)->Payload());
        return true;
    }
    if (event->type() == kStatusEventType) {
        const LinkEvent& status = static_cast<PayloadEvent<LinkEvent>*>(event)->Payload();
        if (IsCurrent(status.generation)) {
            OnLinkStatus(status);
        }
        return true;
    }
    if (event->type() == TraceEventType()) {
        HandleTrace(static_cast<PayloadEvent<LinkTraceRecord>*>(event)->Payload());
        return true;
    }
    return QObject::event(event);
}

bool Conversation::IsCurrent(uint32_t generation) const {
    return m_link && m_link->Generation() == generation;
}

void Conversation::HandleReply(const LinkReply& reply) {
    if (!IsCurrent(reply.generation)) {
        return; // a closed link's worker was released by its Close
    }
    // A serial reply at another rate than the processor's is not a reply of ours; the worker
    // still waits for it to be taken.
    if (reply.message == WM_LINK_REPLY) {
        OnDeviceReply(reply.frame);
    }
    if (IsCurrent(reply.generation)) {
        m_link->ReplyHandled();
    }
}

void Conversation::HandleTrace(const LinkTraceRecord& record) {
    TfmHidData* trace = m_host.TraceWindow();
    if (trace == nullptr || !trace->isVisible() || !IsCurrent(record.generation)) {
        return;
    }
    trace->AddLine(
        QString::fromStdString(link_trace::FormatTraceLine(record.kind, record.dir, record.bytes)));
}

void Conversation::OnLinkStatus(const LinkEvent& event) {
    if (event.code == LinkEventCode::Silent && m_helloPending != 0) {
        // A connection attempt got no hello reply.
        CloseLink();
        m_host.ConnectResult(0);
    }
    if (m_linkUp != 0) {
        LinkLost();
    }
}

void Conversation::LinkLost() {
    Disconnect();
    m_host.SetScanPosition(0);
    m_host.EnterLinkBroken();
    // Whatever exchange was under way, nothing will close its window or enable the editor now.
    m_tmProcessShow.SetEnabled(false);
    CloseProgress();
    m_host.SetMainWindowEnabled(true);
    if (!m_host.IsConnectWindowVisible()) {
        m_host.ShowConnectWindowModal();
    }
}

// --- opening and closing links ---

void Conversation::OpenNewLink(std::unique_ptr<Link> link, uint32_t helloMs, int helloRetries) {
    m_link = std::move(link);
    if (!m_link->Open()) {
        const LinkKind kind = m_link->Kind();
        m_link.reset();
        if (kind == LinkKind::Serial) {
            m_host.EnterLinkBroken();
        } else {
            m_host.ConnectResult(0);
        }
        return;
    }
    m_link->SetKeepAliveInterval(m_timings.keepAliveIntervalMs);
    m_link->SetTimeout(helloMs);
    m_link->SetRetries(helloRetries);
    m_helloPending = 1;
    Request(cmd::kHello, true);
}

void Conversation::CloseLink() {
    if (!m_link) {
        return;
    }
    // Cleared first: from here on the closed link's posted events are stale.
    std::unique_ptr<Link> link = std::move(m_link);
    link->Close();
    link.reset();
    // Nothing of the closed link's exchange may act on the next link's replies.
    ResetConnectionState();
}

void Conversation::ResetConnectionState() {
    m_linkUp = 0;
    m_helloPending = 0;
    m_ackState = 0;
    m_readChainActive = false;
    m_chainWatchdog.SetEnabled(false);
}

void Conversation::ConnectSerial() {
    CloseLink();
    ResetConnectionState();
    const int id = m_host.GetDeviceId();
    OpenNewLink(std::make_unique<LCommProc>(*this, std::make_shared<SerialPort>(m_comPortName), id),
                m_timings.helloSerialMs, m_timings.helloSerialRetries);
}

void Conversation::ConnectUsb() {
    CloseLink();
    ResetConnectionState();
    const int id = m_host.GetDeviceId();
    OpenNewLink(std::make_unique<LUsbProc>(*this, m_usb->Writer(), id), m_timings.helloUsbMs,
                m_timings.helloUsbRetries);
}

void Conversation::ConnectNet() {
    CloseLink();
    ResetConnectionState();
    const int id = m_host.GetDeviceId();
    OpenNewLink(std::make_unique<LNetProc>(*this, m_tcpClient, id), m_timings.helloNetMs,
                m_timings.helloNetRetries);
}

void Conversation::Disconnect() {
    const bool network = m_link && m_link->Kind() == LinkKind::Net;
    CloseLink();
    if (network) {
        m_tcpClient->Disconnect();
    }
    if (!m_host.ScanSucceeded()) {
        return;
    }
    RestoreWorkingFolder();
    m_linkUp = 0;
    m_usb->Release();
    m_usb->Enumerate();
    m_host.SetConnectMenuCaption(Text(u"SID_CONNECT"));
    m_host.SetLinkButtonText(Text(u"SID_OFFLINE"));
    m_host.ResetCaption();
    m_host.SetInterfaceText(QString());
    m_host.SetLinkControlsEnabled(true);
    m_host.SetLinkButtonDown(false);
    m_online = 0;
    m_host.SetMainWindowEnabled(true);
    StopLevelPoll();
    ClearMeters();
}

void Conversation::CloseAllLinks() {
    CloseLink();
    m_tcpClient->Disconnect();
}

// --- the network client ---

void Conversation::SetNetworkEndpoint(std::string ipv4, uint16_t port) {
    m_netAddress = std::move(ipv4);
    m_netPort = port;
}

void Conversation::StartNetworkLink() {
    if (m_netAddress.empty()) {
        return;
    }
    if (m_tcpClient->IsActive() && m_tcpClient->GetState() != TcpClient::State::Closed) {
        return; // an active client is left active
    }
    m_tcpClient->Disconnect(); // a connection that ended is started again
    m_tcpClient->Connect(m_netAddress, m_netPort, m_timings.netConnectLimitMs);
}

void Conversation::ReconnectSocket(std::string ipv4) {
    m_tcpClient->Disconnect();
    m_netAddress = std::move(ipv4);
    StartNetworkLink();
}

void Conversation::OnSocketState(TcpClient::State state) {
    if (state == TcpClient::State::Connecting) {
        m_host.SetScanText(QStringLiteral("Network Connecting"));
    } else if (state == TcpClient::State::Connected) {
        m_host.SetScanText(QStringLiteral("Connecting IP:") + QString::fromStdString(m_netAddress));
    }
}

// --- the USB device ---

bool Conversation::HasHidDevice() const {
    return m_usb->HasDevice();
}

void Conversation::HidCtlDeviceData(std::span<const uint8_t> report) {
    if (!m_link || m_link->Kind() != LinkKind::Usb) {
        return;
    }
    // One report carries one frame, LEN + 8 bytes; the rest is filler. A report too short to
    // hold LEN is passed as it is.
    size_t taken = report.size();
    if (taken > frame::kLenOffset) {
        taken = std::min<size_t>(taken, report[frame::kLenOffset] + frame::kOverhead);
    }
    m_link->Feed(report.first(taken));
}

void Conversation::HidCtlDeviceUnplug() {
    if (m_host.IsMainWindowVisible() && m_host.GetStatusText() == QStringLiteral("Detect HID")) {
        m_host.SetStatusText(QStringLiteral("OffLine"));
    }
    if (m_link && m_link->Kind() == LinkKind::Usb) {
        m_tmLinkBroken.SetEnabled(true);
    }
}

// --- the link button and the timers ---

void Conversation::rzbMenuLinkClick() {
    m_host.SetLinkControlsEnabled(false);
    m_host.SetLinkButtonDown(false);
    if (m_online != 0) {
        m_host.SetConnectMenuCaption(Text(u"SID_CONNECT"));
        m_tmDisconnect.SetEnabled(true);
        return;
    }
    m_host.StartConnectScan();
    m_host.SetConnectMenuCaption(Text(u"SID_DISCONNECT"));
    if (!m_host.IsConnectWindowVisible()) {
        m_host.ShowConnectWindowModal();
    }
}

void Conversation::StartDisconnectTimer() {
    m_tmDisconnect.SetEnabled(true);
}

void Conversation::tmDisconnectTimer() {
    m_tmDisconnect.SetEnabled(false);
    if (m_link) {
        Disconnect();
        m_host.EnterLinkBroken();
    }
}

void Conversation::tmLinkBrokenTimer() {
    m_tmLinkBroken.SetEnabled(false);
    // Only the USB link that was unplugged: by now the scan may have opened another candidate.
    if (!m_link || m_link->Kind() != LinkKind::Usb) {
        return;
    }
    Disconnect();
    m_host.SetScanPosition(0);
    m_host.EnterLinkBroken();
    if (!m_host.IsConnectWindowVisible()) {
        m_host.ShowConnectWindowModal();
    }
}

void Conversation::tmComScanTimer() {
    m_tmComScan.SetEnabled(false);
    if (!m_host.IsConnectWindowVisible() || !m_link) {
        return;
    }
    CloseLink();
    m_host.ConnectResult(0);
}

void Conversation::tmProcessShowTimer() {
    m_tmProcessShow.SetEnabled(false);
    if (TfmProcess* process = m_host.ProcessWindow()) {
        // Shows nothing when the exchange ended (and withdrew its request) before the timer fired.
        process->ShowPendingModal();
    }
}

void Conversation::tmLockPromptTimer() {
    m_tmLockPrompt.SetEnabled(false);
    if (m_ackState == kLockedAckState) {
        m_host.ShowUnlockDialog();
    }
}

void Conversation::tmInLevelDetTimer() {
    Request(cmd::kLevels, false);
}

// --- the exchange watchdog ---

void Conversation::ArmChainWatchdog() {
    if (m_timings.chainWatchdogMs == 0) {
        return;
    }
    m_chainWatchdogGraceGiven = false;
    m_chainWatchdog.SetEnabled(false);
    m_chainWatchdog.SetInterval(static_cast<int>(m_timings.chainWatchdogMs));
    m_chainWatchdog.SetEnabled(true);
}

void Conversation::StopChainWatchdog() {
    m_chainWatchdog.SetEnabled(false);
}

bool Conversation::ExchangeUnderWay() const {
    if (m_readChainActive || (m_ackState != 0 && m_ackState != kLockedAckState)) {
        return true;
    }
    const TfmProcess* process = m_host.ProcessWindow();
    return process != nullptr && (process->isVisible() || process->IsShowPending());
}

void Conversation::OnChainWatchdog() {
    if (!m_link || !ExchangeUnderWay()) {
        return;
    }
    if (m_link->IsBusy() && !m_chainWatchdogGraceGiven) {
        // A request is under way: it gets one more wait of its link's time-out. A chain that has
        // still not moved on by then has stalled, however busy the link is kept (a line that
        // only brings noise, replies that answer nothing the chain asked for).
        m_chainWatchdogGraceGiven = true;
        m_chainWatchdog.SetInterval(static_cast<int>(std::max<uint32_t>(m_link->Timeout(), 1)));
        m_chainWatchdog.SetEnabled(true);
        return;
    }
    if (m_linkUp != 0) {
        LinkLost();
    } else {
        CloseLink();
    }
}

// --- the progress window ---

void Conversation::SetProgress(int position) {
    if (TfmProcess* process = m_host.ProcessWindow()) {
        process->GetProgressBar()->setValue(position);
    }
}

void Conversation::SetProgressMaximum(int maximum) {
    if (TfmProcess* process = m_host.ProcessWindow()) {
        process->GetProgressBar()->setRange(0, maximum);
    }
}

int Conversation::ProgressMaximum() const {
    const TfmProcess* process = m_host.ProcessWindow();
    return process != nullptr ? process->GetProgressBar()->maximum() : 0;
}

void Conversation::CloseProgress() {
    if (TfmProcess* process = m_host.ProcessWindow()) {
        process->Close();
    }
}
