/*
 * Forwards the editor host calls to the main window and the conversation. Link state, sending,
 * acknowledge mode and level polling go to the conversation; the device id, preset number and
 * language texts come from the main window. Both are held by reference.
 */
#include "shell/window/EditorHostAdapter.h"

#include "connection/Conversation.h"
#include "shell/window/TfmMain.h"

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

// This only sets the acknowledge state; the re-read itself happens when the next acknowledge
// arrives.
void EditorHostAdapter::RereadOnNextAck() {
    m_conversation.SetAckState(AckState::Reread);
}

void EditorHostAdapter::StopLevelPoll() {
    m_conversation.StopLevelPoll();
}

int EditorHostAdapter::GetPresetNumber() const {
    return m_main.GetPresetNumber();
}

QString EditorHostAdapter::GetLangText(QStringView key) const {
    return m_main.GetLangText(key);
}
