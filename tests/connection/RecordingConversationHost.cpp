/*
 * Wires the recording fakes to a conversation. Attach makes this object the conversation's connect
 * window and makes the model its unit control, and the model's commands come back through SendCmd
 * to that conversation.
 */
#include "RecordingConversationHost.h"

#include "connection/Conversation.h"
#include "lang/LanguageTables.h"

// The windows host takes the state host as its text source. RecordingStateHost is the first base,
// so it is built before RecordingWindowsHost uses it.
RecordingConversationHost::RecordingConversationHost()
    : RecordingWindowsHost(static_cast<const RecordingStateHost&>(*this)), model(*this) {}

void RecordingConversationHost::Attach(Conversation* conversation) {
    m_conversation = conversation;
    if (conversation != nullptr) {
        conversation->SetConnectWindow(this);
        conversation->SetUnitControl(&model);
    }
}

// Until Attach names a conversation, the model's commands go nowhere.
void RecordingConversationHost::SendCmd(const LCmd& command, bool append) {
    if (m_conversation != nullptr) {
        m_conversation->SendCmd(command, append);
    }
}

void RecordingConversationHost::SetPresetName(PresetList list, int row, const PresetNameBytes& name) {
    if (list == PresetList::Recall) {
        // Only recall-list names are kept, and their bytes are copied whole, so trailing padding
        // stays in the string.
        recallNames[row] = std::string(name.begin(), name.end());
    }
}
