#pragma once

// ChannelIndex values by name, written out here rather than taken from the code under test.
inline constexpr int InA = 0, InB = 1, Out1 = 2, Out2 = 3, Out3 = 4, Out4 = 5, Out5 = 6, Out6 = 7;
