#include "RecordingConversationHost.h"

#include "connection/Conversation.h"
#include "lang/LanguageTables.h"

#include <algorithm>

RecordingConversationHost::RecordingConversationHost() : model(*this), process(*this) {}

QString RecordingConversationHost::GetLangText(QStringView key) const {
    return LanguageTables::Builtin().GetLangText(key, LanguageEnglish);
}

void RecordingConversationHost::StoreDeviceId(int id) {
    deviceId = id;
    deviceIdLabels.append(QStringLiteral("ID : %1").arg(id));
}

bool RecordingConversationHost::SetMeterPosition(std::string_view name, int position) {
    const std::string key(name);
    if (std::find(missingMeters.begin(), missingMeters.end(), key) != missingMeters.end()) {
        return false;
    }
    meters[key] = position;
    meterWrites.push_back(key);
    return true;
}

void RecordingConversationHost::ShowInformation(const QString& text) {
    information.append(text);
    if (onShowInformation) {
        onShowInformation();
    }
}

void RecordingConversationHost::ConnectResult(int result) {
    connectResults.push_back(result);
    scanResult = result;
}

void RecordingConversationHost::EnterLinkBroken() {
    ++linkBrokenCount;
    scanResult = 0;
    process.Close();
}

void RecordingConversationHost::HideConnectWindow() {
    ++connectWindowHides;
    connectVisible = false;
}

void RecordingConversationHost::SendCmd(const LCmd& command, bool append) {
    if (m_conversation != nullptr) {
        m_conversation->SendCmd(command, append);
    }
}

void RecordingConversationHost::SetPresetName(PresetList list, int row, const PresetNameBytes& name) {
    if (list == PresetList::Recall) {
        recallNames[row] = std::string(name.begin(), name.end());
    }
}
