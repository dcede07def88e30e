/*
 * Tests SimProcessor, a simulated unit that cuts received bytes into frames, records each frame,
 * applies requests to its image, presets, lock and device memory, and writes the replies. Most
 * cases send one request through the ReplyFor, ReplyFramesFor or WritesFor helpers, then check the
 * returned frames and the simulator's image or accessors. Every request can change the simulator's
 * state, so table-driven tests build a fresh SimProcessor for each case. The last test checks
 * MovingLevelsAt, the level pattern that moves over time.
 */
#include "support/SimProcessor.h"

#include "SimTestClient.h"
#include "model/ByteIo.h"
#include "model/DefaultImage.h"
#include "model/ImageLayout.h"
#include "model/LCmd.h"
#include "support/SimMovingLevels.h"
#include "support/WaitLimit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

BSTM Frame(std::initializer_list<uint8_t> bytes) {
    return BSTM(bytes);
}

// Copies only the characters of text, with no terminating zero, so Data("Stage") is five bytes
// long.
BSTM Data(std::string_view text) {
    return BSTM(text.begin(), text.end());
}

// Gives the XOR of every byte except the last, which is the value a reply's final check byte must
// equal. For a frame of zero or one byte the loop never runs and the result is 0.
uint8_t Xor(const BSTM& frame) {
    uint8_t x = 0;
    for (size_t i = 0; i + 1 < frame.size(); ++i) {
        x ^= frame[i];
    }
    return x;
}

// ---- framing of received bytes ---------------------------------------------------------------

struct FramingCase {
    // Used only to label a failing case in the output.
    const char* name;
    // Each chunk goes to its own Receive call, so one frame can be split across calls.
    std::vector<BSTM> chunks;
    // The exact list ReceivedFrames must return once every chunk has been received.
    std::vector<BSTM> frames;
};

TEST(SimProcessor, CutsReceivedBytesIntoFramesByLen) {
    const BSTM gain = CM_MCS_GAIN(1, 0, 0x0310).ToBytes(); // data 00 10 03: a false trailer inside
    const BSTM identity = CM_MCS_CMD(1, cmd::kIdentity).ToBytes();
    BSTM helloBytes = kHello;
    std::vector<BSTM> byteByByte;
    // One Receive per byte, so the framer has to keep a partial frame between calls.
    for (uint8_t b : helloBytes) {
        byteByByte.push_back({b});
    }
    BSTM two = kHello;
    two.insert(two.end(), identity.begin(), identity.end());
    // The junk includes a 0x10 that is not followed by 0x02 and a stray 0x03, and both must be
    // skipped without producing a frame.
    BSTM garbage = Frame({0x00, 0xFF, 0x10, 0x55, 0x03});
    garbage.insert(garbage.end(), kHello.begin(), kHello.end());
    // A doubled 0x10 before the real start, so the framer has to resynchronise on the second one.
    BSTM repeatedDle = Frame({0x10});
    repeatedDle.insert(repeatedDle.end(), kHello.begin(), kHello.end());
    // A LEN 0 candidate whose bytes hide the real start: 10 02 [10 02 00 ...].
    BSTM hiddenStart = Frame({0x10, 0x02});
    hiddenStart.insert(hiddenStart.end(), kHello.begin(), kHello.end());

    // The gain case splits its frame after byte 7, so the false 0x10 0x03 arrives inside the first
    // chunk. A framer that ended frames at the first trailer, rather than at the length given by
    // LEN, would cut that frame short.
    const std::vector<FramingCase> cases = {
        {"one write", {kHello}, {kHello}},
        {"byte by byte", byteByByte, {kHello}},
        {"two frames in one write", {two}, {kHello, identity}},
        {"garbage before", {garbage}, {kHello}},
        {"repeated 0x10", {repeatedDle}, {kHello}},
        {"0x10 0x03 inside the data",
         {BSTM(gain.begin(), gain.begin() + 7), BSTM(gain.begin() + 7, gain.end())},
         {gain}},
        {"LEN 0 start dropped", {hiddenStart}, {kHello}},
    };
    // A fresh simulator per case keeps frames from one case out of the next case's list.
    for (const FramingCase& c : cases) {
        SimProcessor sim;
        for (const BSTM& chunk : c.chunks) {
            sim.Receive(chunk);
        }
        EXPECT_EQ(sim.ReceivedFrames(), c.frames) << c.name;
    }
}

TEST(SimProcessor, RecordsButDoesNotAnswerAFrameWithABadTrailer) {
    SimProcessor sim;
    BSTM bad = kHello;
    bad[6] = 0x11; // 0x10 0x11 is no trailer
    std::vector<SimWrite> writes;
    // The callback collects every write the simulator makes in reply, so an empty list means the
    // frame was recorded but not answered.
    sim.Receive(bad, [&](const SimWrite& w) { writes.push_back(w); });
    EXPECT_EQ(sim.ReceivedFrames(), std::vector<BSTM>{bad});
    EXPECT_TRUE(writes.empty());
    // A wrong XOR is accepted, as the editor accepts it.
    BSTM wrongXor = kHello;
    wrongXor.back() ^= 0xFF;
    sim.Receive(wrongXor, [&](const SimWrite& w) { writes.push_back(w); });
    // The earlier bad frame produced no write, so the single entry is the reply to wrongXor.
    EXPECT_EQ(writes.size(), 1u);
}

TEST(SimProcessor, WaitForFramesTimesOutOrSeesFramesFromAnotherThread) {
    SimProcessor sim;
    // Nothing has been received yet, so the call gives up after 20 ms and returns false.
    EXPECT_FALSE(sim.WaitForFrames(1, 20ms));
    std::thread feeder([&] {
        sim.Receive(kHello);
        sim.Receive(kHello);
    });
    // Returns true once both frames received on the feeder thread have been counted, well before
    // kWaitLimit.
    EXPECT_TRUE(sim.WaitForFrames(2, kWaitLimit));
    feeder.join();
    EXPECT_EQ(sim.ReceivedCount(), 2u);
    // ClearReceived empties the record, so the count drops back to zero.
    sim.ClearReceived();
    EXPECT_EQ(sim.ReceivedCount(), 0u);
}

TEST(SimProcessor, ObserverSeesEveryFrameInOrder) {
    SimProcessor sim;
    std::vector<BSTM> seen;
    // Two frames arrive in a single Receive call, and the observer must be called once for each of
    // them, in order.
    sim.SetFrameObserver([&](const BSTM& f) { seen.push_back(f); });
    const BSTM identity = CM_MCS_CMD(1, cmd::kIdentity).ToBytes();
    BSTM both = kHello;
    both.insert(both.end(), identity.begin(), identity.end());
    sim.Receive(both);
    EXPECT_EQ(seen, (std::vector<BSTM>{kHello, identity}));
}

// ---- the handshake and the read chain -----------------------------------------------------------

TEST(SimProcessor, AnswersTheHandshakeAndReadChain) {
    SimOptions options;
    options.deviceId = 7;
    options.identity = "Narvo V020 test unit";
    SimProcessor sim(options);
    UnitImage image = DefaultImage();
    for (size_t i = 0; i < image.size(); ++i) {
        // The pattern i*7+3 (mod 256) makes a misplaced chunk byte show up. For example, byte 1
        // holds 10 and byte 40 holds 283 mod 256 = 27.
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    sim.LoadImage(image);
    // Preset 3 gets the same image, is named "Stage" and becomes current, so the flag,
    // current-preset and name replies below all reflect preset 3.
    sim.StorePreset(3, image);
    sim.SetPresetName(3, "Stage");
    sim.SetCurrentPreset(3);

    // Requires exactly one reply frame, then checks that header bytes 2 and 3 carry the device ID
    // and the editor and that the last byte matches Xor.
    const auto expectReply = [&](const LCmd& request, uint8_t code, const BSTM& data) {
        const std::vector<BSTM> frames = ReplyFramesFor(sim, request);
        ASSERT_EQ(frames.size(), 1u) << "request " << int(request.GetCommand());
        const BSTM& f = frames[0];
        EXPECT_EQ(f[2], 7) << "source is the device ID";
        EXPECT_EQ(f[3], 0) << "destination is the editor";
        EXPECT_EQ(f.back(), Xor(f));
        const LCmd reply(f);
        ASSERT_TRUE(reply.IsFramed());
        EXPECT_EQ(reply.GetCommand(), code) << "request " << int(request.GetCommand());
        EXPECT_EQ(reply.GetData(), data) << "request " << int(request.GetCommand());
    };

    expectReply(CM_MCS_CMD(7, cmd::kHello), cmd::kHello, {});
    expectReply(CM_MCS_CMD(7, cmd::kIdentity), cmd::kIdentity, Data("Narvo V020 test unit"));
    // With no password set, the lock status is six zero bytes.
    expectReply(CM_MCS_CMD(7, cmd::kLockStatus), cmd::kLockStatus, BSTM(6, 0));
    // There is one flag byte per preset and the flags start at index 0, while preset numbers start
    // at 1, so preset 3 shows as 0xFF at index 2.
    BSTM flags(20, 0);
    flags[2] = 0xFF;
    expectReply(CM_MCS_CMD(7, cmd::kPresetFlags), cmd::kPresetFlags, flags);
    expectReply(CM_MCS_CMD(7, cmd::kCurrentPreset), cmd::kCurrentPreset, {3});
    // Name query n answers for preset n+1, and the reply data starts with n. For n == 2 it carries
    // "Stage" padded with spaces to 14 bytes; every other preset has the 14-character default
    // name.
    for (uint8_t n = 0; n < 20; ++n) {
        BSTM name = {n};
        const BSTM text = n == 2 ? Data("Stage         ") : Data("Default Preset");
        name.insert(name.end(), text.begin(), text.end());
        expectReply(CM_MCS_CMD(7, cmd::kReadPresetName, n), cmd::kReadPresetName, name);
    }
    // Each chunk reply is the chunk index followed by 50 image bytes, so 19 chunks give 19 × 50 =
    // 950 bytes. The image fills the front, and everything from byte 928 on must be zero.
    BSTM chunks;
    for (uint8_t c = 0; c < 19; ++c) {
        const LCmd reply = ReplyFor(sim, CM_MCS_CMD(7, cmd::kReadImageChunk, c));
        ASSERT_EQ(reply.GetCommand(), cmd::kImageChunkReply);
        ASSERT_EQ(reply.GetData().size(), 51u);
        EXPECT_EQ(reply.GetData()[0], c);
        chunks.insert(chunks.end(), reply.GetData().begin() + 1, reply.GetData().end());
    }
    ASSERT_EQ(chunks.size(), 950u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), chunks.begin()));
    EXPECT_TRUE(std::all_of(chunks.begin() + 928, chunks.end(), [](uint8_t b) { return b == 0; }));
}

TEST(SimProcessor, AnswersOtherDestinationsUnlessToldNotTo) {
    SimProcessor sim;
    // By default a request to destination 9 is still answered, and the reply's address is 1, the
    // default device ID.
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(9, cmd::kHello)).GetAddress(), 1);
    SimOptions strict;
    strict.answerAnyDestination = false;
    // In strict mode a request to another destination gets no write at all and is not applied, so
    // gain 0 stays at its default of 280.
    sim.SetOptions(strict);
    EXPECT_TRUE(WritesFor(sim, CM_MCS_CMD(9, cmd::kHello)).empty());
    EXPECT_TRUE(WritesFor(sim, CM_MCS_GAIN(9, 0, 1)).empty());
    EXPECT_EQ(GetLe16(sim.Image(), layout::GainOffset(0)), 280) << "not applied";
    // Destination 255 is still answered in strict mode, and destination 1 matches the device ID.
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(255, cmd::kFarewell)).GetCommand(), cmd::kAck);
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(1, cmd::kHello)).GetCommand(), cmd::kHello);
    // Counts all five requests sent since construction, answered or not.
    EXPECT_EQ(sim.ReceivedCount(), 5u) << "every request is recorded";
}

// ---- value commands -------------------------------------------------------------------------------

struct ValueCase {
    const char* name;
    LCmd request;
    // Applied to a copy of the simulator's starting image, this gives the image expected after the
    // request. A case that expects no change uses an empty lambda.
    std::function<void(UnitImage&)> expect; // the change to the default image
};

// ORs one bit into the 16-bit little-endian word at offset. For example, setting bit 2 in a word
// holding 0x0001 gives 0x0005.
void SetBit(UnitImage& image, size_t offset, int bit) {
    PutLe16(image, offset, static_cast<uint16_t>(GetLe16(image, offset) | (1u << bit)));
}

TEST(SimProcessor, StoresValueCommandsAtTheirImageOffsets) {
    using namespace layout;
    const uint8_t name[8] = {'S', 'u', 'b', 0, 0, 0, 0, 0};
    // Mask bits for outputs count from channel 2, so muting channel 4 sets bit 2 and the EQ bypass
    // of channel 6 sets bit 4. The last five cases are short or out-of-range requests: they are
    // still acknowledged but leave the image untouched.
    const std::vector<ValueCase> cases = {
        {"gain", CM_MCS_GAIN(1, 3, 300), [](UnitImage& i) { PutLe16(i, GainOffset(3), 300); }},
        {"delay", CM_MCS_DELAY(1, 0, 4800), [](UnitImage& i) { PutLe16(i, DelayOffset(0), 4800); }},
        {"polarity", CM_MCS_POLARITY(1, 5, 1), [](UnitImage& i) { PutLe16(i, PolarityOffset(5), 1); }},
        {"mute input", CM_MCS_MUTE(1, 1, 1), [](UnitImage& i) { SetBit(i, kInputMuteMask, 1); }},
        {"mute output", CM_MCS_MUTE(1, 4, 1), [](UnitImage& i) { SetBit(i, kOutputMuteMask, 2); }},
        {"peq", CM_MCS_PEQ(1, 2, 8, PeqBand{100, 150, 50, 2}, 1),
         [](UnitImage& i) {
             // A PEQ band is two words followed by two bytes. Because the request's last argument
             // is 1, band 8's bit is also set in the channel's bypass mask.
             PutLe16(i, PeqOffset(2, 8), 100);
             PutLe16(i, PeqOffset(2, 8) + 2, 150);
             PutU8(i, PeqOffset(2, 8) + 4, 50);
             PutU8(i, PeqOffset(2, 8) + 5, 2);
             SetBit(i, BandBypassOffset(2), 8);
         }},
        {"geq", CM_MCS_GEQ(1, 1, 30, 200), [](UnitImage& i) { PutLe16(i, GeqOffset(1, 30), 200); }},
        {"high-pass", CM_MCS_HIGH_PASS(1, 6, 77, 5),
         [](UnitImage& i) {
             // High-pass and low-pass share one block per channel: the high-pass uses the word at
             // +0 and the byte at +4, and the low-pass uses the word at +2 and the byte at +5.
             PutLe16(i, FiltersOffset(6), 77);
             PutU8(i, FiltersOffset(6) + 4, 5);
         }},
        {"low-pass", CM_MCS_LOW_PASS(1, 0, 222, 9),
         [](UnitImage& i) {
             PutLe16(i, FiltersOffset(0) + 2, 222);
             PutU8(i, FiltersOffset(0) + 5, 9);
         }},
        {"gate", CM_MCS_GATE(1, 1, GateParams{1, 2, 3, 4}),
         [](UnitImage& i) {
             // Gate parameters are stored as consecutive little-endian words, here the values 1 to
             // 4.
             for (int k = 0; k < 4; ++k) {
                 PutLe16(i, GateOffset(1) + 2 * k, static_cast<uint16_t>(k + 1));
             }
         }},
        {"compressor", CM_MCS_COMP(1, 2, CompParams{5, 6, 7, 8, 9}),
         [](UnitImage& i) {
             for (int k = 0; k < 5; ++k) {
                 PutLe16(i, CompOffset(2) + 2 * k, static_cast<uint16_t>(k + 5));
             }
         }},
        {"limiter", CM_MCS_LIMIT(1, 7, LimitParams{11, 12, 13, 14}),
         [](UnitImage& i) {
             for (int k = 0; k < 4; ++k) {
                 PutLe16(i, LimitOffset(7) + 2 * k, static_cast<uint16_t>(k + 11));
             }
         }},
        {"matrix", CM_MCS_MATRIX(1, 4, 3), [](UnitImage& i) { PutLe16(i, RoutingOffset(4), 3); }},
        {"mix", CM_MCS_MIX(1, 7, 1, 100), [](UnitImage& i) { PutLe16(i, MixOffset(7, 1), 100); }},
        {"link", CM_MCS_CMD(1, cmd::kLink, 3, 0x3F),
         [](UnitImage& i) { PutLe16(i, LinkMaskOffset(3), 0x3F); }},
        {"eq bypass", CM_MCS_CMD(1, cmd::kEqBypass, 6, 1),
         [](UnitImage& i) { SetBit(i, kOutputEqBypass, 4); }},
        {"geq bypass", CM_MCS_CMD(1, cmd::kGeqBypass, 1, 1), [](UnitImage& i) { SetBit(i, kGeqBypass, 1); }},
        {"channel name", CM_MCS_CHANNEL_NAME(1, 5, name),
         [&](UnitImage& i) { std::copy_n(name, 8, i.begin() + NameOffset(5)); }},
        {"delay unit", CM_MCS_DELAYUNIT(1, 2), [](UnitImage& i) { PutLe16(i, kDelayUnit, 2); }},
        {"test signal", CM_MCS_WORK_MODE(1, 3, 17),
         [](UnitImage& i) {
             // One work-mode request stores two words: the test mode and the sine step.
             PutLe16(i, kTestMode, 3);
             PutLe16(i, kSineStep, 17);
         }},
        {"gain with short data", CM_MCS_CMD(1, cmd::kGain, 0, 5), [](UnitImage&) {}},
        {"gain of channel 8", CM_MCS_GAIN(1, 8, 5), [](UnitImage&) {}},
        {"peq band 8 of an input", CM_MCS_PEQ(1, 0, 8, PeqBand{}, 0), [](UnitImage&) {}},
        {"geq of an output", CM_MCS_GEQ(1, 2, 0, 0), [](UnitImage&) {}},
        {"compressor of an input", CM_MCS_COMP(1, 0, CompParams{}), [](UnitImage&) {}},
    };
    for (const ValueCase& c : cases) {
        SimProcessor sim;
        // Starting from the simulator's own image means the listed change is the only expected
        // difference.
        UnitImage expected = sim.Image();
        c.expect(expected);
        const LCmd reply = ReplyFor(sim, c.request);
        EXPECT_EQ(reply.GetCommand(), cmd::kAck) << c.name;
        // The whole image is compared, so a stray write at any offset fails the case.
        EXPECT_TRUE(sim.Image() == expected) << c.name;
    }
}

TEST(SimProcessor, StoresGroupValuesIntoTheWholeLinkGroup) {
    using namespace layout;
    SimProcessor sim;
    // InA leads InB; Out2 leads Out3 and Out5.
    ReplyFor(sim, CM_MCS_CMD(1, cmd::kLink, 0, 3));
    ReplyFor(sim, CM_MCS_CMD(1, cmd::kLink, 1, 0));
    ReplyFor(sim, CM_MCS_CMD(1, cmd::kLink, 3, 0b10110));
    ReplyFor(sim, CM_MCS_CMD(1, cmd::kLink, 4, 0));
    ReplyFor(sim, CM_MCS_CMD(1, cmd::kLink, 6, 0));

    ReplyFor(sim, CM_MCS_GAIN(1, 1, 111)); // a member: the leader follows
    // Muting channel 6, a member of the output group, sets the mute bits of the whole group, which
    // gives 0b10110.
    ReplyFor(sim, CM_MCS_MUTE(1, 6, 1));
    ReplyFor(sim, CM_MCS_MIX(1, 4, 0, 99)); // mix goes to one channel only
    const UnitImage image = sim.Image();
    EXPECT_EQ(GetLe16(image, GainOffset(0)), 111);
    EXPECT_EQ(GetLe16(image, GainOffset(1)), 111);
    EXPECT_EQ(GetLe16(image, kOutputMuteMask), 0b10110);
    EXPECT_EQ(GetLe16(image, MixOffset(4, 0)), 99);
    // 280 is the default mix value, so the other group members show that the mix change did not
    // spread to them.
    EXPECT_EQ(GetLe16(image, MixOffset(3, 0)), 280);
    EXPECT_EQ(GetLe16(image, MixOffset(6, 0)), 280);
}

TEST(SimProcessor, CopiesAChannelOnRequest) {
    using namespace layout;
    SimProcessor sim;
    // Gives channel 2 a gain, a mute and a routing, so the copy to channel 5 shows which of these
    // are carried over.
    ReplyFor(sim, CM_MCS_GAIN(1, 2, 123));
    ReplyFor(sim, CM_MCS_MUTE(1, 2, 1));
    ReplyFor(sim, CM_MCS_MATRIX(1, 2, 3));
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(1, cmd::kCopyChannel, 2, 5)).GetCommand(), cmd::kAck);
    const UnitImage image = sim.Image();
    EXPECT_EQ(GetLe16(image, GainOffset(5)), 123);
    // Channel 2's own mute bit (bit 0) stays set and channel 5's bit (bit 3) is added, which gives
    // 0b1001.
    EXPECT_EQ(GetLe16(image, kOutputMuteMask), 0b1001);
    EXPECT_EQ(GetLe16(image, RoutingOffset(5)), 2) << "routing is not copied";
    EXPECT_EQ(image[NameOffset(5) + 3], '4') << "the name is not copied";
    // Across sides nothing happens.
    ReplyFor(sim, CM_MCS_CMD(1, cmd::kCopyChannel, 0, 5));
    EXPECT_TRUE(sim.Image() == image);
}

// ---- plain replies ------------------------------------------------------------------------------

TEST(SimProcessor, PlainReplyOptionShapesTheAnswerToPlainCommands) {
    struct Case {
        PlainReply mode;
        LCmd request;
        // std::nullopt means no reply frame at all; otherwise this is the command code the single
        // reply must carry.
        std::optional<uint8_t> reply;
    };
    const std::vector<Case> cases = {
        {PlainReply::Ack, CM_MCS_GAIN(1, 0, 1), cmd::kAck},
        {PlainReply::Ack, CM_MCS_CMD(1, cmd::kKeepAlive), cmd::kAck},
        {PlainReply::Echo, CM_MCS_GAIN(1, 0, 1), cmd::kGain},
        {PlainReply::Echo, CM_MCS_CMD(1, cmd::kKeepAlive), cmd::kKeepAlive},
        {PlainReply::Echo, CM_MCS_CMD(1, 0x77), 0x77},
        {PlainReply::None, CM_MCS_GAIN(1, 0, 1), std::nullopt},
        {PlainReply::None, CM_MCS_MCU_RESET(1), std::nullopt},
        // Commands that take an acknowledge keep it whatever the option says.
        {PlainReply::None, CM_MCS_CMD(1, cmd::kRecall, 0), cmd::kAck},
        {PlainReply::Echo, CM_MCS_CMD(1, cmd::kFactoryDefault), cmd::kAck},
        {PlainReply::None, CM_MCS_CMD(1, cmd::kHello), cmd::kHello},
    };
    for (const Case& c : cases) {
        SimProcessor sim;
        sim.SetPlainReply(c.mode);
        const std::vector<BSTM> frames = ReplyFramesFor(sim, c.request);
        if (!c.reply) {
            EXPECT_TRUE(frames.empty()) << int(c.request.GetCommand());
            continue;
        }
        ASSERT_EQ(frames.size(), 1u) << int(c.request.GetCommand());
        const LCmd reply(frames[0]);
        EXPECT_EQ(reply.GetCommand(), *c.reply) << int(c.request.GetCommand());
        // In every mode the plain reply carries no data.
        EXPECT_TRUE(reply.GetData().empty());
    }
}

// ---- presets --------------------------------------------------------------------------------------

TEST(SimProcessor, StoresRecallsAndResetsPresets) {
    using namespace layout;
    SimProcessor sim;
    // Preset names are 14 bytes, padded with spaces.
    const uint8_t name[14] = {'L', 'i', 'v', 'e', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    ReplyFor(sim, CM_MCS_GAIN(1, 0, 200));
    EXPECT_EQ(ReplyFor(sim, CM_MCS_PRESETNAME(1, name)).GetCommand(), cmd::kAck);
    // Storing to preset 5 marks it used and makes it current. Because flags and name queries count
    // from 0, they show it at index 4.
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(1, cmd::kStore, 5)).GetCommand(), cmd::kAck);
    EXPECT_TRUE(sim.IsPresetUsed(5));
    EXPECT_EQ(sim.CurrentPreset(), 5);
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(1, cmd::kPresetFlags)).GetData()[4], 0xFF);
    const LCmd nameReply = ReplyFor(sim, CM_MCS_CMD(1, cmd::kReadPresetName, 4));
    EXPECT_TRUE(std::equal(name, name + 14, nameReply.GetData().begin() + 1));
    // Byte 0 of a stored preset image is set to 0xFF.
    EXPECT_EQ(sim.PresetImage(5)[0], 0xFF) << "the stored mark";

    ReplyFor(sim, CM_MCS_GAIN(1, 0, 50));
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(1, cmd::kRecall, 5)).GetCommand(), cmd::kAck);
    EXPECT_EQ(GetLe16(sim.Image(), GainOffset(0)), 200);
    EXPECT_EQ(GetLe16(sim.Image(), kLeadingWord), 0) << "the current image keeps its leading word";

    ReplyFor(sim, CM_MCS_CMD(1, cmd::kRecall, 6)); // empty: nothing changes
    EXPECT_EQ(sim.CurrentPreset(), 5);
    EXPECT_EQ(GetLe16(sim.Image(), GainOffset(0)), 200);

    // Recalling preset 0 loads the default image and makes 0 the current preset.
    ReplyFor(sim, CM_MCS_CMD(1, cmd::kRecall, 0));
    EXPECT_EQ(sim.CurrentPreset(), 0);
    EXPECT_TRUE(sim.Image() == DefaultImage());

    ReplyFor(sim, CM_MCS_CMD(1, cmd::kRecall, 5));
    // A factory default restores the default image, clears every preset flag and sets the current
    // preset back to 0.
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(1, cmd::kFactoryDefault)).GetCommand(), cmd::kAck);
    EXPECT_TRUE(sim.Image() == DefaultImage());
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(1, cmd::kPresetFlags)).GetData(), BSTM(20, 0));
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(1, cmd::kCurrentPreset)).GetData(), BSTM{0});
}

// ---- lock -----------------------------------------------------------------------------------------

TEST(SimProcessor, LockStatusAndPasswordVerdicts) {
    SimProcessor sim;
    // locked reads byte 5 of the lock status. submit returns a two-byte verdict whose second byte
    // is 1 for a right password and 0 for a wrong one.
    const auto locked = [&] { return ReplyFor(sim, CM_MCS_CMD(1, cmd::kLockStatus)).GetData().at(5); };
    const auto submit = [&](BSTM pw) { return ReplyFor(sim, CM_MCS_PASS_SUBMIT(1, pw.data())).GetData(); };
    EXPECT_EQ(locked(), 0);
    EXPECT_EQ(submit(Data("0000")), (BSTM{0, 1})) << "no lock: any password is right";

    sim.SetLockPassword("9208");
    // Setting a password locks the unit at once.
    EXPECT_EQ(locked(), 1);
    EXPECT_EQ(submit(Data("9209")), (BSTM{0, 0}));
    EXPECT_EQ(locked(), 1);
    EXPECT_EQ(submit(Data("9208")), (BSTM{0, 1}));
    // A right password unlocks the unit only until the next hello.
    EXPECT_EQ(locked(), 0);
    ReplyFor(sim, CM_MCS_CMD(1, cmd::kHello)); // a new session
    EXPECT_EQ(locked(), 1);

    // The lock setup: a short password ends with a zero byte; what follows it is not compared.
    const BSTM shortPw = {'A', 'B', 0, 'x'};
    EXPECT_EQ(ReplyFor(sim, CM_MCS_SET_LOCK(1, shortPw.data())).GetCommand(), cmd::kAck);
    // Nothing after the zero byte is kept, so the trailing 'x' is stored as 0.
    EXPECT_EQ(sim.LockPassword(), (SimProcessor::Password{'A', 'B', 0, 0}));
    // A submitted password is compared only up to its zero byte, so the 'Z' after it is ignored.
    // Where the stored password ends, a 'C' does not match.
    EXPECT_EQ(submit(BSTM{'A', 'B', 0, 'Z'}), (BSTM{0, 1}));
    EXPECT_EQ(submit(BSTM{'A', 'B', 'C', 0}), (BSTM{0, 0}));
    // Clearing the lock shows in the lock status after the next hello.
    sim.ClearLock();
    ReplyFor(sim, CM_MCS_CMD(1, cmd::kHello));
    EXPECT_EQ(locked(), 0);
}

// ---- unit upload and download -----------------------------------------------------------------

TEST(SimProcessor, WritesAndReadsDeviceInfo) {
    SimProcessor sim;
    // Kept so byte 0 can be checked afterwards as left unwritten.
    const SimProcessor::DeviceInfoBytes before = sim.GetDeviceInfo();
    BSTM info(17);
    for (size_t i = 0; i < info.size(); ++i) {
        info[i] = static_cast<uint8_t>(0xA0 + i);
    }
    // Writes 17 bytes starting at offset 1, so the last of them, 0xA0 + 16 = 0xB0, lands at index
    // 17. The read of 18 bytes from offset 0 then covers byte 0 as well.
    EXPECT_EQ(ReplyFor(sim, CM_MCS_WRITE_EEPROM(1, 1, 17, info.data())).GetCommand(), cmd::kAck);
    const LCmd read = ReplyFor(sim, CM_MCS_READ_EEPROM(1, 0, 18));
    ASSERT_EQ(read.GetCommand(), cmd::kReadEeprom);
    ASSERT_EQ(read.GetData().size(), 18u);
    EXPECT_EQ(read.GetData()[0], before[0]) << "byte 0 is not written";
    EXPECT_TRUE(std::equal(info.begin(), info.end(), read.GetData().begin() + 1));
    EXPECT_EQ(sim.GetDeviceInfo()[17], 0xB0);
    // Reads past the memory give erased bytes.
    EXPECT_EQ(ReplyFor(sim, CM_MCS_READ_EEPROM(1, 254, 4)).GetData().size(), 4u);
    // The fourth byte of this read lies past the memory's end, so it must read as 0xFF.
    EXPECT_EQ(ReplyFor(sim, CM_MCS_READ_EEPROM(1, 254, 4)).GetData()[3], 0xFF);
}

TEST(SimProcessor, DownloadChunksFillAPresetThatReadsBackByChunks) {
    SimProcessor sim;
    // What the editor sends for preset 4: image bytes 0 to 924, CR LF, zeros, the next record.
    BSTM slot(950, 0);
    for (size_t i = 0; i < 925; ++i) {
        slot[i] = static_cast<uint8_t>(i * 13 + 1);
    }
    // Byte 0 carries the 0xFF stored mark, like a preset written by a store.
    slot[0] = 0xFF;
    slot[925] = 13;
    slot[926] = 10;
    // Chunk c carries slot bytes 50c to 50c+49. Argument 3 addresses preset 4, and each reply
    // echoes the chunk number. The preset counts as used only once the last chunk, 18, has
    // arrived.
    for (uint8_t c = 0; c < 19; ++c) {
        const LCmd reply = ReplyFor(sim, CM_MCS_DOWNLOAD(1, c, 3, slot.data() + 50 * c));
        EXPECT_EQ(reply.GetCommand(), cmd::kDownload);
        EXPECT_EQ(reply.GetData(), BSTM{c});
        EXPECT_EQ(sim.IsPresetUsed(4), c == 18);
    }
    UnitImage expected{};
    // Of the 950 bytes sent, only the first 925 are kept.
    std::copy_n(slot.begin(), 925, expected.begin()); // bytes 925 to 927 stay 0
    EXPECT_TRUE(sim.PresetImage(4) == expected);

    // Selecting preset 4 makes the chunked preset reads below return its image.
    EXPECT_EQ(ReplyFor(sim, CM_MCS_CMD(1, cmd::kSelectPreset, 4)).GetCommand(), cmd::kAck);
    BSTM read;
    for (uint8_t c = 0; c < 19; ++c) {
        const LCmd reply = ReplyFor(sim, CM_MCS_CMD(1, cmd::kReadPresetChunk, c));
        ASSERT_EQ(reply.GetCommand(), cmd::kReadPresetChunk);
        ASSERT_EQ(reply.GetData().size(), 51u);
        EXPECT_EQ(reply.GetData()[0], c);
        read.insert(read.end(), reply.GetData().begin() + 1, reply.GetData().end());
    }
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), read.begin()));

    // A chunk for a preset index out of range is taken and dropped.
    EXPECT_EQ(ReplyFor(sim, CM_MCS_DOWNLOAD(1, 18, 20, slot.data())).GetData(), BSTM{18});
    // The reset is acknowledged and counted; nothing in this test checks any other effect.
    EXPECT_EQ(ReplyFor(sim, CM_MCS_MCU_RESET(1)).GetCommand(), cmd::kAck);
    EXPECT_EQ(sim.ResetCount(), 1);
}

// ---- levels ---------------------------------------------------------------------------------------

TEST(SimProcessor, LevelReplyCarriesThreeBytesPerValueAndTheMask) {
    SimProcessor sim;
    std::array<float, SimProcessor::kLevelCount> levels{};
    levels[0] = 1.0f;
    levels[1] = 2.0f;
    levels[4] = 0.5f;
    // The mask 0x0201 marks channels 0 and 9 as active.
    sim.SetLevels(levels, 0x0201);
    const LCmd reply = ReplyFor(sim, CM_MCS_CMD(1, cmd::kLevels));
    ASSERT_EQ(reply.GetCommand(), cmd::kLevels);
    const BSTM& d = reply.GetData();
    // 12 values of 3 bytes each plus 2 mask bytes make 38.
    ASSERT_EQ(d.size(), 38u);
    // Each value is the upper two bytes of its IEEE 754 float, little-endian, followed by a zero
    // byte. 1.0f is 0x3F800000, which gives 80 3F 00; 2.0f is 0x40000000, which gives 00 40 00.
    EXPECT_EQ(BSTM(d.begin(), d.begin() + 6), (BSTM{0x80, 0x3F, 0x00, 0x00, 0x40, 0x00}));
    // Value 4 starts at offset 4 × 3 = 12. 0.5f is 0x3F000000, which gives 00 3F 00.
    EXPECT_EQ(BSTM(d.begin() + 12, d.begin() + 15), (BSTM{0x00, 0x3F, 0x00}));
    EXPECT_EQ(BSTM(d.begin() + 6, d.begin() + 9), (BSTM{0, 0, 0}));
    // The mask is little-endian, so 0x0201 is sent as 01 02.
    EXPECT_EQ(d[36], 0x01);
    EXPECT_EQ(d[37], 0x02);
}

// The levels of a look at the editor: every shown channel moves over a few seconds, within what a
// programme gives, the same at the same time; the unused values stay silent.
TEST(SimMovingLevels, EveryChannelMovesWithinAProgrammesRange) {
    constexpr size_t kShown[] = {0, 1, 4, 5, 6, 7, 8, 9};
    std::array<float, SimProcessor::kLevelCount> low{};
    std::array<float, SimProcessor::kLevelCount> high{};
    // Starting far above any level lets the first sample replace the minimum.
    low.fill(1e9f);
    uint16_t everLit = 0;
    // 200 steps of 0.05 s cover 10 seconds.
    for (int step = 0; step < 200; ++step) {
        const SimLevels at = MovingLevelsAt(step * 0.05);
        for (size_t i = 0; i < at.levels.size(); ++i) {
            low[i] = std::min(low[i], at.levels[i]);
            high[i] = std::max(high[i], at.levels[i]);
        }
        everLit = static_cast<uint16_t>(everLit | at.activityMask);
    }
    for (size_t i : kShown) {
        // 20·log10 turns an amplitude into dB. A level of exactly zero would give minus infinity
        // and fail the -45 dB bound, so shown channels must never fall silent.
        const double lowDb = 20 * std::log10(low[i]);
        const double highDb = 20 * std::log10(high[i]);
        EXPECT_GE(lowDb, -45.0) << i;
        EXPECT_LE(highDb, 3.0) << i;
        EXPECT_GE(highDb - lowDb, 20.0) << i; // it moves across the meter
    }
    for (size_t i : {2, 3, 10, 11}) {
        EXPECT_EQ(high[i], 0.0f) << i;
    }
    // Both bytes of the activity mask must light up at some step.
    EXPECT_NE(everLit & 0x00FF, 0);
    EXPECT_NE(everLit & 0xFF00, 0);
    // Two calls for the same time must return the same levels, so the pattern depends only on its
    // time argument.
    EXPECT_EQ(MovingLevelsAt(1.25).levels, MovingLevelsAt(1.25).levels);
}

} // namespace
