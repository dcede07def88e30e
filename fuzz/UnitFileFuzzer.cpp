#include "model/ImageRanges.h"
#include "model/PresetFiles.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Any bytes as a unit file. A file that is taken has every stored record under its own number
// and brought into range, and its download chunks can be cut for every slot; a refused one hands nothing on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const UnitFileRead read = ParseUnitFile(std::span<const uint8_t>(data, size));
    if (read.status != UnitFileStatus::Ok) {
        if (StoredRecordCount(read.records) != 0) {
            __builtin_trap();
        }
        return 0;
    }
    for (size_t k = 0; k < read.records.size(); ++k) {
        const PresetRecord& record = read.records[k];
        if (!IsStoredRecord(record)) {
            continue;
        }
        if (record[0] != k + 1 ||
            FindOutOfRange(std::span<const uint8_t>(record).subspan(1, filefmt::kRecordImageBytes), 0)) {
            __builtin_trap();
        }
    }
    for (int slot = 0; slot <= static_cast<int>(read.records.size()) + 1; ++slot) {
        const auto chunks = DownloadChunks(read.records, slot);
        if (slot >= 1 && slot <= 20 && IsStoredRecord(read.records[static_cast<size_t>(slot - 1)]) &&
            chunks[0][0] != filefmt::kStoredMark) {
            __builtin_trap();
        }
    }
    return 0;
}
