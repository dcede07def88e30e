#pragma once

#include <QString>

// What the conversation needs of the connect window fmNetwork. The connect window implements it;
// it is made after the conversation, which until then talks to an absent window that shows nothing
// and reports no success.
// Every call comes on the user-interface thread.
class ConnectWindowPart {
public:
    virtual ~ConnectWindowPart() = default;

    // The outcome of one attempt: 1 the identity reply came, 0 the attempt failed.
    virtual void ConnectResult(int result) = 0;
    // The connect result: 1 once an identity reply came, 0 after a failed attempt or EnterLinkBroken.
    virtual bool ScanSucceeded() const = 0;
    // Shows the broken-link state.
    virtual void EnterLinkBroken() = 0;
    // pbScan's position.
    virtual void SetScanPosition(int position) = 0;
    // lblScan: what the scan does (the network client's progress).
    virtual void SetScanText(const QString& text) = 0;
    virtual bool IsConnectWindowVisible() const = 0;
    virtual void HideConnectWindow() = 0;
    // Shows the window modal and on top, or brings it to the front when shown; returns at once.
    virtual void ShowConnectWindowModal() = 0;
    // Clicks the connect window's btnOK: starts the network client and a new scan.
    virtual void StartConnectScan() = 0;

protected:
    ConnectWindowPart() = default;
    ConnectWindowPart(const ConnectWindowPart&) = default;
    ConnectWindowPart& operator=(const ConnectWindowPart&) = default;
};
