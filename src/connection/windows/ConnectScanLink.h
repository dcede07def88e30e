#pragma once

#include <string>

// What the connect scan needs of the conversation with the processor: which extra candidate there
// is, and opening and ending one attempt. ConversationScanLink puts the real conversation behind
// it; tests put a fake. Every call comes on the user-interface thread.
//
// An attempt's outcome comes back to the scan through ConnectScan::ConnectResult (1 the identity
// reply came, 0 the attempt failed) and ConnectScan::EnterLinkBroken.
class ConnectScanLink {
public:
    virtual ~ConnectScanLink() = default;

    // A processor's USB HID device is held.
    virtual bool HasHidDevice() const = 0;
    // A network address is set (DeviceIp is not 0).
    virtual bool HasNetworkAddress() const = 0;
    // Starts the network client before a scan; an active client is left as it is.
    virtual void StartNetworkLink() = 0;
    // The serial port that the next ConnectSerial opens.
    virtual void SetComPortName(const std::string& path) = 0;
    // Open a link of that kind and greet the processor.
    virtual void ConnectUsb() = 0;
    virtual void ConnectNet() = 0;
    virtual void ConnectSerial() = 0;
    // Ends the attempt's link, if any.
    virtual void Disconnect() = 0;

protected:
    ConnectScanLink() = default;
    ConnectScanLink(const ConnectScanLink&) = default;
    ConnectScanLink& operator=(const ConnectScanLink&) = default;
};
