#pragma once

class GroupBox;

// The delay page (MenuPage 9): above, a delay line per channel on two black panels (line, marker,
// time label, channel label); below, a slider and value box per channel and the unit buttons.
namespace delaypage {
void BuildDelayPage(GroupBox& curveBox, GroupBox& paramBox);
}
