#pragma once

#include "windowbase/OpenerOnTop.h"

#include <array>

#include <QDialog>
#include <QPalette>

class NetworkSetupHost;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;

// The network-setup window: the device ID that every command addresses and the IPv4 address of the
// network candidate. It holds nothing of its own between shows except what the ID box showed last;
// the ID and the address live in the main window, reached through NetworkSetupHost.
//
// Set applies nothing while a box it needs is empty (or holds no number): it shows an error and the
// window stays open. An empty ID box shows the ID error and gets the current ID back; an empty
// address box shows the address prompt (SID_IP_ADDRESS) and takes the focus.
class TfmNetworkSetup : public QDialog {
    Q_OBJECT

public:
    explicit TfmNetworkSetup(NetworkSetupHost& host, QWidget* parent = nullptr);

    // The main window's network-setup item: enables the controls by the online state, then shows the
    // window modally and returns its result. A window already on screen is left as it is and the
    // call returns QDialog::Rejected at once.
    int ShowModal();

    // Online: the address group, the radio buttons and the boxes are disabled, the boxes silver.
    void ApplyOnlineState(bool online);

    void bnSetClick();
    void bnExitClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    // Octet box: a value of 256 or more becomes 255. ID box: above 250 becomes 250, 0 becomes 1.
    // An empty box is left empty; Set reports it.
    void LimitOctet(QLineEdit& box);
    void LimitId();
    bool IsOctetBox(const QObject* object) const;

    NetworkSetupHost& m_host;
    QGroupBox* m_gbIpSetting = nullptr;
    std::array<QLineEdit*, 4> m_edIp{};
    QGroupBox* m_gbIdSetting = nullptr;
    QLabel* m_lbMessage = nullptr;
    QLineEdit* m_edId = nullptr;
    QRadioButton* m_rbManualSetting = nullptr;
    QRadioButton* m_rbAutoSetting = nullptr;
    QPushButton* m_bnSet = nullptr;
    QPushButton* m_bnExit = nullptr;
    // The boxes' own palette, given back when they are enabled again.
    QPalette m_editPalette;
    // Opened from the connect window, it must not open beneath it.
    OpenerOnTop m_openerOnTop;
};
