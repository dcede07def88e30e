#pragma once

#include "FileDevice.h"

#include <cstdint>
#include <span>
#include <string>

enum class SaveStatus {
    Saved,
    CreateFailed, // no new file could be made in the target's folder
    WriteFailed,
    SyncFailed,
    CloseFailed,
    RenameFailed, // the new content could not replace the target
};

struct SaveResult {
    SaveStatus status = SaveStatus::Saved;
    int error = 0; // the system's error number of the failed step

    bool Ok() const { return status == SaveStatus::Saved; }
};

// Writes bytes to path so that a failure never costs the file already there: the content goes
// to a new file in the same folder, which is synced, closed and only then renamed over path.
// Every step is checked; on a failure the new file is removed and path keeps its old content.
SaveResult SaveFileSafely(FileDevice& device, const std::string& path, std::span<const uint8_t> bytes);
