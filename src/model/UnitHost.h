#pragma once

#include <array>
#include <cstdint>

class LCmd;

// A 14-byte preset name in the processor's 8-bit code page, padded with blanks.
using PresetNameBytes = std::array<uint8_t, 14>;

// The two preset lists of the store and recall dialogs.
enum class PresetList { Recall, Store };

// What the parameter model uses of the window that hosts it. The model knows nothing else of
// the program, so tests drive it with a recording host.
class UnitHost {
public:
    virtual ~UnitHost() = default;

    // The address byte of every command the model builds (DeviceId, 1 to 254).
    virtual int GetDeviceId() const = 0;
    // True while the window moves controls itself: setters then store without sending.
    virtual bool IsUiUpdating() const = 0;
    // Frames the command and hands it to the open link; nothing happens without one. append
    // false lets a value request replace the one still waiting with the same command byte.
    virtual void SendCmd(const LCmd& command, bool append) = 0;
    // Channel ch's response changed: its curves and the overlays showing it must be redrawn.
    virtual void MarkCurveChanged(int ch) = 0;
    // Replaces the name of one row of a preset list (recall rows 0 to 20, store rows 0 to 19).
    virtual void SetPresetName(PresetList list, int row, const PresetNameBytes& name) = 0;
};
