#pragma once

#include "connection/windows/ConnectScanLink.h"
#include "connection/windows/ConnectScanView.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// The conversation as the connect scan sees it, recording every call with its time. A script
// (onCall) runs after each call is recorded, to report the attempt's outcome as the conversation
// would.
class FakeScanLink final : public ConnectScanLink {
public:
    using Clock = std::chrono::steady_clock;
    struct Call {
        std::string what; // "StartNetworkLink", "SetComPortName /dev/x", "ConnectUsb", "ConnectNet",
                          // "ConnectSerial /dev/x" (with the port then set), "Disconnect"
        Clock::time_point at;
    };

    bool HasHidDevice() const override { return hid; }
    bool HasNetworkAddress() const override { return net; }
    void StartNetworkLink() override;
    void SetComPortName(const std::string& path) override;
    void ConnectUsb() override;
    void ConnectNet() override;
    void ConnectSerial() override;
    void Disconnect() override;

    // The attempts opened, in order: "Usb", "Net" or the serial port's path.
    std::vector<std::string> Attempts() const;
    int Count(const std::string& what) const;
    // The time of the n-th call (0-based) whose text starts with `prefix`.
    Clock::time_point TimeOf(const std::string& prefix, int n = 0) const;

    bool hid = false;
    bool net = false;
    std::string port;
    std::vector<Call> calls;
    std::function<void(const std::string& what)> onCall;

private:
    void Record(std::string what);
};

// The connect window as the scan drives it, recording what it shows.
class RecordingScanView final : public ConnectScanView {
public:
    void ShowPorts(const std::vector<std::string>& list) override { ports = list; }
    void ShowStatus(ScanStatus s, const std::string& p) override;
    void ShowCandidate(int position, int count) override;
    void ShowProgress(int position, int maximum) override;
    void SetButtonsEnabled(bool enabled) override { buttonsEnabled = enabled; }
    void CloseWindow() override;

    std::vector<std::string> ports;
    ScanStatus status = ScanStatus::None;
    std::string statusPort;
    std::vector<std::string> statuses;   // "Usb", "Net", "Serial /dev/x", "NoDevice", "LinkBroken"
    std::vector<std::string> candidates; // lblDeviceID texts: "1/2", ... and "" when emptied
    int progress = -1;
    int progressMax = -1;
    bool buttonsEnabled = true;
    int closes = 0;
    std::function<void()> onClose;
};
