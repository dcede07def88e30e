#include "connection/windows/ConnectScan.h"

#include "connection/windows/ConnectScanLink.h"

namespace {

// The timers are children of the scan, so the window's timers can be found by name.
void InitTimer(OneShotTimer& timer, const char* name, QObject* parent) {
    timer.setObjectName(QString::fromLatin1(name));
    timer.setParent(parent);
}

} // namespace

ConnectScan::ConnectScan(ConnectScanLink& link, SerialPortProvider ports, QObject* parent)
    : QObject(parent), m_link(link), m_portProvider(std::move(ports)) {
    InitTimer(m_tmConnect, "tmConnect", this);
    InitTimer(m_tmWatchDog, "tmWatchDog", this);
    InitTimer(m_tmRunUsbConnect, "tmRunUsbConnect", this);
    InitTimer(m_tmRunNetConnect, "tmRunNetConnect", this);
    InitTimer(m_tmRunComConnect, "tmRunComConnect", this);
    InitTimer(m_tmLinkBroken, "tmLinkBroken", this);
    SetTimings(m_timings);
    m_tmConnect.SetOnTimer([this](OneShotTimer&) { tmConnectTimer(); });
    m_tmWatchDog.SetOnTimer([this](OneShotTimer&) { tmWatchDogTimer(); });
    m_tmRunUsbConnect.SetOnTimer([this](OneShotTimer&) { tmRunUsbConnectTimer(); });
    m_tmRunNetConnect.SetOnTimer([this](OneShotTimer&) { tmRunNetConnectTimer(); });
    m_tmRunComConnect.SetOnTimer([this](OneShotTimer&) { tmRunComConnectTimer(); });
    m_tmLinkBroken.SetOnTimer([this](OneShotTimer&) { tmLinkBrokenTimer(); });
}

ConnectScan::~ConnectScan() = default;

void ConnectScan::SetTimings(const ConnectScanTimings& timings) {
    m_timings = timings;
    m_tmConnect.SetInterval(timings.connectDelayMs);
    m_tmRunUsbConnect.SetInterval(timings.runDelayMs);
    m_tmRunNetConnect.SetInterval(timings.runDelayMs);
    m_tmRunComConnect.SetInterval(timings.runDelayMs);
    m_tmLinkBroken.SetInterval(timings.linkBrokenDelayMs);
}

// --- buttons and reports ---

void ConnectScan::btnOKClick() {
    m_link.StartNetworkLink();
    RestartScan();
}

void ConnectScan::RestartScan() {
    const bool wasScanning = m_scanning;
    // A broken-link state still to be shown belongs to what went before, not to this scan.
    m_tmLinkBroken.SetEnabled(false);
    m_tmConnect.SetEnabled(false);
    StopAttemptTimers();
    m_attemptUnderWay = false;
    if (wasScanning) {
        m_link.Disconnect(); // the earlier scan's attempt
    }
    m_result = 0;
    m_extra = ExtraCandidate::None;
    SetButtonsEnabled(false);
    StartScan();
}

void ConnectScan::ConnectResult(int result) {
    if (result != 0) {
        // A processor answered: nothing else is tried, whatever its identity turns out to be.
        m_result = 1;
        m_scanning = false;
        m_attemptUnderWay = false;
        StopAttemptTimers();
        m_tmConnect.SetEnabled(true);
        return;
    }
    if (!m_attemptUnderWay) {
        return; // an earlier candidate's link, or an attempt that has already ended
    }
    m_attemptUnderWay = false;
    m_result = 0;
    m_tmConnect.SetEnabled(true);
}

void ConnectScan::EnterLinkBroken() {
    m_result = 0;
    m_tmLinkBroken.SetEnabled(true);
}

void ConnectScan::Stop() {
    const bool wasScanning = m_scanning;
    m_scanning = false;
    m_attemptUnderWay = false;
    m_tmConnect.SetEnabled(false);
    StopAttemptTimers();
    if (wasScanning) {
        m_link.Disconnect();
    }
}

// --- the scan ---

void ConnectScan::StartScan() {
    m_scanning = true;
    m_ports = SortSerialPorts(m_portProvider ? m_portProvider() : std::vector<std::string>{});
    if (m_view != nullptr) {
        m_view->ShowPorts(m_ports);
    }
    if (m_link.HasHidDevice()) {
        m_extra = ExtraCandidate::Usb;
    } else if (m_link.HasNetworkAddress()) {
        m_extra = ExtraCandidate::Net;
    } else {
        m_extra = ExtraCandidate::None;
    }

    m_position = 1;
    if (CandidateCount() == 0) {
        // tmConnect then finds nothing left and enables the buttons.
        ShowProgress(CandidateCount());
        SetStatus(ScanStatus::NoDevice);
        ShowCandidate(0);
        m_tmConnect.SetEnabled(true);
        return;
    }
    ShowCandidate(m_position);
    ShowProgress(m_position);
    switch (m_extra) {
    case ExtraCandidate::Usb:
        SetStatus(ScanStatus::ScanUsb);
        m_tmRunUsbConnect.SetEnabled(true);
        ArmWatchDog(m_timings.usbWatchdogMs);
        break;
    case ExtraCandidate::Net:
        SetStatus(ScanStatus::ScanNet);
        m_tmRunNetConnect.SetEnabled(true);
        ArmWatchDog(m_timings.netWatchdogMs);
        break;
    case ExtraCandidate::None:
        StartSerialAttempt(m_ports.front());
        break;
    }
}

void ConnectScan::StartSerialAttempt(const std::string& port) {
    SetStatus(ScanStatus::ScanSerial, port);
    m_link.SetComPortName(port);
    m_tmRunComConnect.SetEnabled(true);
    ArmWatchDog(m_timings.serialWatchdogMs);
}

// Armed after the attempt's run timer, never before: the run delay is the shorter, so the link
// opens before the watchdog can end the attempt, however long this thread is kept waiting between
// the two (a watchdog started first would be due first after a pause longer than the difference).
void ConnectScan::ArmWatchDog(int ms) {
    m_tmWatchDog.SetEnabled(false);
    m_tmWatchDog.SetInterval(ms);
    m_tmWatchDog.SetEnabled(true);
}

void ConnectScan::StopAttemptTimers() {
    m_tmWatchDog.SetEnabled(false);
    m_tmRunUsbConnect.SetEnabled(false);
    m_tmRunNetConnect.SetEnabled(false);
    m_tmRunComConnect.SetEnabled(false);
}

void ConnectScan::ShowNoDevice() {
    m_scanning = false;
    StopAttemptTimers();
    SetButtonsEnabled(true);
    ShowProgress(CandidateCount());
    SetStatus(ScanStatus::NoDevice);
    ShowCandidate(0);
}

// --- timers ---

void ConnectScan::tmConnectTimer() {
    m_tmConnect.SetEnabled(false);
    if (m_result != 0) {
        m_scanning = false;
        StopAttemptTimers();
        if (m_view != nullptr) {
            m_view->CloseWindow();
        }
        return;
    }
    if (!m_scanning) {
        return;
    }
    // An attempt that ended before its link was opened must not open it now.
    m_tmRunUsbConnect.SetEnabled(false);
    m_tmRunNetConnect.SetEnabled(false);
    m_tmRunComConnect.SetEnabled(false);
    m_attemptUnderWay = false;
    m_link.Disconnect();
    if (!m_scanning) {
        return; // stopped from inside Disconnect
    }
    if (m_position >= CandidateCount()) {
        ShowNoDevice();
        return;
    }
    ++m_position;
    ShowProgress(m_position);
    ShowCandidate(m_position);
    const int extra = m_extra == ExtraCandidate::None ? 0 : 1;
    StartSerialAttempt(m_ports[static_cast<size_t>(m_position - 1 - extra)]);
}

void ConnectScan::tmWatchDogTimer() {
    m_tmWatchDog.SetEnabled(false);
    if (!m_scanning) {
        return;
    }
    m_attemptUnderWay = false;
    m_tmConnect.SetEnabled(true);
}

void ConnectScan::tmRunUsbConnectTimer() {
    m_tmRunUsbConnect.SetEnabled(false);
    if (m_scanning) {
        m_attemptUnderWay = true;
        m_link.ConnectUsb();
    }
}

void ConnectScan::tmRunNetConnectTimer() {
    m_tmRunNetConnect.SetEnabled(false);
    if (m_scanning) {
        m_attemptUnderWay = true;
        m_link.ConnectNet();
    }
}

void ConnectScan::tmRunComConnectTimer() {
    m_tmRunComConnect.SetEnabled(false);
    if (m_scanning) {
        m_attemptUnderWay = true;
        m_link.ConnectSerial();
    }
}

void ConnectScan::tmLinkBrokenTimer() {
    m_tmLinkBroken.SetEnabled(false);
    SetButtonsEnabled(true);
    SetStatus(ScanStatus::LinkBroken);
    ShowCandidate(0);
}

// --- what the window shows ---

void ConnectScan::SetStatus(ScanStatus status, std::string port) {
    m_status = status;
    m_statusPort = std::move(port);
    if (m_view != nullptr) {
        m_view->ShowStatus(m_status, m_statusPort);
    }
}

void ConnectScan::SetButtonsEnabled(bool enabled) {
    m_buttonsEnabled = enabled;
    if (m_view != nullptr) {
        m_view->SetButtonsEnabled(enabled);
    }
}

void ConnectScan::ShowCandidate(int position) {
    if (m_view != nullptr) {
        m_view->ShowCandidate(position, CandidateCount());
    }
}

void ConnectScan::ShowProgress(int position) {
    if (m_view != nullptr) {
        m_view->ShowProgress(position, CandidateCount());
    }
}
