#pragma once

#include "LCmd.h"

#include <array>
#include <cstdint>

// What the processor answers each request with, by the request's command code: which replies a
// link may take as a request's answer. A request answered with data of its own is never answered
// by an acknowledge; a numbered request (a chunk, a name) only by the reply carrying its number.
struct ReplyRule {
    uint8_t request = 0;
    bool acknowledge = false; // the acknowledge 0x01
    bool echo = false;        // a reply under the request's own code, whatever it carries
    uint8_t data = 0;         // the code of the reply carrying the request's own data; 0: none
    // The reply carries the request's number (its first data byte) first, one of this many; 0:
    // not numbered. A number out of the range still answers: its layout is broken.
    uint8_t numbers = 0;
};

namespace reply_rules {

inline constexpr uint8_t kChunkNumbers = 19;      // chunks 0 to 18 of an image or a preset
inline constexpr uint8_t kPresetNameNumbers = 20; // presets U01 to U20 as indexes 0 to 19

// Requests whose reply nothing reads (the value commands, the keep-alive): an acknowledge or an
// echo, as processors in the field send either. Also the rule of any code not in the table.
inline constexpr ReplyRule Plain(uint8_t request) {
    return ReplyRule{request, true, true, 0, 0};
}
// Requests the processor acknowledges.
inline constexpr ReplyRule Acknowledged(uint8_t request) {
    return ReplyRule{request, true, false, 0, 0};
}
// Requests answered with data of their own, under `reply`.
inline constexpr ReplyRule Data(uint8_t request, uint8_t reply, uint8_t numbers = 0) {
    return ReplyRule{request, false, false, reply, numbers};
}

inline constexpr std::array kTable{
    Plain(cmd::kMcuReset),
    Data(cmd::kHello, cmd::kHello),
    Plain(cmd::kFarewell),
    Plain(cmd::kKeepAlive),
    Data(cmd::kIdentity, cmd::kIdentity),
    Data(cmd::kCurrentPreset, cmd::kCurrentPreset),
    Plain(cmd::kDelayUnit),
    Data(cmd::kReadEeprom, cmd::kReadEeprom),
    Acknowledged(cmd::kWriteEeprom),
    Acknowledged(cmd::kRecall),
    Acknowledged(cmd::kStore),
    Data(cmd::kPresetFlags, cmd::kPresetFlags),
    Acknowledged(cmd::kFactoryDefault),
    // Its own code is also the image chunk reply's, which never answers it.
    Acknowledged(cmd::kSelectPreset),
    // The processor answers each chunk with the chunk's number alone.
    Data(cmd::kDownload, cmd::kDownload, kChunkNumbers),
    // Acknowledged during a store; read by nothing otherwise.
    Plain(cmd::kPresetName),
    Data(cmd::kReadImageChunk, cmd::kImageChunkReply, kChunkNumbers),
    Data(cmd::kReadPresetChunk, cmd::kReadPresetChunk, kChunkNumbers),
    Data(cmd::kReadPresetName, cmd::kReadPresetName, kPresetNameNumbers),
    Plain(cmd::kCopyChannel),
    Data(cmd::kLockStatus, cmd::kLockStatus),
    Data(cmd::kPassSubmit, cmd::kPassSubmit),
    Plain(cmd::kSetLock),
    Plain(cmd::kComp),
    Plain(cmd::kLowPass),
    Plain(cmd::kHighPass),
    Plain(cmd::kPeq),
    Plain(cmd::kGain),
    Plain(cmd::kMute),
    Plain(cmd::kPolarity),
    Plain(cmd::kDelay),
    Plain(cmd::kWorkMode),
    Plain(cmd::kMatrix),
    Plain(cmd::kLink),
    Plain(cmd::kEqBypass),
    Plain(cmd::kChannelName),
    Plain(cmd::kGate),
    Plain(cmd::kLimit),
    Data(cmd::kLevels, cmd::kLevels),
    Plain(cmd::kMix),
    Plain(cmd::kGeq),
    Plain(cmd::kGeqBypass),
};

// The rule of a request code: its row, or Plain for a code not in the table.
ReplyRule For(uint8_t request);
// Whether a reply of code `reply` can answer a request of code `request`, by the codes alone.
bool CanAnswer(uint8_t request, uint8_t reply);
// Whether `reply` can answer `request` (both whole frames): by the codes, and for a numbered
// request by the number the reply carries.
bool CanAnswer(const BSTM& request, const BSTM& reply);

} // namespace reply_rules
