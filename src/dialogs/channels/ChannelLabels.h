#pragma once

#include <QString>

// The texts that name a channel (a ChannelIndex) in the channel dialogs: "InA" ... "Out6", and
// the letter or digit that ends it ("A", "B", "1" ... "6"). Empty out of range.
QString ChannelSuffixText(int ch);
QString ChannelTailText(int ch);
