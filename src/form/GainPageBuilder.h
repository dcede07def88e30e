#pragma once

class GroupBox;

// The gain page (MenuPage 10): the two overview panels with their show buttons, and the eight
// gain strips (gain, meter, mute, polarity of every channel) in an input and an output group.
namespace gainpage {
void BuildGainPage(GroupBox& curveBox, GroupBox& paramBox);
}
