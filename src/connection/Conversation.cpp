#include "connection/Conversation.h"

#include "connection/PayloadEvent.h"
#include "connection/UsbDeviceController.h"
#include "connection/windows/TfmHidData.h"
#include "connection/windows/TfmProcess.h"
#include "link/LCommProc.h"
#include "link/LNetProc.h"
#include "link/LUsbProc.h"
#include "link/LinkTrace.h"
#include "platform/HidReportLength.h"
#include "platform/SerialPort.h"
#include "platform/UsbReportWriter.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <QProgressBar>

namespace {

// Before the connect window exists: nothing is shown and no attempt succeeds.
class AbsentConnectWindow final : public ConnectWindowPart {
public:
    void ConnectResult(int) override {}
    bool ScanSucceeded() const override { return false; }
    void EnterLinkBroken() override {}
    void SetScanPosition(int) override {}
    void SetScanText(const QString&) override {}
    bool IsConnectWindowVisible() const override { return false; }
    void HideConnectWindow() override {}
    void ShowConnectWindowModal() override {}
    void StartConnectScan() override {}
};

ConnectWindowPart& NoConnectWindow() {
    static AbsentConnectWindow window;
    return window;
}

void InitTimer(OneShotTimer& timer, const char* name, int intervalMs) {
    timer.setObjectName(QString::fromLatin1(name));
    timer.SetInterval(intervalMs);
}

} // namespace

Conversation::Conversation(ConversationHosts hosts, std::shared_ptr<HidBackend> hidBackend, QObject* parent)
    : LinkSession(std::move(hidBackend), parent), m_hosts(hosts), m_state(hosts.state), m_view(hosts.view),
      m_windows(hosts.windows), m_connect(&NoConnectWindow()),
      m_levels(hosts.meters, [this] { tmInLevelDetTimer(); }) {
    SetNetConnectLimit(m_timings.netConnectLimitMs);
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
    m_usb->SetOnDeviceHeld([this] {
        m_statusDetectHid = true;
        m_view.SetStatusText(QStringLiteral("Detect HID"));
    });
    m_usb->SetOnInputReport(
        [this](std::span<const uint8_t> report, HidReportReader::Clock::time_point readAt) {
            HidCtlDeviceData(report, readAt);
        });
    m_usb->SetOnUnplug([this] { HidCtlDeviceUnplug(); });
}

Conversation::~Conversation() {
    // The links' threads end before anything of the conversation goes.
    ShutDownLinks();
}

void Conversation::SetConnectWindow(ConnectWindowPart* window) {
    m_connect = window != nullptr ? window : &NoConnectWindow();
}

void Conversation::SetTimings(const ConversationTimings& timings) {
    m_timings = timings;
    SetNetConnectLimit(timings.netConnectLimitMs);
    m_chainWatchdog.SetInterval(static_cast<int>(timings.chainWatchdogMs));
}

// --- requests and settings ---

bool Conversation::SetDeviceId(int id) {
    if (id < 1 || id > 254) {
        return false;
    }
    m_state.StoreDeviceId(id);
    if (m_link) {
        m_link->SetDeviceId(id);
    }
    return true;
}

void Conversation::Request(uint8_t code, bool append) {
    SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_state.GetDeviceId()), code), append);
}

void Conversation::Request(uint8_t code, uint8_t data0, bool append) {
    SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_state.GetDeviceId()), code, data0), append);
}

QString Conversation::Text(const char16_t* key) const {
    return m_state.GetLangText(QStringView(key));
}

void Conversation::OnLinkTrace(const LinkTraceRecord& record) {
    TfmHidData* trace = m_windows.TraceWindow();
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
        m_connect->ConnectResult(0);
    }
    if (m_linkUp != 0) {
        LinkLost();
    }
}

void Conversation::LinkLost() {
    const char16_t* cutShort = TakeCutShortMessage();
    Disconnect();
    m_connect->SetScanPosition(0);
    EnterLinkBroken();
    // Whatever exchange was under way, nothing will close its window or enable the editor now;
    // the unlock box asks for a password the processor will not hear.
    m_tmProcessShow.SetEnabled(false);
    m_tmLockPrompt.SetEnabled(false);
    CloseProgress();
    m_windows.CloseUnlockDialog();
    m_view.SetMainWindowEnabled(true);
    // Shown without a modal loop of its own, so it appears whatever loops run now (a window
    // closing, another opening, a message box): it is on top, and the user can scan again. A
    // window already shown is left as it is.
    if (!m_connect->IsConnectWindowVisible()) {
        m_connect->ShowConnectWindowModal();
    }
    if (cutShort != nullptr) {
        // "Link Broken" alone would not tell the user that the processor now holds only part of
        // what was being sent (or that nothing was saved).
        m_windows.ShowInformation(Text(cutShort));
    }
}

const char16_t* Conversation::TakeCutShortMessage() {
    const char16_t* message = nullptr;
    if (m_fileLoad) {
        // Only the closing level reply missing: the processor has the whole file.
        message = m_fileTaken ? u"SID_INFO_LOST_AFTER_FILE" : u"SID_INFO_LOST_IN_FILE";
    } else if (m_download.IsDownloading()) {
        message = u"SID_INFO_LOST_IN_DOWNLOAD";
    } else if (m_upload.IsUploading()) {
        message = u"SID_INFO_LOST_IN_UPLOAD";
    }
    m_fileLoad = false;
    m_fileTaken = false;
    m_closeOnLevelReply = 0;
    m_download.Abandon();
    m_upload.Abandon();
    return message;
}

void Conversation::BeginFileLoad() {
    m_fileLoad = false;
    m_fileTaken = false;
    m_fileBeginning = true;
    m_fileFirstSequence = 0;
    m_fileLastSequence = 0;
}

void Conversation::FileCommandsSent() {
    m_fileBeginning = false;
    m_fileLoad = true;
    // The link is busy from the file's first command to its last, so no keep-alive of its own
    // comes between them: their numbers follow one another.
    m_fileLastSequence = m_lastSequence;
    // A file of which nothing went (all withheld) leaves nothing to wait for but the level reply.
    m_fileTaken = m_fileFirstSequence == 0;
    if (TfmProcess* process = m_windows.ProcessWindow()) {
        process->SetStatusText(Text(u"SID_LOAD_PRESET"));
    }
    const uint64_t commands = m_fileTaken ? 0 : m_fileLastSequence - m_fileFirstSequence + 1;
    SetProgressMaximum(static_cast<int>(std::clamp<uint64_t>(commands, 1, INT_MAX)));
    SetProgress(0);
}

void Conversation::StartLevelPoll() {
    m_levels.Start();
    SuspendKeepAlive(1);
}

void Conversation::StopLevelPoll() {
    m_levels.Stop();
    if (m_linkUp != 0) {
        SuspendKeepAlive(0);
    }
}

void Conversation::EnterLinkBroken() {
    // The broken-link state leaves no progress window behind.
    CloseProgress();
    m_connect->EnterLinkBroken();
}

// --- opening and closing links ---

void Conversation::OpenNewLink(std::unique_ptr<Link> link, uint32_t helloMs, int helloRetries) {
    m_link = std::move(link);
    if (!m_link->Open()) {
        const LinkKind kind = m_link->Kind();
        m_link.reset();
        if (kind == LinkKind::Serial) {
            EnterLinkBroken();
        } else {
            m_connect->ConnectResult(0);
        }
        return;
    }
    m_link->SetKeepAliveInterval(m_timings.keepAliveIntervalMs);
    m_link->SetTimeout(helloMs);
    m_link->SetRetries(helloRetries);
    m_helloPending = 1;
    Request(cmd::kHello, true);
}

void Conversation::OnLinkClosed() {
    // Nothing of the closed link's exchange may act on the next link's replies.
    ResetConnectionState();
}

void Conversation::ResetConnectionState() {
    m_linkUp = 0;
    m_helloPending = 0;
    m_identityPending = false;
    m_verdictsAwaited = 0;
    m_ackState = AckState::Idle;
    m_activeExchange = nullptr;
    m_imageRead = false;
    m_fileLoad = false;
    m_fileTaken = false;
    m_fileBeginning = false;
    m_fileFirstSequence = 0;
    m_fileLastSequence = 0;
    m_lastSequence = 0;
    m_ackRequestSequence = 0;
    m_readChain.Stop();
    m_chainWatchdog.SetEnabled(false);
}

void Conversation::ConnectSerial() {
    CloseLink();
    ResetConnectionState();
    const int id = m_state.GetDeviceId();
    OpenNewLink(std::make_unique<LCommProc>(*this, std::make_shared<SerialPort>(m_comPortName), id),
                m_timings.helloSerialMs, m_timings.helloSerialRetries);
}

void Conversation::ConnectUsb() {
    CloseLink();
    ResetConnectionState();
    const int id = m_state.GetDeviceId();
    OpenNewLink(std::make_unique<LUsbProc>(*this, m_usb->Writer(), id), m_timings.helloUsbMs,
                m_timings.helloUsbRetries);
}

void Conversation::ConnectNet() {
    CloseLink();
    ResetConnectionState();
    const int id = m_state.GetDeviceId();
    OpenNewLink(std::make_unique<LNetProc>(*this, m_tcpClient, id), m_timings.helloNetMs,
                m_timings.helloNetRetries);
}

void Conversation::ConnectOver(std::unique_ptr<Link> link, uint32_t helloMs, int helloRetries) {
    CloseLink();
    ResetConnectionState();
    OpenNewLink(std::move(link), helloMs, helloRetries);
}

void Conversation::Disconnect() {
    const bool network = m_link && m_link->Kind() == LinkKind::Net;
    CloseLink();
    if (network) {
        m_tcpClient->Disconnect();
    }
    if (!m_connect->ScanSucceeded()) {
        return;
    }
    m_linkUp = 0;
    m_usb->Release();
    m_usb->Enumerate();
    m_view.SetConnectMenuCaption(Text(u"SID_CONNECT"));
    m_view.SetLinkButtonText(Text(u"SID_OFFLINE"));
    m_view.ResetCaption();
    m_view.SetInterfaceText(QString());
    m_view.SetLinkControlsEnabled(true);
    m_view.SetLinkButtonDown(false);
    m_online = 0;
    m_view.SetMainWindowEnabled(true);
    StopLevelPoll();
    ClearMeters();
}

void Conversation::OnSocketState(TcpClient::State state) {
    if (state == TcpClient::State::Connecting) {
        m_connect->SetScanText(QStringLiteral("Network Connecting"));
    } else if (state == TcpClient::State::Connected) {
        m_connect->SetScanText(QStringLiteral("Connecting IP:") +
                               QString::fromStdString(GetNetworkAddress()));
    }
}

void Conversation::HidCtlDeviceUnplug() {
    if (m_view.IsMainWindowVisible() && m_statusDetectHid) {
        m_statusDetectHid = false;
        m_view.SetStatusText(QStringLiteral("OffLine"));
    }
    if (m_link && m_link->Kind() == LinkKind::Usb) {
        m_tmLinkBroken.SetEnabled(true);
    }
}

// --- the link button and the timers ---

void Conversation::rzbMenuLinkClick() {
    m_view.SetLinkControlsEnabled(false);
    m_view.SetLinkButtonDown(false);
    if (m_online != 0) {
        m_view.SetConnectMenuCaption(Text(u"SID_CONNECT"));
        m_sendBeforeDisconnect = false;
        m_tmDisconnect.SetEnabled(true);
        return;
    }
    m_connect->StartConnectScan();
    m_view.SetConnectMenuCaption(Text(u"SID_DISCONNECT"));
    if (!m_connect->IsConnectWindowVisible()) {
        m_connect->ShowConnectWindowModal();
    }
}

void Conversation::StartDisconnectTimer() {
    m_sendBeforeDisconnect = true;
    m_tmDisconnect.SetEnabled(true);
}

void Conversation::tmDisconnectTimer() {
    m_tmDisconnect.SetEnabled(false);
    if (!m_link) {
        m_sendBeforeDisconnect = false;
        return;
    }
    // The last word to the processor (the restart after a download, the farewell to a processor
    // refused) is not written yet (queued behind an answer, held back until the last answer
    // settles, or on its way to the device): it goes out before the link closes. A processor that
    // answers nothing ends the link meanwhile by the link's own time-outs.
    if (m_sendBeforeDisconnect && !m_link->AllWritten()) {
        m_tmDisconnect.SetEnabled(true);
        return;
    }
    m_sendBeforeDisconnect = false;
    Disconnect();
    EnterLinkBroken();
}

void Conversation::tmLinkBrokenTimer() {
    m_tmLinkBroken.SetEnabled(false);
    // Only the USB link that was unplugged: by now the scan may have opened another candidate.
    if (!m_link || m_link->Kind() != LinkKind::Usb) {
        return;
    }
    Disconnect();
    m_connect->SetScanPosition(0);
    EnterLinkBroken();
    if (!m_connect->IsConnectWindowVisible()) {
        m_connect->ShowConnectWindowModal();
    }
}

void Conversation::tmComScanTimer() {
    m_tmComScan.SetEnabled(false);
    if (!m_connect->IsConnectWindowVisible() || !m_link) {
        return;
    }
    CloseLink();
    m_connect->ConnectResult(0);
}

void Conversation::tmProcessShowTimer() {
    m_tmProcessShow.SetEnabled(false);
    if (TfmProcess* process = m_windows.ProcessWindow()) {
        // Shows nothing when the exchange ended (and withdrew its request) before the timer fired.
        process->ShowPendingModal();
    }
}

void Conversation::ShowInformationLater(const QString& text) {
    QMetaObject::invokeMethod(
        this, [this, text] { m_windows.ShowInformation(text); }, Qt::QueuedConnection);
}

void Conversation::tmLockPromptTimer() {
    m_tmLockPrompt.SetEnabled(false);
    if (m_ackState == kLockedAckState) {
        m_windows.ShowUnlockDialog();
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
    m_lastProgress = WatchdogNow();
    m_chainWatchdog.SetEnabled(false);
    m_chainWatchdog.SetInterval(static_cast<int>(std::min<uint32_t>(StallLimitMs(), INT32_MAX)));
    m_chainWatchdog.SetEnabled(true);
}

void Conversation::NoteProgress() {
    if (m_chainWatchdog.IsEnabled()) {
        m_lastProgress = WatchdogNow();
    }
}

std::chrono::steady_clock::time_point Conversation::WatchdogNow() const {
    return m_watchdogClock ? m_watchdogClock() : std::chrono::steady_clock::now();
}

uint32_t Conversation::StallLimitMs() const {
    const uint64_t linkLimit = m_link ? m_link->SilenceLimitMs() : 0;
    return static_cast<uint32_t>(std::min<uint64_t>(linkLimit + m_timings.chainWatchdogMs, UINT32_MAX));
}

void Conversation::StopChainWatchdog() {
    m_chainWatchdog.SetEnabled(false);
}

bool Conversation::ExchangeUnderWay() const {
    return m_readChain.IsActive() || (m_ackState != AckState::Idle && m_ackState != AckState::Locked) ||
           m_fileLoad || m_upload.IsUploading() || m_download.IsDownloading();
}

void Conversation::OnChainWatchdog() {
    if (!m_link || !ExchangeUnderWay()) {
        return;
    }
    // The limit is taken anew: the time-out in force may have grown since the watchdog was armed
    // (a keep-alive's, an exchange's own).
    const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(WatchdogNow() - m_lastProgress);
    const auto limit = std::chrono::milliseconds(StallLimitMs());
    if (silent < limit) {
        m_chainWatchdog.SetInterval(static_cast<int>(std::min<int64_t>((limit - silent).count(), INT32_MAX)));
        m_chainWatchdog.SetEnabled(true);
        return;
    }
    if (Exchange* stalled = ActiveExchange()) {
        stalled->OnStall();
    }
    if (m_linkUp != 0) {
        LinkLost();
    } else {
        CloseLink();
    }
}

// --- the progress window ---

void Conversation::SetProgress(int position) {
    m_progressPosition = std::clamp(position, 0, std::max(m_progressMaximum, 0));
    if (TfmProcess* process = m_windows.ProcessWindow()) {
        process->GetProgressBar()->setValue(m_progressPosition);
    }
}

void Conversation::SetProgressMaximum(int maximum) {
    m_progressMaximum = std::max(maximum, 0);
    m_progressPosition = std::min(m_progressPosition, m_progressMaximum);
    if (TfmProcess* process = m_windows.ProcessWindow()) {
        process->GetProgressBar()->setRange(0, m_progressMaximum);
    }
}

void Conversation::CloseProgress() {
    if (TfmProcess* process = m_windows.ProcessWindow()) {
        process->Close();
    }
}
