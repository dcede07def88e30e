#pragma once

#include <string>
#include <vector>

// What lblScan says about the scan.
enum class ScanStatus {
    None,       // nothing yet
    ScanUsb,    // the USB attempt
    ScanNet,    // the network attempt
    ScanSerial, // a serial attempt, on the port that goes with it
    NoDevice,   // no candidate answered
    LinkBroken, // a link was lost (or a serial port did not open)
};

// Where the connect scan shows what it does: the connect window (or a recorder in tests).
class ConnectScanView {
public:
    virtual ~ConnectScanView() = default;

    // cbCOM: the sorted serial ports.
    virtual void ShowPorts(const std::vector<std::string>& ports) = 0;
    // lblScan; `port` is the serial port of a ScanSerial status, else empty.
    virtual void ShowStatus(ScanStatus status, const std::string& port) = 0;
    // lblDeviceID: "position/count"; position 0 empties it.
    virtual void ShowCandidate(int position, int count) = 0;
    // pbScan.
    virtual void ShowProgress(int position, int maximum) = 0;
    // btnOK, btnId and btnExit.
    virtual void SetButtonsEnabled(bool enabled) = 0;
    // The scan found its processor: the window closes.
    virtual void CloseWindow() = 0;

protected:
    ConnectScanView() = default;
    ConnectScanView(const ConnectScanView&) = default;
    ConnectScanView& operator=(const ConnectScanView&) = default;
};
