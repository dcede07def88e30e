#pragma once

#include "connection/windows/ConnectScan.h"
#include "connection/windows/ConnectScanView.h"
#include "connection/windows/ConnectWindowPart.h"
#include "platform/SerialPortList.h"
#include "windowbase/DialogWindow.h"

#include <memory>
#include <string>
#include <vector>

class BitmapButton;
class ConnectScanLink;
class ConnectWindowHost;
class Label;
class QCloseEvent;
class QComboBox;
class QLabel;
class QProgressBar;
class QShowEvent;

// The connect window fmNetwork: it finds a processor (ConnectScan does the work) and is the first
// thing the user sees after start-up. It is modal, always on top, has no close box and cannot be
// minimised: it closes when a processor answered, or with "Demo" for work without one. Escape and
// the window manager's close (Alt+F4) are "Demo" while the buttons are enabled, and are refused
// during a scan. Tab reaches the three buttons; Space or Enter presses the one with the focus.
// It opens again, in the broken-link state, when a connected processor is lost.
//
// The conversation reaches it through its ConnectWindowPart: ConnectResult, EnterLinkBroken,
// ScanSucceeded, SetScanPosition (pbScan), SetScanText (the network client's progress), showing
// and hiding, and StartConnectScan (btnOK: the link button's "connect").
class TfmNetwork : public DialogWindow, public ConnectWindowPart, private ConnectScanView {
    Q_OBJECT

public:
    TfmNetwork(ConnectWindowHost& host, std::unique_ptr<ConnectScanLink> link, SerialPortProvider ports,
               QWidget* parent = nullptr);
    ~TfmNetwork() override;

    ConnectScan& Scan() { return *m_scan; }

    // --- the buttons ---
    // Starts the network client and a new scan.
    void btnOKClick();
    // Opens the network setup through the main window's menu item.
    void btnIdClick();
    // "Demo": ends the scan, enables the main window's link button and Connect menu, closes.
    void btnExitClick();

    // --- ConnectWindowPart: what the conversation reports and asks ---
    void ConnectResult(int result) override { m_scan->ConnectResult(result); }
    void EnterLinkBroken() override { m_scan->EnterLinkBroken(); }
    bool ScanSucceeded() const override { return m_scan->ScanSucceeded(); }
    // pbScan's position.
    void SetScanPosition(int position) override;
    // The network client's progress ("Network Connecting", "Connecting IP:..."): shown in lblScan
    // during the network attempt only, so a late event of the client never overwrites the state
    // of a later candidate.
    void SetScanText(const QString& text) override;
    bool IsConnectWindowVisible() const override { return isVisible(); }
    void HideConnectWindow() override { hide(); }
    // Modal without a loop of its own (ShowModalNoWait): a lost link shows it whatever modal
    // loops run at that moment.
    void ShowConnectWindowModal() override { ShowModalNoWait(); }
    void StartConnectScan() override { btnOKClick(); }

protected:
    void ApplyTexts() override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // ConnectScanView
    void ShowPorts(const std::vector<std::string>& ports) override;
    void ShowStatus(ScanStatus status, const std::string& port) override;
    void ShowCandidate(int position, int count) override;
    void ShowProgress(int position, int maximum) override;
    void SetButtonsEnabled(bool enabled) override;
    void CloseWindow() override;

    QString Text(const char16_t* key) const;
    // The window may be left ("Demo" is enabled): not during a scan.
    bool CanLeave() const;

    ConnectWindowHost& m_host;
    std::unique_ptr<ConnectScanLink> m_link;
    std::unique_ptr<ConnectScan> m_scan;

    QLabel* m_imBase = nullptr;
    Label* m_lblScan = nullptr;
    Label* m_lblDeviceID = nullptr;
    QProgressBar* m_pbScan = nullptr;
    QComboBox* m_cbCOM = nullptr;
    BitmapButton* m_btnOK = nullptr;
    BitmapButton* m_btnId = nullptr;
    BitmapButton* m_btnExit = nullptr;
};
