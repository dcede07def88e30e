#pragma once

#include "connection/windows/ConnectScanTimings.h"
#include "connection/windows/ConnectScanView.h"
#include "controls/OneShotTimer.h"
#include "platform/SerialPortList.h"

#include <string>
#include <vector>

#include <QObject>

class ConnectScanLink;

// The connect window's scan, without the window: it tries the candidates one after another until
// a processor answers the identity request. USB comes first when a processor's HID device is held,
// otherwise the network when an address is set (never both), then every serial port in
// ascending port-number order. Each attempt lets the conversation open a link and greet the
// processor, and has a watchdog by the kind of its link.
//
// An attempt ends in one of three ways: the identity reply (ConnectResult 1: the scan is over and
// the window closes), a failure (ConnectResult 0: the next candidate), or its watchdog (the next
// candidate). After the last candidate the scan shows that no device was found.
//
// The scan ends completely, with no timer left that could start an attempt, when a processor
// answered (also one whose identity is then refused), when no device was found, and on Stop
// ("Demo"), which also ends the link of an attempt under way: nothing connects in the background
// once the user works without a processor. A failure reported while no attempt is under way
// belongs to an earlier candidate's link and is ignored, so it never ends the next attempt.
//
// Everything runs on the user-interface thread.
class ConnectScan : public QObject {
    Q_OBJECT

public:
    // The candidate before the serial ports.
    enum class ExtraCandidate { None, Usb, Net };

    ConnectScan(ConnectScanLink& link, SerialPortProvider ports, QObject* parent = nullptr);
    ~ConnectScan() override;
    ConnectScan(const ConnectScan&) = delete;
    ConnectScan& operator=(const ConnectScan&) = delete;

    // Null: nothing is shown.
    void SetView(ConnectScanView* view) { m_view = view; }
    void SetTimings(const ConnectScanTimings& timings);
    const ConnectScanTimings& Timings() const { return m_timings; }

    // --- the window's buttons and the conversation's reports ---
    // btnOK: starts the network client, then a new scan.
    void btnOKClick();
    // A new scan from the first candidate; the buttons are disabled until it ends.
    void RestartScan();
    // The outcome of the attempt under way: 1 the identity reply came, 0 it failed.
    void ConnectResult(int result);
    // A link was lost or a serial port did not open: the result becomes 0 and the window shows the
    // broken-link state with its buttons enabled. An attempt under way still ends by its watchdog.
    void EnterLinkBroken();
    // The connect result: 1 once an identity reply came, 0 after a failure or EnterLinkBroken.
    bool ScanSucceeded() const { return m_result != 0; }
    // "Demo": ends the scan and the link of an attempt under way.
    void Stop();

    // --- state ---
    bool IsScanning() const { return m_scanning; }
    // An attempt's link is being opened or greeted, and its outcome has not come yet.
    bool IsAttemptUnderWay() const { return m_attemptUnderWay; }
    ScanStatus Status() const { return m_status; }
    // The serial port of the current (or last) serial attempt.
    const std::string& StatusPort() const { return m_statusPort; }
    // 1-based number of the current candidate, and the number of candidates N.
    int Position() const { return m_position; }
    int CandidateCount() const {
        return static_cast<int>(m_ports.size()) + (m_extra != ExtraCandidate::None);
    }
    ExtraCandidate Extra() const { return m_extra; }
    // The sorted serial ports of the current scan (cbCOM).
    const std::vector<std::string>& Ports() const { return m_ports; }
    bool ButtonsEnabled() const { return m_buttonsEnabled; }

    // --- the timers, named as in the window ---
    OneShotTimer& ConnectTimer() { return m_tmConnect; }
    OneShotTimer& WatchDogTimer() { return m_tmWatchDog; }
    OneShotTimer& RunUsbConnectTimer() { return m_tmRunUsbConnect; }
    OneShotTimer& RunNetConnectTimer() { return m_tmRunNetConnect; }
    OneShotTimer& RunComConnectTimer() { return m_tmRunComConnect; }
    OneShotTimer& LinkBrokenTimer() { return m_tmLinkBroken; }

    void tmConnectTimer();
    void tmWatchDogTimer();
    void tmRunUsbConnectTimer();
    void tmRunNetConnectTimer();
    void tmRunComConnectTimer();
    void tmLinkBrokenTimer();

private:
    void StartScan();
    // Arms the watchdog from its full interval.
    void ArmWatchDog(int ms);
    void StartSerialAttempt(const std::string& port);
    void ShowNoDevice();
    void StopAttemptTimers();
    void SetStatus(ScanStatus status, std::string port = {});
    void SetButtonsEnabled(bool enabled);
    void ShowCandidate(int position);
    void ShowProgress(int position);

    ConnectScanLink& m_link;
    SerialPortProvider m_portProvider;
    ConnectScanView* m_view = nullptr;
    ConnectScanTimings m_timings;

    int m_result = 0;
    int m_position = 0;
    ExtraCandidate m_extra = ExtraCandidate::None;
    std::vector<std::string> m_ports;
    bool m_scanning = false;
    bool m_attemptUnderWay = false;
    ScanStatus m_status = ScanStatus::None;
    std::string m_statusPort;
    bool m_buttonsEnabled = true;

    OneShotTimer m_tmConnect;
    OneShotTimer m_tmWatchDog;
    OneShotTimer m_tmRunUsbConnect;
    OneShotTimer m_tmRunNetConnect;
    OneShotTimer m_tmRunComConnect;
    OneShotTimer m_tmLinkBroken;
};
