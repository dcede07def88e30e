#pragma once

#include "connection/ConversationStateHost.h"
#include "connection/windows/ConnectWindowHost.h"
#include "connection/windows/NetworkSetupHost.h"

class TfmMain;

// The main window's side of the conversation and of the connection's windows: one small object per
// host interface, forwarding to the window's shared state. Owned by the main window.

// What the conversation keeps in the main window: the ID, the preset number, the image's view.
class ConversationStateAdapter final : public ConversationStateHost {
public:
    explicit ConversationStateAdapter(TfmMain& main) : m_main(main) {}

    QString GetLangText(QStringView key) const override;
    int GetDeviceId() const override;
    void StoreDeviceId(int id) override;
    int GetPresetNumber() const override;
    void SetPresetNumber(int number) override;
    void ShowUnitImage() override;
    void HideSectionParameter() override;

private:
    TfmMain& m_main;
};

// The network-setup window's view of the main window: the address, the ID, the link state.
class NetworkSetupAdapter final : public NetworkSetupHost {
public:
    explicit NetworkSetupAdapter(TfmMain& main) : m_main(main) {}

    QString GetLangText(QStringView key) const override;
    std::uint32_t GetDeviceIp() const override;
    void SetDeviceIp(std::uint32_t address) override;
    bool IsLinkUp() const override;
    bool IsOnline() const override;
    int GetDeviceId() const override;
    void SetDeviceId(int id) override;
    void ReconnectSocket(const QString& address) override;
    void SetShowIpText(const QString& text) override;
    void ShowInformation(const QString& text) override;

private:
    TfmMain& m_main;
};

// The connect window's view of the main window: the link controls and the network-setup item.
class ConnectWindowAdapter final : public ConnectWindowHost {
public:
    explicit ConnectWindowAdapter(TfmMain& main) : m_main(main) {}

    QString GetLangText(QStringView key) const override;
    void SetLinkControlsEnabled(bool enabled) override;
    void ClickNetworkSetupItem() override;

private:
    TfmMain& m_main;
};
