#pragma once

#include "RecordingHosts.h"
#include "connection/ConversationHosts.h"
#include "model/LUnitControl.h"
#include "model/UnitHost.h"

#include <map>
#include <string>

class Conversation;

// Everything the conversation reaches, recorded: the small fakes of RecordingHosts.h together,
// and a real parameter model whose commands go to the attached conversation.
class RecordingConversationHost final : public RecordingStateHost,
                                        public RecordingViewHost,
                                        public RecordingMeterHost,
                                        public RecordingWindowsHost,
                                        public RecordingConnectWindow,
                                        public UnitHost {
public:
    RecordingConversationHost();

    // Hands the conversation this recorder's hosts, connect window and model.
    ConversationHosts Hosts() { return ConversationHosts{*this, *this, *this, *this}; }
    void Attach(Conversation* conversation);

    // UnitHost
    int GetDeviceId() const override { return deviceId; }
    bool IsUiUpdating() const override { return false; }
    void SendCmd(const LCmd& command, bool append) override;
    void MarkCurveChanged(int) override {}
    void SetPresetName(PresetList list, int row, const PresetNameBytes& name) override;

    LUnitControl model;
    std::map<int, std::string> recallNames;

private:
    Conversation* m_conversation = nullptr;
};
