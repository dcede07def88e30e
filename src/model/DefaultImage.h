#pragma once

#include "ImageLayout.h"

// The built-in default image: the settings the editor starts with and resets bands to.
const UnitImage& DefaultImage();
