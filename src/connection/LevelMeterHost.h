#pragma once

#include "model/LevelMeters.h"

#include <string_view>

// The level meters and lamps of the main window, found by name.
class LevelMeterHost {
public:
    virtual ~LevelMeterHost() = default;

    // Sets the meter or lamp of that name; false when the window has no control of that name.
    virtual bool SetMeterPosition(std::string_view name, int position) = 0;
    // The compressor-ratio positions and the channels chosen on the gate, compressor and limiter pages.
    virtual LevelMeterInputs GetLevelMeterInputs() const = 0;

protected:
    LevelMeterHost() = default;
    LevelMeterHost(const LevelMeterHost&) = default;
    LevelMeterHost& operator=(const LevelMeterHost&) = default;
};
