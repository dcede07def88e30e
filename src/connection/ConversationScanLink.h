#pragma once

#include "connection/windows/ConnectScanLink.h"

#include <functional>

class Conversation;

// The connect scan's access to the real conversation with the processor.
class ConversationScanLink final : public ConnectScanLink {
public:
    // hasNetworkAddress: whether the main window's DeviceIp is set; empty: whether the
    // conversation has a network address at all.
    explicit ConversationScanLink(Conversation& conversation, std::function<bool()> hasNetworkAddress = {});

    bool HasHidDevice() const override;
    bool HasNetworkAddress() const override;
    void StartNetworkLink() override;
    void SetComPortName(const std::string& path) override;
    void ConnectUsb() override;
    void ConnectNet() override;
    void ConnectSerial() override;
    void Disconnect() override;

private:
    Conversation& m_conversation;
    std::function<bool()> m_hasNetworkAddress;
};
