/*
 * Replaces a file's content through a FileDevice without ever writing the target in place. The
 * chosen name is inspected and refused unless it is free or a writable regular file on disk. Then
 * an unused hidden name beside the resolved target is picked, created, given the old permission
 * bits, written, synced and closed. The target is inspected again and the new file renamed over
 * it. Between Create and Close the device holds the one open file. Every failure after Create
 * removes the new file, and the error is taken from the device before cleanup calls can change it.
 */
#include "SafeFileSave.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr int kNameAttempts = 100;
constexpr size_t kMaxNameBytes = 255; // the longest name a folder entry may have
constexpr uint32_t kPermissionBits = 0777;

// Used only right after a failed device call, so LastError still holds that step's error number.
SaveResult Failed(FileDevice& device, SaveStatus status, const std::string& path, const std::string& target) {
    return SaveResult{status, device.LastError(), path, target};
}

// For refusals decided here rather than by a failed call: the error number is given directly.
SaveResult Refused(SaveStatus status, int error, const std::string& path, const std::string& target) {
    return SaveResult{status, error, path, target};
}

} // namespace

std::string TemporaryNameBeside(const std::string& target, unsigned attempt) {
    const size_t slash = target.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string suffix = "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    std::string name = target.substr(nameStart);
    // Example: with process 1234 and attempt 7 the suffix ".1234-7.tmp" is 11 bytes, leaving 243
    // bytes for the name.
    const size_t room = kMaxNameBytes - 1 - suffix.size(); // 1 for the leading point
    if (name.size() > room) {
        size_t cut = room;
        // Never inside a UTF-8 character: back off over its continuation bytes.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    return target.substr(0, nameStart) + "." + name + suffix;
}

SaveResult SaveFileSafely(FileDevice& device, const std::string& chosen, std::span<const uint8_t> bytes) {
    const FileFacts old = device.Inspect(chosen);
    if (old.error != 0) {
        // A missing plain name is no error here (exists is false); ENOENT through a link means it
        // points to nothing.
        return Refused(old.link && old.error == ENOENT ? SaveStatus::DanglingLink : SaveStatus::LookFailed,
                       old.error, chosen, old.path);
    }
    if (old.exists && !old.regular) {
        return Refused(SaveStatus::NotAFile, 0, chosen, old.path);
    }
    if (old.exists && !old.onDisk) {
        return Refused(SaveStatus::NotOnDisk, 0, chosen, old.path);
    }
    if (old.exists && !old.writable) {
        return Refused(SaveStatus::ReadOnly, EACCES, chosen, old.path);
    }
    const std::string& target = old.path;

    // Shared by every call in the process, so concurrent saves get different attempt numbers; the
    // process id separates processes.
    static std::atomic<unsigned> counter{0};
    std::string temporary = TemporaryNameBeside(target, counter++);
    // After 100 taken names the last one is still passed to Create, which then succeeds or fails.
    for (int attempt = 1; attempt < kNameAttempts && device.Exists(temporary); ++attempt) {
        temporary = TemporaryNameBeside(target, counter++);
    }
    if (!device.Create(temporary)) {
        return Failed(device, SaveStatus::CreateFailed, chosen, target);
    }

    SaveStatus failure = SaveStatus::Saved;
    // Masking drops setuid, setgid and sticky; a new name keeps whatever mode Create gives.
    if (old.exists && !device.SetMode(old.mode & kPermissionBits)) {
        failure = SaveStatus::ModeFailed;
    } else if (!device.Write(bytes)) {
        failure = SaveStatus::WriteFailed;
    } else if (!device.Sync()) {
        failure = SaveStatus::SyncFailed;
    }
    if (failure != SaveStatus::Saved) {
        const SaveResult result = Failed(device, failure, chosen, target);
        device.Close();
        device.Remove(temporary);
        return result;
    }
    if (!device.Close()) {
        const SaveResult result = Failed(device, SaveStatus::CloseFailed, chosen, target);
        device.Remove(temporary);
        return result;
    }
    // Looked at again: the rename replaces whatever the name holds by now.
    const FileFacts now = device.Inspect(target);
    // If the name is free now, the rename simply creates it.
    if (now.exists && (!now.regular || !now.onDisk)) {
        device.Remove(temporary);
        return Refused(now.regular ? SaveStatus::NotOnDisk : SaveStatus::NotAFile, 0, chosen, target);
    }
    if (!device.Rename(temporary, target)) {
        const SaveResult result = Failed(device, SaveStatus::RenameFailed, chosen, target);
        device.Remove(temporary);
        return result;
    }
    return SaveResult{SaveStatus::Saved, 0, chosen, target};
}
