#include "model/LCmd.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Any byte sequence: parsing must never read past it, and a framed result must frame back to the
// same bytes from LEN up to the XOR byte (source, destination and XOR are not kept).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LCmd parsed(std::span<const uint8_t>(data, size));
    if (!parsed.IsFramed()) {
        return 0;
    }
    const BSTM again = parsed.ToBytes();
    if (again.size() != size) {
        __builtin_trap();
    }
    for (size_t i = 4; i + 1 < size; ++i) {
        if (again[i] != data[i]) {
            __builtin_trap();
        }
    }
    return 0;
}
