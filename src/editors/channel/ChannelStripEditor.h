#pragma once

#include "editors/Editor.h"

class BitmapButton;
class LinkSync;
class Slider;

// Gain, mute and polarity of every channel. Each channel has the set twice, on its channel page
// and on the gain page; the two always show the same state and either may be used. An edit stores
// the value once for the acting channel (the model sends one command), keeps the twin in step and
// then shows the value on the controls of the channel's link group.
class ChannelStripEditor : public Editor {
public:
    ChannelStripEditor(EditorContext& context, LinkSync& sync);

    void Attach() override;
    // Gain sliders and boxes, polarity and mute buttons of both sets from the model's image.
    void ShowImage() override;

    // The change handlers, one per family for all eight channels; the sender's Tag is its channel.
    // `backup` tells the gain page's set (isGainBackup, rzbMuteBackup, rzbPhaseBackup) from the
    // channel page's.
    void GainChange(Slider& sender, bool backup);
    void MuteClick(BitmapButton& sender, bool backup);
    void PhaseClick(BitmapButton& sender, bool backup);

private:
    LinkSync& m_sync;
};
