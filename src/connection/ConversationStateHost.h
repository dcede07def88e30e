#pragma once

#include "windowbase/LangTextSource.h"

// The state the main window keeps for the conversation, and the editors' view of the image. Every
// call comes on the user-interface thread.
class ConversationStateHost : public LangTextSource {
public:
    virtual int GetDeviceId() const = 0;
    // DeviceId := id (already checked to lie in 1..254); lbShowIdNumber shows "ID : " and the id.
    virtual void StoreDeviceId(int id) = 0;
    // PresetNumber: 0 the factory preset F00, 1 to 20 the user presets U01 to U20.
    virtual int GetPresetNumber() const = 0;
    virtual void SetPresetNumber(int number) = 0;
    // Puts the parameter model's image into every control.
    virtual void ShowUnitImage() = 0;
    // The curve panel that PendingGeqBand names stops showing its section parameters.
    virtual void HideSectionParameter() = 0;

protected:
    ConversationStateHost() = default;
    ConversationStateHost(const ConversationStateHost&) = default;
    ConversationStateHost& operator=(const ConversationStateHost&) = default;
};
