#pragma once

#include "connection/AckState.h"
#include "model/UnitHost.h"

#include <QString>

class ConversationStateHost;
class ConversationWindowsHost;
class ExchangeHost;
class LUnitControl;
class PresetCommandsHost;

// The processor's presets: storing its current settings as a user preset under a name,
// recalling a preset and reading the result back, and returning to the factory settings. Each
// sends its first request here; the processor's acknowledges carry it on in the conversation's
// PresetStoreExchange, which also closes the progress window at the end.
class PresetExchange {
public:
    PresetExchange(ExchangeHost& conversation, LUnitControl& model, PresetCommandsHost& host);

    // Stores as user preset index + 1 (index 0 to 19) under name (14 bytes, padded with
    // blanks). Nothing happens without a link.
    void StorePreset(int index, const PresetNameBytes& name);
    // Recalls preset n: 0 the factory preset F00, 1 to 20 the user presets U01 to U20.
    void RecallPreset(int n);
    // Returns the processor to its factory settings and reads them back.
    void StartFactoryDefault();

private:
    void BeginExchange(AckState ackState);
    void SendRequest(uint8_t code, uint8_t data0);

    ExchangeHost& m_conversation;
    ConversationStateHost& m_state;
    ConversationWindowsHost& m_windows;
    LUnitControl& m_model;
    PresetCommandsHost& m_host;
};
