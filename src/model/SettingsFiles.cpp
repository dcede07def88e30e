/*
 * Connects the model's preset and unit file formats to a FileDevice. It resolves the name a save
 * goes to, writes the built bytes through SaveFileSafely and reads back a bounded head of a file
 * for the parsers.
 */
#include "SettingsFiles.h"

SaveTarget ResolveSaveTarget(const FileDevice& device, const std::string& chosen,
                             std::string_view extension) {
    SaveTarget target;
    target.path = SaveFileName(chosen, extension);
    // When the name is unchanged, the dialog has already asked about overwriting it.
    target.needsConfirmation = target.path != chosen && device.Exists(target.path);
    return target;
}

SaveResult WritePresetFile(FileDevice& device, const LUnitControl& model, const std::string& path) {
    return SaveFileSafely(device, path, BuildPresetFile(model));
}

SaveResult WriteUnitFile(FileDevice& device, const LUnitControl& model, const std::string& path) {
    return SaveFileSafely(device, path, BuildUnitFile(model));
}

PresetFileRead ReadPresetFile(const FileDevice& device, const std::string& path) {
    // One byte more than a preset file tells a longer file from an exact one.
    const auto bytes = device.ReadHead(path, filefmt::kPresetFileBytes + 1);
    if (!bytes) {
        // An unreadable file yields the default-constructed result without any parsing.
        return PresetFileRead{};
    }
    return ParsePresetFile(*bytes);
}

UnitFileRead ReadUnitFile(const FileDevice& device, const std::string& path) {
    // Bytes after the twentieth record are never used.
    const auto bytes = device.ReadHead(path, filefmt::kUnitFileBytes);
    if (!bytes) {
        return UnitFileRead{};
    }
    return ParseUnitFile(*bytes);
}
