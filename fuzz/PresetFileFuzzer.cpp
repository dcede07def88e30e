#include "NullUnitHost.h"
#include "model/ImageRanges.h"
#include "model/LUnitControl.h"
#include "model/PresetFiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

// Any bytes as a preset file. A file that is taken hands on only values in range, and once loaded
// into the model it saves back as the same file (identity and body) when nothing had to be
// brought into range, else as the body handed on.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const PresetFileRead read = ParsePresetFile(file);
    if (read.status != PresetFileStatus::Ok) {
        if (!read.body.empty()) {
            __builtin_trap(); // a refused file hands nothing on
        }
        return 0;
    }
    if (read.body.size() != filefmt::kPresetBodyBytes ||
        FindOutOfRange(std::span(read.body).first(layout::kBodyBytes), layout::kBodyFirst)) {
        __builtin_trap();
    }
    NullUnitHost host;
    LUnitControl model(host);
    model.LoadImageAndSend(read.body);
    const std::vector<uint8_t> saved = BuildPresetFile(model);
    if (saved.size() != size ||
        !std::equal(saved.begin() + filefmt::kIdentityBytes, saved.end() - 2, read.body.begin())) {
        __builtin_trap();
    }
    if (read.mended.empty() && !std::equal(saved.begin(), saved.end() - 2, file.begin())) {
        __builtin_trap();
    }
    if (FindOutOfRange(model.GetImage(), 0)) {
        __builtin_trap(); // the bytes the file does not carry were in range already
    }
    return 0;
}
