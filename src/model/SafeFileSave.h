#pragma once

#include "FileDevice.h"

#include <cstdint>
#include <span>
#include <string>

enum class SaveStatus {
    Saved,
    CreateFailed, // no new file could be made beside the target: the target is left as it is
    WriteFailed,
    SyncFailed,
    CloseFailed,
    RenameFailed, // the new content could not replace the target
    ReadOnly,     // the file has no write permission: it is left as it is
    ModeFailed,   // the new file could not take the old file's permission bits
    LookFailed,   // the name could not be looked at (a loop of links, a link not to be followed)
    DanglingLink, // the name is a symbolic link to nothing
    NotAFile,     // a pipe, device, socket or folder (directly or through links): left as it is
    NotOnDisk,    // a file of the kernel's own (/proc, /sys): left as it is
};

struct SaveResult {
    SaveStatus status = SaveStatus::Saved;
    int error = 0;      // the system's error number of the failed step
    std::string path;   // the name the user chose, as given
    std::string target; // the file it leads to (through links); empty when not known

    bool Ok() const { return status == SaveStatus::Saved; }
};

// Writes bytes to path so that a failure never costs the file already there: the content goes
// to a new file in the target's folder, which is synced, closed and only then renamed over the
// target. Every step is checked; on any failure the new file is removed and the target keeps
// its old content. Where no new file can be made beside the target (a read-only folder, a full
// disk) the save is refused: the target is never written in place.
//
// A symbolic link is followed by the kernel, with its protections, and its target written (the
// link stays a link); a dangling link is refused. The new file takes the old one's permission
// bits, never setuid, setgid or sticky; it is a new file (a new inode), so it belongs to whoever
// saves and other hard links to the old file keep the old content: a save by root over another
// user's file leaves root's file. Only a regular file on a file system that keeps files,
// or a name still free, is written: anything else is refused before a byte is written. A file
// without write permission is refused.
SaveResult SaveFileSafely(FileDevice& device, const std::string& path, std::span<const uint8_t> bytes);

// The name of the new file made beside target: hidden, unique to this process and attempt, and
// at most 255 bytes (a long name is cut at a character boundary).
std::string TemporaryNameBeside(const std::string& target, unsigned attempt);
