#include "SimReplyFrame.h"

#include <algorithm>

namespace {

constexpr size_t kMaxData = 254; // LEN = data + 1 must fit one byte
constexpr size_t kSourceByte = 2;
constexpr size_t kDestinationByte = 3;

// LCmd keeps its data builders for the command classes; a reply is one more such class.
class ReplyCommand : public LCmd {
public:
    ReplyCommand(uint8_t code, std::span<const uint8_t> data) {
        Set(0, code);
        AddBytes(data.data(), std::min(data.size(), kMaxData));
    }
};

} // namespace

BSTM MakeReplyFrame(uint8_t source, uint8_t code, std::span<const uint8_t> data) {
    BSTM bytes = ReplyCommand(code, data).ToBytes();
    bytes[kSourceByte] = source;
    bytes[kDestinationByte] = 0;
    uint8_t x = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        x ^= bytes[i];
    }
    bytes.back() = x;
    return bytes;
}
