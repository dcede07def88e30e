#include "SafeFileSave.h"

#include <atomic>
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

SaveResult Failed(FileDevice& device, SaveStatus status) {
    return SaveResult{status, device.LastError()};
}

} // namespace

SaveResult SaveFileSafely(FileDevice& device, const std::string& path, std::span<const uint8_t> bytes) {
    std::string temporary = TemporaryName(path);
    for (int attempt = 1; attempt < kNameAttempts && device.Exists(temporary); ++attempt) {
        temporary = TemporaryName(path);
    }
    if (!device.Create(temporary)) {
        return Failed(device, SaveStatus::CreateFailed);
    }

    SaveStatus failure = SaveStatus::Saved;
    if (!device.Write(bytes)) {
        failure = SaveStatus::WriteFailed;
    } else if (!device.Sync()) {
        failure = SaveStatus::SyncFailed;
    }
    if (failure != SaveStatus::Saved) {
        const SaveResult result = Failed(device, failure);
        device.Close();
        device.Remove(temporary);
        return result;
    }
    if (!device.Close()) {
        const SaveResult result = Failed(device, SaveStatus::CloseFailed);
        device.Remove(temporary);
        return result;
    }
    if (!device.Rename(temporary, path)) {
        const SaveResult result = Failed(device, SaveStatus::RenameFailed);
        device.Remove(temporary);
        return result;
    }
    return SaveResult{};
}
