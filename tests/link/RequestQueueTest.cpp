/*
 * Checks how RequestQueue merges requests pushed while the link is busy. A replaceable push takes
 * the place of only the last queued request, and only when both aim at the same target: the same
 * device and command, and the same channel, band or mix input where the command has one. A push
 * with the append flag is always queued and is never replaced, so it also ends replacement for the
 * frames before it. The helpers build each frame from a record through ToBytes.
 */
#include "link/RequestQueue.h"

#include "model/Records.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kDev = 1;
constexpr uint8_t kInA = 0;
constexpr uint8_t kInB = 1;
constexpr uint8_t kOut1 = 2;

// The device defaults to kDev; OtherDeviceIsQueued passes another one to show that the device is
// part of the target.
BSTM Gain(uint8_t ch, uint16_t code, uint8_t dev = kDev) {
    return CM_MCS_GAIN(dev, ch, code).ToBytes();
}
BSTM Mute(uint8_t ch, uint8_t on) {
    return CM_MCS_MUTE(kDev, ch, on).ToBytes();
}
// Only the band's gain is set and the rest stays zero, so two of these frames differ only in
// channel, band and gain.
BSTM Peq(uint8_t ch, uint8_t band, uint16_t gain) {
    PeqBand b{};
    b.gain = gain;
    return CM_MCS_PEQ(kDev, ch, band, b, 0).ToBytes();
}
BSTM Geq(uint8_t ch, uint8_t band, uint16_t gain) {
    return CM_MCS_GEQ(kDev, ch, band, gain).ToBytes();
}
BSTM Mix(uint8_t out, uint8_t input, uint16_t code) {
    return CM_MCS_MIX(kDev, out, input, code).ToBytes();
}
BSTM DelayUnit(uint8_t unit) {
    return CM_MCS_DELAYUNIT(kDev, unit).ToBytes();
}
// Only the first name byte is set and the other seven are zero.
BSTM Name(uint8_t ch, char c) {
    const uint8_t name[8] = {static_cast<uint8_t>(c)};
    return CM_MCS_CHANNEL_NAME(kDev, ch, name).ToBytes();
}

// One push: the frame and the append flag it is pushed with.
struct Submitted {
    BSTM frame;
    bool append;
};

struct QueueCase {
    std::string name;
    std::vector<Submitted> submitted; // all while the link is busy
    std::vector<BSTM> queued;
};

void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplacementRule : public testing::TestWithParam<QueueCase> {};

// Pushes happen in the listed order with nothing popped in between, so the whole queue is compared
// at the end.
TEST_P(ReplacementRule, QueuesWhatMustReachTheProcessor) {
    RequestQueue queue;
    for (const Submitted& s : GetParam().submitted) {
        queue.Push(s.frame, s.append);
    }
    EXPECT_EQ(queue.Frames(), GetParam().queued);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacementRule,
    testing::Values(
        QueueCase{"SameChannelGainKeepsTheLast",
                  {{Gain(kInA, 1), false}, {Gain(kInA, 2), false}, {Gain(kInA, 3), false}},
                  {Gain(kInA, 3)}},
        // The old rule replaced InA's gain by Out1's, and InA's last value was lost.
        QueueCase{"OtherChannelIsQueued",
                  {{Gain(kInA, 1), false}, {Gain(kOut1, 2), false}},
                  {Gain(kInA, 1), Gain(kOut1, 2)}},
        QueueCase{"OtherCommandBetweenKeepsBoth",
                  {{Gain(kInA, 1), false}, {Mute(kInA, 1), false}, {Gain(kInA, 2), false}},
                  {Gain(kInA, 1), Mute(kInA, 1), Gain(kInA, 2)}},
        QueueCase{
            "OnlyTheLastQueuedIsReplaced",
            {{Gain(kInA, 1), false}, {Gain(kInB, 1), false}, {Gain(kInA, 2), false}, {Gain(kInA, 3), false}},
            {Gain(kInA, 1), Gain(kInB, 1), Gain(kInA, 3)}},
        QueueCase{"PeqBandIsPartOfTheTarget",
                  {{Peq(kInA, 0, 1), false}, {Peq(kInA, 1, 1), false}, {Peq(kInA, 1, 2), false}},
                  {Peq(kInA, 0, 1), Peq(kInA, 1, 2)}},
        QueueCase{"GeqBandIsPartOfTheTarget",
                  {{Geq(kInB, 4, 1), false}, {Geq(kInB, 5, 1), false}, {Geq(kInB, 5, 9), false}},
                  {Geq(kInB, 4, 1), Geq(kInB, 5, 9)}},
        QueueCase{"MixInputIsPartOfTheTarget",
                  {{Mix(kOut1, 0, 1), false}, {Mix(kOut1, 1, 1), false}, {Mix(kOut1, 1, 2), false}},
                  {Mix(kOut1, 0, 1), Mix(kOut1, 1, 2)}},
        QueueCase{"DelayUnitHasNoChannel", {{DelayUnit(0), false}, {DelayUnit(2), false}}, {DelayUnit(2)}},
        QueueCase{"OtherDeviceIsQueued",
                  {{Gain(kInA, 1, 1), false}, {Gain(kInA, 2, 7), false}},
                  {Gain(kInA, 1, 1), Gain(kInA, 2, 7)}},
        QueueCase{"AppendedRequestIsNeverReplaced",
                  {{Name(kInA, 'a'), true}, {Name(kInA, 'b'), false}},
                  {Name(kInA, 'a'), Name(kInA, 'b')}},
        QueueCase{"AppendedRequestEndsReplacement",
                  {{Gain(kInA, 1), false}, {Name(kInA, 'a'), true}, {Gain(kInA, 2), false}},
                  {Gain(kInA, 1), Name(kInA, 'a'), Gain(kInA, 2)}},
        QueueCase{"AppendFlagAlwaysQueues",
                  {{Gain(kInA, 1), true}, {Gain(kInA, 2), true}},
                  {Gain(kInA, 1), Gain(kInA, 2)}}),
    [](const testing::TestParamInfo<QueueCase>& info) { return info.param.name; });

// PopFront leaves the queue empty, so gain 2 has nothing to replace and is queued. Gain 3 then
// replaces it, which leaves one frame and not two.
TEST(RequestQueue, TakenReplaceableRequestIsNotReplacedAfterwards) {
    RequestQueue queue;
    queue.Push(Gain(kInA, 1), false);
    EXPECT_EQ(queue.PopFront(), Gain(kInA, 1)); // now under way
    queue.Push(Gain(kInA, 2), false);
    queue.Push(Gain(kInA, 3), false);
    ASSERT_EQ(queue.Size(), 1u);
    EXPECT_EQ(queue.Frames().front(), Gain(kInA, 3));
}

// A keep-alive matches itself. It does not match a two-byte frame that stops before any target
// field. Two empty frames never match, so a target is not taken to be the same just because both
// frames lack one.
TEST(RequestQueue, ShortFramesAreComparedWithinBounds) {
    const BSTM keepAlive = LCmd(kDev, cmd::kKeepAlive).ToBytes();
    EXPECT_TRUE(RequestQueue::SameTarget(keepAlive, keepAlive));
    EXPECT_FALSE(RequestQueue::SameTarget(keepAlive, BSTM{0x10, 0x02}));
    EXPECT_FALSE(RequestQueue::SameTarget(BSTM{}, BSTM{}));
}

} // namespace
