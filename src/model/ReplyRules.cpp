/*
 * Answers which reply frame may stand as the answer to a request frame, using the rule table by
 * command code. At compile time it checks that the table's chunk and preset-name counts match the
 * model's and the file format's, and that no request code has two rows. For finds a code's row, or
 * Plain if it has none. The code-only CanAnswer accepts an acknowledge, an echo or the data reply,
 * as the rule allows. The frame overload then also requires a numbered reply to carry the
 * request's own number.
 */
#include "ReplyRules.h"

#include "LUnitControl.h"
#include "PresetFiles.h"

#include <algorithm>
#include <optional>

// If these counts drifted apart, a valid number could fall outside the rule's range and then be
// accepted for any request of that code.
static_assert(reply_rules::kChunkNumbers == LUnitControl::kChunkCount);
static_assert(reply_rules::kChunkNumbers == filefmt::kDownloadChunks);
static_assert(reply_rules::kPresetNameNumbers == LUnitControl::kPresetCount);

namespace {

// One row per request code, or none.
constexpr bool EachCodeOnce() {
    for (size_t i = 0; i < reply_rules::kTable.size(); ++i) {
        for (size_t j = i + 1; j < reply_rules::kTable.size(); ++j) {
            if (reply_rules::kTable[i].request == reply_rules::kTable[j].request) {
                return false;
            }
        }
    }
    return true;
}
// For takes the first matching row, so a second row for a code would be silently ignored.
static_assert(EachCodeOnce());

// A frame too short to hold a command byte gives code 0, which is then looked up like any other
// code.
uint8_t CodeOf(const BSTM& frame) {
    return frame.size() > frame::kCommandOffset ? frame[frame::kCommandOffset] : 0;
}

// The first data byte of a whole frame, where it has one.
std::optional<uint8_t> FirstDataOf(const BSTM& frame) {
    if (frame.size() <= frame::kDataOffset || frame[frame::kLenOffset] < 2) {
        return std::nullopt;
    }
    return frame[frame::kDataOffset];
}

} // namespace

namespace reply_rules {

ReplyRule For(uint8_t request) {
    const auto row = std::find_if(kTable.begin(), kTable.end(),
                                  [request](const ReplyRule& r) { return r.request == request; });
    return row != kTable.end() ? *row : Plain(request);
}

bool CanAnswer(uint8_t request, uint8_t reply) {
    const ReplyRule rule = For(request);
    return (rule.acknowledge && reply == cmd::kAck) || (rule.echo && reply == request) ||
           (rule.data != 0 && reply == rule.data);
}

bool CanAnswer(const BSTM& request, const BSTM& reply) {
    const uint8_t code = CodeOf(request);
    if (!CanAnswer(code, CodeOf(reply))) {
        return false;
    }
    // A reply numbered for another of these requests answers that one, not this one.
    const uint8_t numbers = For(code).numbers;
    const std::optional<uint8_t> asked = FirstDataOf(request);
    const std::optional<uint8_t> got = FirstDataOf(reply);
    // Example: a download request for chunk 5 (numbers 19) is answered by a reply carrying 5 but
    // not by one carrying 7. A reply carrying 19 or more, or a frame without a data byte, still
    // answers.
    return numbers == 0 || !asked || !got || *got >= numbers || *got == *asked;
}

} // namespace reply_rules
