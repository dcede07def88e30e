#pragma once

#include "FileDevice.h"
#include "LUnitControl.h"
#include "PresetFiles.h"
#include "SafeFileSave.h"

#include <string>
#include <string_view>

// The preset and unit files on disk: where a save goes, writing them safely and reading them
// back with every check of their format.

// Where a save of the name chosen in a save dialog goes. The dialog asked before overwriting
// the chosen name only; when the name actually written differs from it and that file exists,
// the caller must ask the user before writing.
struct SaveTarget {
    std::string path;
    bool needsConfirmation = false;
};
SaveTarget ResolveSaveTarget(const FileDevice& device, const std::string& chosen, std::string_view extension);

// The model's current image as a preset file at path (already resolved).
SaveResult WritePresetFile(FileDevice& device, const LUnitControl& model, const std::string& path);
// The model's DeviceInfo and stored presets as a unit file at path (already resolved).
SaveResult WriteUnitFile(FileDevice& device, const LUnitControl& model, const std::string& path);

PresetFileRead ReadPresetFile(const FileDevice& device, const std::string& path);
UnitFileRead ReadUnitFile(const FileDevice& device, const std::string& path);
