/*
 * Passes the connect window's part on to an attached ConnectScan while recording results and link
 * breaks. Without a scan, ScanSucceeded is false and StartConnectScan does nothing.
 */
#include "ScanConversationHost.h"

#include "connection/windows/ConnectScan.h"

void ScanConversationHost::ConnectResult(int result) {
    connectResults.push_back(result);
    if (onConnectResult) {
        onConnectResult(result);
    }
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
}

void ScanConversationHost::HideConnectWindow() {
    ++connectWindowHides;
    connectVisible = false;
}

void ScanConversationHost::StartConnectScan() {
    if (m_scan != nullptr) {
        // Starting a scan acts as a press of the scan's OK button.
        m_scan->btnOKClick();
    }
}
