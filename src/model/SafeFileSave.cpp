#include "SafeFileSave.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;

// A hidden name beside the target, unique to this process and this attempt.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + ".tmp";
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

SaveResult Failed(FileDevice& device, SaveStatus status, const std::string& path) {
    return SaveResult{status, device.LastError(), path, false, {}};
}

SaveResult WriteInPlace(FileDevice& device, const std::string& path, std::span<const uint8_t> bytes) {
    if (!device.OpenExisting(path)) {
        return Failed(device, SaveStatus::OpenFailed, path);
    }
    SaveStatus failure = SaveStatus::Saved;
    if (!device.Write(bytes)) {
        failure = SaveStatus::WriteFailed;
    } else if (!device.Sync()) {
        failure = SaveStatus::SyncFailed;
    }
    if (failure != SaveStatus::Saved) {
        SaveResult result = Failed(device, failure, path);
        device.Close();
        result.inPlace = true;
        return result;
    }
    SaveResult result = device.Close() ? SaveResult{} : Failed(device, SaveStatus::CloseFailed, path);
    result.path = path;
    result.inPlace = true;
    return result;
}

SaveResult NotAFile(const std::string& named, const std::string& path) {
    return SaveResult{SaveStatus::NotAFile, 0, path, false, named};
}

} // namespace

SaveResult SaveFileSafely(FileDevice& device, const std::string& chosen, std::span<const uint8_t> bytes) {
    const std::optional<std::string> resolved = device.ResolveLinks(chosen);
    if (!resolved) {
        return Failed(device, SaveStatus::LinkFailed, chosen);
    }
    const std::string& path = *resolved;
    const FileFacts old = device.Inspect(path);
    if (old.exists && !old.regular) {
        return NotAFile(chosen, path);
    }
    if (old.exists) {
        if (!old.writable) {
            SaveResult result{SaveStatus::ReadOnly, EACCES, path, false, {}};
            return result;
        }
        if (!device.FolderWritable(FolderOf(path))) {
            return WriteInPlace(device, path, bytes);
        }
    }

    std::string temporary = TemporaryName(path);
    for (int attempt = 1; attempt < kNameAttempts && device.Exists(temporary); ++attempt) {
        temporary = TemporaryName(path);
    }
    if (!device.Create(temporary)) {
        return Failed(device, SaveStatus::CreateFailed, path);
    }

    SaveStatus failure = SaveStatus::Saved;
    if (old.exists && !device.SetMode(old.mode)) {
        failure = SaveStatus::ModeFailed;
    } else if (!device.Write(bytes)) {
        failure = SaveStatus::WriteFailed;
    } else if (!device.Sync()) {
        failure = SaveStatus::SyncFailed;
    }
    if (failure != SaveStatus::Saved) {
        const SaveResult result = Failed(device, failure, path);
        device.Close();
        device.Remove(temporary);
        return result;
    }
    if (!device.Close()) {
        const SaveResult result = Failed(device, SaveStatus::CloseFailed, path);
        device.Remove(temporary);
        return result;
    }
    // Looked at again: the rename replaces whatever the name holds by now.
    const FileFacts now = device.Inspect(path);
    if (now.exists && !now.regular) {
        device.Remove(temporary);
        return NotAFile(chosen, path);
    }
    if (!device.Rename(temporary, path)) {
        const SaveResult result = Failed(device, SaveStatus::RenameFailed, path);
        device.Remove(temporary);
        return result;
    }
    SaveResult saved;
    saved.path = path;
    return saved;
}
