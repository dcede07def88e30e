#include "PresetFiles.h"

#include "ByteIo.h"
#include "ImageRanges.h"

#include <algorithm>

using namespace filefmt;

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr size_t kSlotBytes = 946; // a record and 18 zero bytes, as the download lays them out
static_assert(kUnitFileBytes == 18594 && kUnitFileMinBytes == 18554);

bool OpensWithIdentity(std::span<const uint8_t> file) {
    if (file.size() < kIdentityBytes) {
        return false;
    }
    return std::equal(FileIdentity.begin(), FileIdentity.end(), file.begin(),
                      [](char c, uint8_t b) { return static_cast<uint8_t>(c) == b; });
}

size_t RecordOffset(size_t index) {
    return kRecordsOffset + kRecordBytes * index;
}

UnitFileRead Refused(UnitFileStatus status, int badRecord = 0) {
    UnitFileRead read;
    read.status = status;
    read.badRecord = badRecord;
    return read;
}

// Byte i of download slot (1-based); slots lie one after the other, so a read past a slot's end
// continues in the next one, and everything past record 20 is zero.
uint8_t SlotByte(const PresetRecords& records, size_t slot, size_t i) {
    slot += i / kSlotBytes;
    i %= kSlotBytes;
    if (slot < 1 || slot > records.size() || i >= kRecordBytes) {
        return 0;
    }
    return records[slot - 1][i];
}

} // namespace

std::string SaveFileName(std::string_view chosen, std::string_view extension) {
    const size_t slash = chosen.rfind('/');
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t dot = chosen.find('.', nameStart);
    std::string name(chosen.substr(0, dot));
    name += extension;
    return name;
}

// ---- preset file ------------------------------------------------------------------------------

std::vector<uint8_t> BuildPresetFile(const LUnitControl& model) {
    std::vector<uint8_t> file = model.SerializeImage();
    file.push_back(kCr);
    file.push_back(kLf);
    return file;
}

PresetFileRead ParsePresetFile(std::span<const uint8_t> file) {
    PresetFileRead read;
    if (file.size() != kPresetFileBytes) {
        read.status = PresetFileStatus::WrongSize;
        return read;
    }
    if (!OpensWithIdentity(file)) {
        read.status = PresetFileStatus::WrongIdentity;
        return read;
    }
    read.status = PresetFileStatus::Ok;
    read.body.assign(file.begin() + kIdentityBytes, file.end());
    // The body is image bytes 2 to 915; its closing CR LF is no part of the image.
    read.mended = BringIntoRange(std::span(read.body).first(layout::kBodyBytes), layout::kBodyFirst);
    return read;
}

// ---- unit file --------------------------------------------------------------------------------

std::vector<uint8_t> BuildUnitFile(const LUnitControl& model) {
    std::vector<uint8_t> file(kUnitFileBytes, kUnusedFill);
    std::copy(FileIdentity.begin(), FileIdentity.end(), file.begin());
    CopyBytes(model.GetDeviceInfo(), 0, file, kDeviceInfoOffset, LUnitControl::kDeviceInfoBytes);
    for (int k = 0; k < LUnitControl::kPresetCount; ++k) {
        const size_t at = RecordOffset(static_cast<size_t>(k));
        if (model.IsPresetUsed(k)) {
            // The preset's number and image bytes 0 to 924; its last three image bytes stay out.
            CopyBytes(model.GetStoredPreset(k + 1), 0, file, at, kRecordContentBytes);
        }
        file[at + kRecordContentBytes] = kCr;
        file[at + kRecordContentBytes + 1] = kLf;
    }
    return file;
}

UnitFileRead ParseUnitFile(std::span<const uint8_t> file) {
    if (file.size() < kUnitFileMinBytes) {
        return Refused(UnitFileStatus::TooShort);
    }
    if (!OpensWithIdentity(file)) {
        return Refused(UnitFileStatus::WrongIdentity);
    }
    UnitFileRead read;
    CopyBytes(file, kDeviceInfoOffset, read.deviceInfo, 0, read.deviceInfo.size());
    for (size_t k = 0; k < read.records.size(); ++k) {
        const size_t at = RecordOffset(k);
        CopyBytes(file, at, read.records[k], 0, std::min(kRecordBytes, file.size() - at));

        PresetRecord& record = read.records[k];
        if (!IsStoredRecord(record)) {
            continue; // never sent, so whatever it holds cannot harm the processor
        }
        const int number = static_cast<int>(k) + 1;
        if (record[0] != number) {
            return Refused(UnitFileStatus::BadPresetNumber, number);
        }
        // A file shorter than written ends inside record 20: the bytes it lacks read as zero,
        // whether that record is stored or not, and are then brought into range below.
        // Record byte 1 on is image byte 0 on.
        for (ImageRangeFault& fault : BringIntoRange(std::span(record).subspan(1, kRecordImageBytes), 0)) {
            read.mended.push_back({number, std::move(fault)});
        }
    }
    read.status = UnitFileStatus::Ok;
    return read;
}

bool IsStoredRecord(const PresetRecord& record) {
    return record[1] == kStoredMark;
}

int StoredRecordCount(const PresetRecords& records) {
    return static_cast<int>(std::count_if(records.begin(), records.end(), IsStoredRecord));
}

std::array<DownloadChunk, kDownloadChunks> DownloadChunks(const PresetRecords& records, int slot) {
    std::array<DownloadChunk, kDownloadChunks> chunks{};
    if (slot < 1 || slot > static_cast<int>(records.size())) {
        return chunks;
    }
    for (size_t c = 0; c < kDownloadChunks; ++c) {
        for (size_t i = 0; i < kDownloadChunkBytes; ++i) {
            chunks[c][i] = SlotByte(records, static_cast<size_t>(slot), kDownloadChunkBytes * c + i + 1);
        }
    }
    return chunks;
}
