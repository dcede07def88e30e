#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What saving needs to know about a name and the file it leads to. The kernel follows any
// symbolic link, with its own protections (a link in a shared sticky folder that belongs to
// someone else is not followed for us); the editor never follows one by hand.
struct FileFacts {
    bool exists = false;   // the name leads to a file (through its links)
    bool link = false;     // the name itself is a symbolic link
    bool regular = false;  // a regular file
    bool onDisk = false;   // on a file system that keeps files (not /proc, /sys or the like)
    uint32_t mode = 0;     // permission bits (0777, never setuid, setgid or sticky)
    bool writable = false; // a write bit is set and the user may write it
    std::string path;      // the file the name leads to, as the kernel found it; the name when no link
    int error = 0;         // why the name could not be looked at (0: it was, or it is free)
};

// The file operations that saving and opening the preset and unit files need. Saving goes
// through this interface so that tests can make any single step fail and check that the file
// on disk survives. A device holds at most one file open for writing at a time.
class FileDevice {
public:
    virtual ~FileDevice() = default;

    // Creates path, which must not exist yet, and opens it for writing.
    virtual bool Create(const std::string& path) = 0;
    // Sets the permission bits of the open file, whatever the user's umask.
    virtual bool SetMode(uint32_t mode) = 0;
    // Writes every byte to the open file; false when any of them could not be written.
    virtual bool Write(std::span<const uint8_t> bytes) = 0;
    // Forces the open file's content to the disk.
    virtual bool Sync() = 0;
    // Closes the open file; a failure here may mean that written data was lost.
    virtual bool Close() = 0;
    // Replaces to with from in one step: to holds either its old or its new content.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    virtual bool Remove(const std::string& path) = 0;
    virtual bool Exists(const std::string& path) const = 0;
    virtual FileFacts Inspect(const std::string& path) const = 0;
    // Up to limit bytes from the start of a regular file; nothing when it cannot be read.
    virtual std::optional<std::vector<uint8_t>> ReadHead(const std::string& path, size_t limit) const = 0;
    // The system's error number of the last failed operation (0 when there is none).
    virtual int LastError() const = 0;
};
