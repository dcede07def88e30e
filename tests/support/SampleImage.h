#pragma once

#include "model/ImageLayout.h"

#include <string_view>

// A parameter image that looks like a real setting rather than the factory one: named channels,
// shaped equalisers and crossovers, gains, delays, routing and mix, dynamics, link groups, mutes
// and bypasses all away from the built-in default, every value inside the range the editor and
// the preset files accept. The simulated processor serves it where a test or a first run should
// show more than a flat default.
UnitImage SampleImage();

inline constexpr std::string_view kSampleImagePresetName = "Club Night";
