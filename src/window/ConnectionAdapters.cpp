/*
 * Implements three adapters that let the conversation, the network setup dialog and the connect
 * window reach the main window. Almost every method forwards one call unchanged to the main
 * window. Only the connect window's link-control switch goes on to the conversation view.
 */
#include "window/ConnectionAdapters.h"

#include "window/ConversationView.h"
#include "window/TfmMain.h"

// --- ConversationStateAdapter ---

QString ConversationStateAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}

int ConversationStateAdapter::GetDeviceId() const {
    return m_main.GetDeviceId();
}

void ConversationStateAdapter::StoreDeviceId(int id) {
    // The conversation keeps a found id through StoreDeviceId, while the network setup adapter
    // below uses SetDeviceId.
    m_main.StoreDeviceId(id);
}

int ConversationStateAdapter::GetPresetNumber() const {
    return m_main.GetPresetNumber();
}

void ConversationStateAdapter::SetPresetNumber(int number) {
    m_main.SetPresetNumber(number);
}

// Lets the conversation ask for the model's current image to be shown.
void ConversationStateAdapter::ShowUnitImage() {
    m_main.ShowUnitImage();
}

void ConversationStateAdapter::HideSectionParameter() {
    m_main.HideSectionParameter();
}

// --- NetworkSetupAdapter ---

QString NetworkSetupAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}

std::uint32_t NetworkSetupAdapter::GetDeviceIp() const {
    return m_main.GetDeviceIp();
}

void NetworkSetupAdapter::SetDeviceIp(std::uint32_t address) {
    m_main.SetDeviceIp(address);
}

bool NetworkSetupAdapter::IsLinkUp() const {
    return m_main.IsLinkUp();
}

bool NetworkSetupAdapter::IsOnline() const {
    return m_main.IsOnline();
}

int NetworkSetupAdapter::GetDeviceId() const {
    return m_main.GetDeviceId();
}

void NetworkSetupAdapter::SetDeviceId(int id) {
    m_main.SetDeviceId(id);
}

void NetworkSetupAdapter::ReconnectSocket(const QString& address) {
    m_main.ReconnectSocket(address);
}

void NetworkSetupAdapter::SetShowIpText(const QString& text) {
    m_main.SetShowIpText(text);
}

void NetworkSetupAdapter::ShowInformation(const QString& text) {
    m_main.ShowInformation(text);
}

// --- ConnectWindowAdapter ---

QString ConnectWindowAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}

void ConnectWindowAdapter::SetLinkControlsEnabled(bool enabled) {
    // The link controls are reached through the conversation view, not the main window itself.
    m_main.GetConversationView().SetLinkControlsEnabled(enabled);
}

void ConnectWindowAdapter::ClickNetworkSetupItem() {
    // Runs the same handler as the network setup menu item.
    m_main.NetworkSetupClick();
}
