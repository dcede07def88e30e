#pragma once

#include "ImageLayout.h"

#include <string_view>

// The name every preset slot carries until one is stored there.
inline constexpr std::string_view kDefaultPresetName = "Default Preset";

// The built-in default image: the settings the editor starts with and resets bands to.
const UnitImage& DefaultImage();
