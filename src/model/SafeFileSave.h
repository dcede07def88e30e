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
    ReadOnly,     // the file has no write permission: it is left as it is
    OpenFailed,   // the file to be written in place could not be opened
    ModeFailed,   // the new file could not take the old file's permission bits
    LinkFailed,   // the symbolic links of the path could not be followed (a loop)
    NotAFile,     // the path (or the end of its links) is a pipe, device, socket or folder: left as it is
};

struct SaveResult {
    SaveStatus status = SaveStatus::Saved;
    int error = 0;        // the system's error number of the failed step
    std::string path;     // the file written (or refused): symbolic links followed
    bool inPlace = false; // written into the file itself, not through a new file
    std::string named;    // NotAFile: the name given, from which links led to path

    bool Ok() const { return status == SaveStatus::Saved; }
};

// Writes bytes to path so that a failure never costs the file already there: the content goes
// to a new file in the same folder, which is synced, closed and only then renamed over path.
// Every step is checked; on a failure the new file is removed and path keeps its old content.
//
// A symbolic link is followed and its target written (the link stays a link); the new file
// takes the old one's permission bits. Only a regular file, or a name still free, is written:
// a rename would replace a named pipe, a device node, a socket or a folder with a file, so
// anything else is refused before a byte is written. A file without write permission is refused. A writable
// file in a folder where no new file can be made is written in place, emptied first: every
// write is checked and the data synced, but a failure part-way leaves it damaged (there is no
// other place to keep the old content).
SaveResult SaveFileSafely(FileDevice& device, const std::string& path, std::span<const uint8_t> bytes);
