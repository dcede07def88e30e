#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What saving needs to know about an existing path (symbolic links followed).
struct FileFacts {
    bool exists = false;
    bool regular = false;
    uint32_t mode = 0;     // permission bits (07777)
    bool writable = false; // a write bit is set and the user may write it
};

// The file operations that saving and opening the preset and unit files need. Saving goes
// through this interface so that tests can make any single step fail and check that the file
// on disk survives. A device holds at most one file open for writing at a time.
class FileDevice {
public:
    virtual ~FileDevice() = default;

    // Creates path, which must not exist yet, and opens it for writing.
    virtual bool Create(const std::string& path) = 0;
    // Opens an existing regular file for writing in place, emptied.
    virtual bool OpenExisting(const std::string& path) = 0;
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
    // The file that path names once every symbolic link is followed; it need not exist (a link
    // may name a file still to be made). Nothing for a loop of links.
    virtual std::optional<std::string> ResolveLinks(const std::string& path) const = 0;
    virtual FileFacts Inspect(const std::string& path) const = 0;
    // True when new files can be made in folder (a write bit is set and the user may write it).
    virtual bool FolderWritable(const std::string& folder) const = 0;
    // Up to limit bytes from the start of a regular file; nothing when it cannot be read.
    virtual std::optional<std::vector<uint8_t>> ReadHead(const std::string& path, size_t limit) const = 0;
    // The system's error number of the last failed operation (0 when there is none).
    virtual int LastError() const = 0;
};
