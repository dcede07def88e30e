/*
 * Forwards each operation the connect scan needs (device checks, starting the network link,
 * choosing a port, connecting and disconnecting) to the conversation it was built with; only the
 * network-address check may be answered by a callback given at construction instead.
 */
#include "connection/ConversationScanLink.h"

#include "connection/Conversation.h"

ConversationScanLink::ConversationScanLink(Conversation& conversation,
                                           std::function<bool()> hasNetworkAddress)
    : m_conversation(conversation), m_hasNetworkAddress(std::move(hasNetworkAddress)) {}

bool ConversationScanLink::HasHidDevice() const {
    return m_conversation.HasHidDevice();
}

bool ConversationScanLink::HasNetworkAddress() const {
    // A callback given at construction decides alone; without one, any non-empty network address
    // of the conversation counts as set.
    if (m_hasNetworkAddress) {
        return m_hasNetworkAddress();
    }
    return !m_conversation.GetNetworkAddress().empty();
}

void ConversationScanLink::StartNetworkLink() {
    m_conversation.StartNetworkLink();
}

void ConversationScanLink::SetComPortName(const std::string& path) {
    m_conversation.SetComPortName(path);
}

void ConversationScanLink::ConnectUsb() {
    m_conversation.ConnectUsb();
}

void ConversationScanLink::ConnectNet() {
    m_conversation.ConnectNet();
}

void ConversationScanLink::ConnectSerial() {
    m_conversation.ConnectSerial();
}

void ConversationScanLink::Disconnect() {
    m_conversation.Disconnect();
}
