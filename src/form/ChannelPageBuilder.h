#pragma once

class GroupBox;

// The channel pages (MenuPage 0 to 7). Curve box: the channel's title, the magnitude/phase radio
// buttons, the overlay show buttons, the equaliser bypass, reset and show-all buttons and the
// curve panel. Parameter box: the band table with its column title, the band editor (band buttons,
// frequency, Q and gain sliders with their value boxes and the key hint), the high-pass and
// low-pass editors and the gain strip (gain, meter, mute, polarity).
namespace channelpage {

// InA or InB (ch 0 or 1): eight bands.
void BuildInputChannelPage(GroupBox& curveBox, GroupBox& paramBox, int ch);
// Out1 to Out6 (ch 2 to 7): nine bands and the limiter lamp beside the meter.
void BuildOutputChannelPage(GroupBox& curveBox, GroupBox& paramBox, int ch);

} // namespace channelpage
