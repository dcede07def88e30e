#pragma once

class GroupBox;
class QWidget;

// The delay page (MenuPage 9): above, a delay line per channel on two black panels (line, marker,
// time label, channel label); below, a slider and value box per channel and the unit buttons.
namespace delaypage {

// Places a channel's delay-time label beside its marker: right of it, or left of it (its text then
// aligned to the marker) where the panel's edge would cut the text.
void PlaceTimeLabel(QWidget& time, const QWidget& marker);

void BuildDelayPage(GroupBox& curveBox, GroupBox& paramBox);
} // namespace delaypage
