#pragma once

#include "model/Channels.h"

#include <array>

class EditorContext;
class LUnitControl;
class QString;

// The channels of ch's link group in ChannelIndex order, ch among them; empty for an invalid ch.
// The group is the model's (LUnitControl::GetLinkGroupMask), read afresh on every call.
struct GroupChannels {
    std::array<int, kOutputCount> channels{};
    int count = 0;
    const int* begin() const { return channels.data(); }
    const int* end() const { return channels.data() + count; }
};
GroupChannels LinkGroupChannels(const LUnitControl& model, int ch);

// Shows an edited value on the controls of every channel of the edited channel's link group. The
// change handlers call these after they have called the model's setter once: nothing here stores
// into the model or sends. Sliders and up-downs are moved with UiUpdating set, so their own change
// handlers stay quiet; buttons are set through Down, which runs no handler. A control missing by
// name ends the routine there, and UiUpdating is clear again on every way out.
class LinkSync {
public:
    explicit LinkSync(EditorContext& context) : m_context(context) {}
    LinkSync(const LinkSync&) = delete;
    LinkSync& operator=(const LinkSync&) = delete;

    // position: the gain slider position, -280 to 120.
    void SyncLinkedGain(int ch, int position);
    // ch an output; field 0 threshold, 1 attack, 2 release, 3 ratio, 4 knee; value the position of
    // the edited slider or up-down. The acting output's ratio and knee controls are left alone:
    // their up-down is the one the user is changing.
    void SyncLinkedComp(int ch, int field, int value);
    // ch an input; field 0 threshold, 1 attack, 2 release, 3 hold.
    void SyncLinkedGate(int ch, int field, int value);
    // ch an output; field 0 threshold, 1 attack, 2 release, 3 knee (the acting output's knee
    // controls are left alone).
    void SyncLinkedLimit(int ch, int field, int value);
    void SyncLinkedPhase(int ch, bool inverted);
    void SyncLinkedMute(int ch, bool muted);

private:
    // Moves stem + suffix (a slider, or an up-down when upDown) of every group member to value and
    // writes text into box + suffix; skips the acting channel when skipActing.
    void SyncField(int ch, const char16_t* control, const char16_t* box, bool upDown, int value,
                   const QString& text, bool skipActing);

    EditorContext& m_context;
};
