/*
 * Lets the editors reach the link state and the command path through the Conversation, and the
 * device ID, preset, page and texts through the main window. Every method forwards in one line
 * except the EQ reset confirmation.
 */
#include "window/EditorHostAdapter.h"

#include "connection/Conversation.h"
#include "dialogs/TfmPeqRst.h"
#include "window/AppWindows.h"
#include "window/TfmMain.h"

EditorHostAdapter::EditorHostAdapter(TfmMain& main, Conversation& conversation)
    : m_main(main), m_conversation(conversation) {}

bool EditorHostAdapter::IsLinkUp() const {
    return m_conversation.IsLinkUp();
}

int EditorHostAdapter::GetDeviceId() const {
    return m_main.GetDeviceId();
}

void EditorHostAdapter::SendCmd(const LCmd& command, bool append) {
    m_conversation.SendCmd(command, append);
}

void EditorHostAdapter::RereadOnNextAck() {
    // Only sets the conversation's ack state; what follows happens when the Conversation handles
    // the next acknowledgement.
    m_conversation.SetAckState(AckState::Reread);
}

void EditorHostAdapter::StopLevelPoll() {
    m_conversation.StopLevelPoll();
}

int EditorHostAdapter::GetPresetNumber() const {
    return m_main.GetPresetNumber();
}

int EditorHostAdapter::GetCurrentPage() const {
    return m_main.GetCurrentPage();
}

QString EditorHostAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}

void EditorHostAdapter::ConfirmEqReset(int target) {
    // If the dialog was never created, the request is ignored. Otherwise the target is set before
    // the modal dialog opens.
    if (TfmPeqRst* dialog = m_main.Windows().fmPeqRst) {
        dialog->SetResetTarget(target);
        ShowWindowModal(dialog);
    }
}
