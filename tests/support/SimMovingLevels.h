#pragma once

#include "support/SimProcessor.h"

#include <array>
#include <cstdint>

// Levels that move like a programme playing through the processor, for the simulator of a
// look at the editor (narvo-sim --moving-levels): the two inputs swell and fall between -34 and
// +2 dB, each on its own beat, and the outputs follow them 1 to 9 dB lower (Out1 to Out3 from InA,
// Out4 to Out6 from InB). An output above -3 dB lights its compressor, one above 0 dB its limiter.
// The same time gives the same levels.
struct SimLevels {
    std::array<float, SimProcessor::kLevelCount> levels{};
    uint16_t activityMask = 0;
};

SimLevels MovingLevelsAt(double seconds);
