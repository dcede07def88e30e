#include "ScanConversationHost.h"

#include "connection/windows/ConnectScan.h"

bool ScanConversationHost::SetMeterPosition(std::string_view name, int position) {
    return m_recorder.SetMeterPosition(name, position);
}

void ScanConversationHost::ConnectResult(int result) {
    connectResults.push_back(result);
    if (m_scan != nullptr) {
        m_scan->ConnectResult(result);
    }
}

bool ScanConversationHost::ScanSucceeded() const {
    return m_scan != nullptr && m_scan->ScanSucceeded();
}

void ScanConversationHost::EnterLinkBroken() {
    ++linkBrokenCount;
    if (m_scan != nullptr) {
        m_scan->EnterLinkBroken();
    }
    m_recorder.EnterLinkBroken(); // closes the progress window
}

void ScanConversationHost::HideConnectWindow() {
    ++connectWindowHides;
    connectVisible = false;
}

void ScanConversationHost::StartConnectScan() {
    if (m_scan != nullptr) {
        m_scan->btnOKClick();
    }
}
