#pragma once

#include "ImageRanges.h"
#include "LUnitControl.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The byte formats of the preset file (".prs": one setting) and the unit file (".unt": the
// processor's DeviceInfo and its 20 user presets). Both open with FileIdentity; 16-bit values
// are low byte first, as in the image. Nothing here touches the disk (see SettingsFiles.h).

inline constexpr std::string_view PresetFileExtension = ".prs";
inline constexpr std::string_view UnitFileExtension = ".unt";

namespace filefmt {
inline constexpr size_t kIdentityBytes = 16;
inline constexpr size_t kPresetFileBytes = 932; // identity, image bytes 2 to 915, CR LF
inline constexpr size_t kPresetBodyBytes = kPresetFileBytes - kIdentityBytes;

inline constexpr size_t kDeviceInfoOffset = 16;
inline constexpr size_t kRecordsOffset = 34;
inline constexpr size_t kRecordBytes = 928;                          // number, image bytes 0 to 924, CR LF
inline constexpr size_t kRecordImageBytes = 925;                     // image bytes 0 to 924
inline constexpr size_t kRecordContentBytes = 1 + kRecordImageBytes; // the record without its CR LF
inline constexpr size_t kUnitFileBytes = kRecordsOffset + 20 * kRecordBytes; // 18594 as written
inline constexpr size_t kUnitFileMinBytes = kUnitFileBytes - 40;             // shortest file a download takes
inline constexpr uint8_t kUnusedFill = 0x64; // every byte of a preset not stored
inline constexpr uint8_t kStoredMark = 0xFF; // record byte 1 of a stored preset

inline constexpr size_t kDownloadChunks = 19;
inline constexpr int kLastDownloadChunk = static_cast<int>(kDownloadChunks) - 1;
inline constexpr size_t kDownloadChunkBytes = 50;
} // namespace filefmt

// The file name to write for a name chosen in a save dialog: everything from the first '.' of
// the file-name part (after the last '/') is dropped and extension appended, so "a.b/setup.old"
// becomes "a.b/setup.prs".
std::string SaveFileName(std::string_view chosen, std::string_view extension);

// ---- preset file ------------------------------------------------------------------------------

// The whole preset file of the model's current image (932 bytes).
std::vector<uint8_t> BuildPresetFile(const LUnitControl& model);

enum class PresetFileStatus {
    Ok,
    WrongSize,     // not exactly 932 bytes
    WrongIdentity, // does not open with FileIdentity
    Unreadable,    // missing, or could not be read
};

struct PresetFileRead {
    PresetFileStatus status = PresetFileStatus::Unreadable;
    // Everything after the identity (916 bytes) when status is Ok, every value in its range;
    // LUnitControl::LoadImageAndSend takes it as it is.
    std::vector<uint8_t> body;
    // The fields that the file held out of their ranges, with the values it held; the body holds
    // them brought into range. The user is told.
    std::vector<ImageRangeFault> mended;
};

// A file of the right length and identity is taken; a value outside its range is brought into
// it (see BringIntoRange), so that every file the editor saved opens again, whatever the
// processor held, and no such value reaches the processor.
PresetFileRead ParsePresetFile(std::span<const uint8_t> file);

// ---- unit file --------------------------------------------------------------------------------

// One record of a unit file: the preset number, image bytes 0 to 924 of that preset, CR LF.
using PresetRecord = std::array<uint8_t, filefmt::kRecordBytes>;
using PresetRecords = std::array<PresetRecord, LUnitControl::kPresetCount>;

// The whole unit file of the presets the model holds (18594 bytes): the records of presets
// whose PresetUsed flag is set come from StoredPresets, the others are 0x64 throughout.
std::vector<uint8_t> BuildUnitFile(const LUnitControl& model);

enum class UnitFileStatus {
    Ok,
    TooShort,        // fewer than 18554 bytes (a longer one lacking bytes of record 20 reads them as zero)
    WrongIdentity,   // does not open with FileIdentity
    BadPresetNumber, // a stored record whose number is not its place in the file (1 to 20)
    Unreadable,      // missing, or could not be read
};

// A value of a stored record that was out of its range when the file was read.
struct RecordRangeFault {
    int preset = 0; // the record's preset number (1 to 20)
    ImageRangeFault fault;
};

struct UnitFileRead {
    UnitFileStatus status = UnitFileStatus::Unreadable;
    int badRecord = 0; // the record (1 to 20) that BadPresetNumber names
    LUnitControl::DeviceInfoBytes deviceInfo{};
    // Record k at index k - 1; bytes the file does not hold are zero. Stored records hold every
    // value in its range.
    PresetRecords records{};
    // The values of stored records that the file held out of their ranges; the records hold
    // them brought into range. The user is told.
    std::vector<RecordRangeFault> mended;
};

// Reads a unit file for a download. Every check runs before anything is handed out, because a
// download starts by resetting the processor: a refused file must leave it untouched. A value
// of a stored record outside its range is brought into it, as for a preset file.
UnitFileRead ParseUnitFile(std::span<const uint8_t> file);

// A record that a download writes into the processor: its byte 1 (the preset's image byte 0)
// is 0xFF.
bool IsStoredRecord(const PresetRecord& record);
int StoredRecordCount(const PresetRecords& records);

// The 19 chunk payloads that download record slot (1 to 20). The download treats the records
// as slots of 946 bytes lying one after the other (the record, then 18 zero bytes; a 21st slot
// of zeros closes them) and sends slot bytes 1 to 950: image bytes 0 to 924, the record's CR LF,
// 18 zero bytes and the first 5 bytes of the next slot. Chunk c carries slot bytes 50c+1 to
// 50c+50. A slot outside 1 to 20 gives zeros.
using DownloadChunk = std::array<uint8_t, filefmt::kDownloadChunkBytes>;
std::array<DownloadChunk, filefmt::kDownloadChunks> DownloadChunks(const PresetRecords& records, int slot);
