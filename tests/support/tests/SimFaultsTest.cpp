/*
 * Tests of SimProcessor's fault injection. Each test sets a SimFaults on a simulator and sends a
 * request through WritesFor or ReplyFramesFor. It then checks the resulting SimWrite list (bytes,
 * delay, aside flag) or the frames cut from it. The faults shape a reply's timing, splitting,
 * joining, prefix garbage, duplicates, line noise, claimed address and reply number. Faults can be
 * limited to one command and to a count of matching replies, and SetFaults restarts the
 * simulator's fault counters.
 */
#include "SimTestClient.h"
#include "model/LCmd.h"
#include "support/SimFrameAssembler.h"
#include "support/SimProcessor.h"
#include "support/SimReplyFrame.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Request for kHello to address 1; kHelloReply is the unfaulted reply every case compares against,
// a reply frame from address 1 with no data.
const LCmd kHelloRequest = CM_MCS_CMD(1, cmd::kHello);
const BSTM kHelloReply = MakeReplyFrame(1, cmd::kHello, {});

// Appends every write's bytes in order and ignores delays, so a reply cut into pieces can be
// compared with the whole frame.
BSTM Concat(const std::vector<SimWrite>& writes) {
    BSTM all;
    for (const SimWrite& w : writes) {
        all.insert(all.end(), w.bytes.begin(), w.bytes.end());
    }
    return all;
}

// Takes a by value and returns a followed by b, so the shared constants stay untouched.
BSTM Join(BSTM a, const BSTM& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One table row: a name for SCOPED_TRACE, the faults to set, and a check run on the writes that a
// single kHello request produces.
struct FaultCase {
    const char* name;
    SimFaults faults;
    std::function<void(const std::vector<SimWrite>&)> check;
};

// Starts from default SimFaults and applies only what the lambda sets, so each row states just its
// own fault.
SimFaults With(const std::function<void(SimFaults&)>& set) {
    SimFaults f;
    set(f);
    return f;
}

TEST(SimFaults, ShapeTheWritesOfAReply) {
    // A kLevels reply with 38 zero data bytes, used wherever a second frame distinct from the
    // hello reply is needed.
    const BSTM extra = MakeReplyFrame(1, cmd::kLevels, BSTM(38, 0));
    const BSTM garbage = {0x00, 0xFF, 0x10, 0x03};
    const std::vector<FaultCase> cases = {
        {"none", SimFaults{},
         [](const auto& w) {
             // Without faults there is exactly one write, with zero delay, holding the plain
             // reply.
             ASSERT_EQ(w.size(), 1u);
             EXPECT_EQ(w[0].delay, 0ms);
             EXPECT_EQ(w[0].bytes, kHelloReply);
         }},
        {"silent", With([](SimFaults& f) { f.silent = true; }),
         [](const auto& w) { EXPECT_TRUE(w.empty()); }},
        {"delay", With([](SimFaults& f) { f.delay = 250ms; }),
         [](const auto& w) {
             ASSERT_EQ(w.size(), 1u);
             EXPECT_EQ(w[0].delay, 250ms);
             EXPECT_EQ(w[0].bytes, kHelloReply);
         }},
        {"reply from another ID", With([](SimFaults& f) { f.replyFromId = 9; }),
         [](const auto& w) {
             ASSERT_EQ(w.size(), 1u);
             EXPECT_EQ(w[0].bytes, MakeReplyFrame(9, cmd::kHello, {}));
             // Checks the parsed address as well as the bytes, so the reply really claims unit 9
             // rather than the one asked.
             EXPECT_EQ(LCmd(w[0].bytes).GetAddress(), 9);
         }},
        {"split in 4", With([](SimFaults& f) {
             f.splitInto = 4;
             f.delay = 30ms;
             f.gap = 7ms;
         }),
         [](const auto& w) {
             // 9 bytes into 4 pieces gives 2 each, and the leftover byte goes to the first piece.
             // The first write waits delay and the last waits gap.
             ASSERT_EQ(w.size(), 4u);
             EXPECT_EQ(w[0].delay, 30ms);
             EXPECT_EQ(w[3].delay, 7ms);
             EXPECT_EQ(w[0].bytes.size(), 3u); // 9 bytes: 3, 2, 2, 2
             EXPECT_EQ(w[3].bytes.size(), 2u);
             EXPECT_EQ(Concat(w), kHelloReply);
         }},
        {"split finer than the bytes", With([](SimFaults& f) { f.splitInto = 100; }),
         [](const auto& w) {
             // More pieces than bytes yields one write per byte rather than empty writes: 100
             // pieces of the 9-byte reply give 9 writes.
             EXPECT_EQ(w.size(), kHelloReply.size());
             EXPECT_EQ(Concat(w), kHelloReply);
         }},
        {"two frames joined", With([](SimFaults& f) { f.joinTwoFrames = true; }),
         [](const auto& w) {
             ASSERT_EQ(w.size(), 1u);
             // Without joinExtra, the reply is followed by a copy of itself inside the same write.
             EXPECT_EQ(w[0].bytes, Join(kHelloReply, kHelloReply));
         }},
        {"joined with another frame", With([&](SimFaults& f) {
             f.joinTwoFrames = true;
             f.joinExtra = extra;
         }),
         [&](const auto& w) {
             ASSERT_EQ(w.size(), 1u);
             EXPECT_EQ(w[0].bytes, Join(kHelloReply, extra));
         }},
        {"garbage before", With([&](SimFaults& f) { f.garbagePrefix = garbage; }),
         [&](const auto& w) {
             ASSERT_EQ(w.size(), 1u);
             EXPECT_EQ(w[0].bytes, Join(garbage, kHelloReply));
         }},
        {"answer twice", With([](SimFaults& f) {
             f.answerTwice = true;
             f.gap = 3ms;
         }),
         [](const auto& w) {
             // The duplicate arrives as a separate write after gap.
             ASSERT_EQ(w.size(), 2u);
             EXPECT_EQ(w[0].bytes, kHelloReply);
             EXPECT_EQ(w[1].bytes, kHelloReply);
             EXPECT_EQ(w[1].delay, 3ms);
         }},
        {"trickle of stray bytes instead of the reply", With([](SimFaults& f) {
             f.trickleBytes = 3;
             f.trickleEvery = 40ms;
         }),
         [](const auto& w) {
             // The reply is replaced outright: trickleBytes single-byte writes of 0x55, each after
             // trickleEvery.
             ASSERT_EQ(w.size(), 3u);
             for (const SimWrite& one : w) {
                 EXPECT_EQ(one.delay, 40ms);
                 EXPECT_EQ(one.bytes, BSTM{0x55});
             }
         }},
        {"frames of its own after the reply", With([&](SimFaults& f) {
             f.unsolicitedAfter = {extra, kHelloReply};
             f.gap = 4ms;
         }),
         [&](const auto& w) {
             // Unsolicited frames follow the reply in their listed order, each in its own write,
             // and each waits gap.
             ASSERT_EQ(w.size(), 3u);
             EXPECT_EQ(w[0].bytes, kHelloReply);
             EXPECT_EQ(w[1].bytes, extra);
             EXPECT_EQ(w[2].bytes, kHelloReply);
             EXPECT_EQ(w[2].delay, 4ms);
         }},
        {"frames of its own aside, one every gap", With([&](SimFaults& f) {
             f.unsolicitedAfter = {extra, extra, extra};
             f.unsolicitedAside = true;
             f.gap = 100ms;
             f.delay = 30ms;
         }),
         [&](const auto& w) {
             // Aside frames are flagged and their delays grow with position (100, 200, 300 ms),
             // measured from the request instead of the previous write.
             ASSERT_EQ(w.size(), 4u);
             EXPECT_EQ(w[0].bytes, kHelloReply);
             EXPECT_FALSE(w[0].aside);
             for (size_t i = 1; i < w.size(); ++i) {
                 EXPECT_EQ(w[i].bytes, extra);
                 EXPECT_TRUE(w[i].aside);
                 EXPECT_EQ(w[i].delay, 100ms * static_cast<int>(i)) << "counted from the request";
             }
         }},
        {"another command only", With([](SimFaults& f) {
             // onlyCommand limits the faults to kIdentity, so silent does not touch kHello and the
             // plain reply comes back.
             f.silent = true;
             f.onlyCommand = cmd::kIdentity;
         }),
         [](const auto& w) { EXPECT_EQ(Concat(w), kHelloReply); }},
    };
    // A fresh SimProcessor per case keeps fault counters and state from one case out of the next.
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimProcessor sim;
        sim.SetFaults(c.faults);
        c.check(WritesFor(sim, kHelloRequest));
    }
}

TEST(SimFaults, EveryFaultedReplyStillCutsIntoTheRightFrames) {
    // Whatever the faults, an editor that cuts by LEN and skips garbage gets the reply.
    SimFaults f;
    // Combined faults: 5 pieces, a garbage prefix, the reply joined with a copy, and the whole
    // answered twice, giving 2 × 2 = 4 frames once cut.
    f.splitInto = 5;
    f.garbagePrefix = {0x55, 0x10, 0x10};
    f.joinTwoFrames = true;
    f.answerTwice = true;
    SimProcessor sim;
    sim.SetFaults(f);
    const std::vector<BSTM> frames = ReplyFramesFor(sim, CM_MCS_CMD(1, cmd::kIdentity));
    ASSERT_EQ(frames.size(), 4u);
    for (const BSTM& frame : frames) {
        EXPECT_EQ(LCmd(frame).GetCommand(), cmd::kIdentity);
    }
}

TEST(SimFaults, ReplyNumberNamesAnotherChunkOrName) {
    struct Case {
        LCmd request;
        uint8_t code;
    };
    for (const Case& c : {Case{CM_MCS_CMD(1, cmd::kReadImageChunk, 0), cmd::kImageChunkReply},
                          Case{CM_MCS_CMD(1, cmd::kReadPresetName, 2), cmd::kReadPresetName}}) {
        SimProcessor sim;
        SimFaults f;
        // replyNumber 18 should replace only the first data byte (the chunk or preset number); an
        // honest simulator supplies the expected rest.
        f.replyNumber = 18;
        sim.SetFaults(f);
        SimProcessor honest;
        const std::vector<BSTM> got = ReplyFramesFor(sim, c.request);
        const std::vector<BSTM> want = ReplyFramesFor(honest, c.request);
        ASSERT_EQ(got.size(), 1u);
        ASSERT_EQ(want.size(), 1u);
        std::vector<uint8_t> data = LCmd(want[0]).GetData();
        data[0] = 18; // the rest is the requested one's
        // A chunk request is answered with kImageChunkReply, a preset-name request with its own
        // code, as the case table states.
        EXPECT_EQ(LCmd(got[0]).GetCommand(), c.code);
        EXPECT_EQ(LCmd(got[0]).GetData(), data);
    }
}

// A late number delays only the requests carrying it (the last chunk of each preset).
TEST(SimFaults, LateNumberDelaysOnlyThatNumber) {
    SimProcessor sim;
    SimFaults f;
    f.lateCommand = cmd::kReadImageChunk;
    f.lateBy = 700ms;
    f.lateNumber = 18;
    sim.SetFaults(f);
    // Of chunks 0, 17 and 18, only 18 matches lateNumber, so only its reply waits lateBy; the
    // others come at once.
    for (uint8_t chunk : {uint8_t{0}, uint8_t{17}, uint8_t{18}}) {
        const std::vector<SimWrite> writes = WritesFor(sim, CM_MCS_CMD(1, cmd::kReadImageChunk, chunk));
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].delay, chunk == 18 ? 700ms : 0ms) << "chunk " << int{chunk};
    }
}

// Line noise goes right behind every n-th reply, in a write of its own so that the next reply
// finds it already on the line; a copy of the reply comes after it.
TEST(SimFaults, LineNoiseFollowsEveryNthReply) {
    struct Case {
        const char* name;
        std::function<void(SimFaults&)> set;
        std::vector<BSTM> noisyWrites; // the writes of the replies that carry the noise
        std::vector<BSTM> quietWrites; // those of the others
    };
    // Arbitrary bytes that replace the default noise in the second case.
    const BSTM stray = {0x55, 0xAA, 0x10};
    const std::vector<Case> cases = {
        {"a lone 0x10", [](SimFaults& f) { f.noiseEvery = 3; }, {kHelloReply, {0x10}}, {kHelloReply}},
        {"other bytes",
         [&](SimFaults& f) {
             f.noiseEvery = 3;
             f.noiseBytes = stray;
         },
         {kHelloReply, stray},
         {kHelloReply}},
        {"ahead of the copy",
         [](SimFaults& f) {
             f.noiseEvery = 3;
             f.answerTwice = true;
         },
         {kHelloReply, {0x10}, kHelloReply},
         {kHelloReply, kHelloReply}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimProcessor sim;
        SimFaults f;
        c.set(f);
        sim.SetFaults(f);
        // With noiseEvery 3, replies 3 and 6 of the seven carry noise, matching reply % 3 == 0.
        for (int reply = 1; reply <= 7; ++reply) {
            SCOPED_TRACE(reply);
            const std::vector<SimWrite> writes = WritesFor(sim, kHelloRequest);
            std::vector<BSTM> bytes;
            for (const SimWrite& w : writes) {
                bytes.push_back(w.bytes);
                // Noise writes are found by comparing with f.noiseBytes. The first case leaves
                // that field at its default, which its expectations show to be the single byte
                // 0x10.
                if (w.bytes == f.noiseBytes) {
                    EXPECT_EQ(w.delay, 0ms) << "right behind the reply";
                }
            }
            EXPECT_EQ(bytes, reply % 3 == 0 ? c.noisyWrites : c.quietWrites);
        }
    }
    // New faults count anew.
    SimProcessor sim;
    // noiseEvery 2: the first reply is quiet. Setting the faults again restarts the count, so the
    // next reply is quiet too and the one after it carries noise, making 2 writes.
    SimFaults f;
    f.noiseEvery = 2;
    sim.SetFaults(f);
    EXPECT_EQ(WritesFor(sim, kHelloRequest).size(), 1u);
    sim.SetFaults(f);
    EXPECT_EQ(WritesFor(sim, kHelloRequest).size(), 1u);
    EXPECT_EQ(WritesFor(sim, kHelloRequest).size(), 2u);
}

TEST(SimFaults, SilenceStillAppliesTheRequest) {
    SimProcessor sim;
    SimFaults f;
    f.silent = true;
    sim.SetFaults(f);
    // Storing preset 2 while silent writes nothing, yet the preset is marked used and the request
    // is counted as received.
    EXPECT_TRUE(WritesFor(sim, CM_MCS_CMD(1, cmd::kStore, 2)).empty());
    EXPECT_TRUE(sim.IsPresetUsed(2));
    EXPECT_EQ(sim.ReceivedCount(), 1u);
}

TEST(SimFaults, LastForTheGivenNumberOfMatchingReplies) {
    SimProcessor sim;
    SimFaults f;
    f.silent = true;
    f.onlyCommand = cmd::kHello;
    f.times = 2;
    sim.SetFaults(f);
    // kIdentity is outside onlyCommand, so it is answered and does not use up times.
    EXPECT_FALSE(WritesFor(sim, CM_MCS_CMD(1, cmd::kIdentity)).empty()) << "does not count";
    EXPECT_TRUE(WritesFor(sim, kHelloRequest).empty());
    // Each faulted matching reply lowers times by one; after the second, the faults are cleared
    // and the third hello is answered.
    EXPECT_EQ(sim.Faults().times, 1);
    EXPECT_TRUE(WritesFor(sim, kHelloRequest).empty());
    EXPECT_FALSE(WritesFor(sim, kHelloRequest).empty());
    EXPECT_FALSE(sim.Faults().silent) << "spent faults are cleared";
    // ClearFaults drops faults that were set but never used.
    sim.SetFaults(f);
    sim.ClearFaults();
    EXPECT_FALSE(WritesFor(sim, kHelloRequest).empty());
}

TEST(SimFaults, UnsolicitedFramesGoToTheOutputWithoutFaults) {
    SimProcessor sim;
    SimFaults f;
    f.silent = true;
    sim.SetFaults(f);
    std::vector<SimWrite> writes;
    // SetOutput collects writes. SendUnsolicited is expected to emit a plain reply frame from
    // address 1 even though silent is set.
    sim.SetOutput([&](const SimWrite& w) { writes.push_back(w); });
    const BSTM data = {1, 2, 3};
    sim.SendUnsolicited(cmd::kLevels, data);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes, MakeReplyFrame(1, cmd::kLevels, data));
    sim.ClearFaults();
    // Receive with no output argument sends its reply through the callback given to SetOutput,
    // bringing the count to two.
    sim.Receive(kHelloRequest.ToBytes());
    EXPECT_EQ(writes.size(), 2u) << "Receive without an output of its own uses SetOutput's";
}

} // namespace
