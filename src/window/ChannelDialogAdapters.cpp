/*
 * Implements the four channel-dialog adapters, each a child QObject of the main window that holds
 * a reference to it. Text lookups, link masks, the device id, the UI-updating state and commands
 * go straight to the main window. Link, copy and name work goes to the editor set's link-group and
 * names editors, and level polling goes to the conversation.
 */
#include "window/ChannelDialogAdapters.h"

#include "connection/Conversation.h"
#include "controls/BitmapButton.h"
#include "editors/channel/ChannelNameEditor.h"
#include "editors/channel/LinkGroupEditor.h"
#include "editors/set/EditorSet.h"
#include "window/TfmMain.h"

#include <algorithm>

// Parenting to the main window ties the adapter's life to it, so the reference it keeps does not
// outlive the window.
LinkSelectionAdapter::LinkSelectionAdapter(TfmMain& main) : QObject(&main), m_main(main) {}

QString LinkSelectionAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}
int LinkSelectionAdapter::GetChannelLinkMask(int ch) const {
    return m_main.GetChannelLinkMask(ch);
}
void LinkSelectionAdapter::SetLinkCaption(int master, int ch) {
    m_main.Editors().LinkGroups().SetLinkCaption(master, ch);
}
void LinkSelectionAdapter::CopyChannelSettings(int source, int destination, bool reread) {
    m_main.Editors().LinkGroups().CopyChannelSettings(source, destination, reread);
}
void LinkSelectionAdapter::SetLinkGroup(int ch, int mask) {
    m_main.Editors().LinkGroups().SetLinkGroup(ch, mask);
}
void LinkSelectionAdapter::ReloadAfterLink() {
    m_main.Editors().LinkGroups().ReloadAfterLink();
}
void LinkSelectionAdapter::SetOverlayButtonsVisible(int ch, bool visible) {
    m_main.Editors().LinkGroups().SetOverlayButtonsVisible(ch, visible);
}
void LinkSelectionAdapter::ShowGainPage() {
    // Does nothing when the form has no gain button; otherwise it clicks the button and then sets
    // it down so it shows pressed.
    if (auto* gain = m_main.Editors().Context().Find<BitmapButton>(u"rzbMenuGain")) {
        gain->Click();
        gain->SetDown(true);
    }
}

ChannelNamesAdapter::ChannelNamesAdapter(TfmMain& main) : QObject(&main), m_main(main) {}

QString ChannelNamesAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}
ChannelNameBytes ChannelNamesAdapter::GetChannelName(int ch) const {
    // The result starts zeroed, and then the stored bytes are copied over its front.
    ChannelNameBytes name{};
    const LUnitControl::ChannelName stored = m_main.Editors().Names().GetChannelName(ch);
    std::copy(stored.begin(), stored.end(), name.begin());
    return name;
}
void ChannelNamesAdapter::RenameChannel(int ch, const ChannelNameBytes& name) {
    // The dialog's bytes are turned back into the model's name type before the names editor
    // renames the channel.
    m_main.Editors().Names().RenameChannel(ch, LUnitControl::ChannelName(name));
}

ChannelCopyAdapter::ChannelCopyAdapter(TfmMain& main) : QObject(&main), m_main(main) {}

QString ChannelCopyAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}
void ChannelCopyAdapter::CopyChannelSettings(int source, int destination, bool reread) {
    m_main.Editors().LinkGroups().CopyChannelSettings(source, destination, reread);
}
void ChannelCopyAdapter::StopLevelPoll() {
    m_main.GetConversation().StopLevelPoll();
}
// Stopping is unconditional, but polling restarts only while online.
void ChannelCopyAdapter::StartLevelPoll() {
    if (m_main.IsOnline()) {
        m_main.GetConversation().StartLevelPoll();
    }
}

TestSignalAdapter::TestSignalAdapter(TfmMain& main) : QObject(&main), m_main(main) {}

QString TestSignalAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}
bool TestSignalAdapter::IsUiUpdating() const {
    return m_main.IsUiUpdating();
}
int TestSignalAdapter::GetDeviceId() const {
    return m_main.GetDeviceId();
}
// Commands from the test dialog take the main window's path with the same append flag.
void TestSignalAdapter::SendCmd(const LCmd& command, bool append) {
    m_main.SendCmd(command, append);
}
