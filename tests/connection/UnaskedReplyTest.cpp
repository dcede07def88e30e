// Replies that answer no request under way: a processor that answers twice, sends frames of its
// own, or answers another chunk or name than the one asked. None of them may move an exchange on.
#include "ConversationFixture.h"
#include "support/InRangeImage.h"
#include "support/SimReplyFrame.h"

#include <algorithm>
#include <map>

#include <QCoreApplication>

namespace {

using namespace std::chrono_literals;

UnitImage FullyDistinctImage(const UnitImage& base) {
    UnitImage image = base;
    for (size_t i = 2; i < image.size(); ++i) {
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    // In range: an image the editor takes as it is.
    return FoldIntoRanges(image);
}

std::map<uint8_t, size_t> CountByCode(const std::vector<Request>& requests) {
    std::map<uint8_t, size_t> counts;
    for (const Request& r : requests) {
        ++counts[r.code];
    }
    return counts;
}

// The honest reply frame to `request`, as the processor in its present state gives it.
BSTM HonestReply(const SimProcessor& sim, const LCmd& request) {
    SimProcessor copy;
    copy.LoadImage(sim.Image());
    for (int p = 1; p <= SimProcessor::kPresetCount; ++p) {
        if (sim.IsPresetUsed(p)) {
            copy.StorePreset(p, sim.PresetImage(p));
        }
    }
    BSTM reply;
    copy.SetOutput(
        [&reply](const SimWrite& w) { reply.insert(reply.end(), w.bytes.begin(), w.bytes.end()); });
    copy.Receive(request.ToBytes());
    return reply;
}

struct MisbehaviourCase {
    const char* name;
    Transport transport;
    bool answerTwice;
    bool unsolicited;
};

class MisbehavingProcessorTest : public ConversationFixture,
                                 public ::testing::WithParamInterface<MisbehaviourCase> {};

// One connect asks for what it asks of an honest processor, once each, reads the processor's own
// image and stays online with the meters running.
TEST_P(MisbehavingProcessorTest, OneConnectAsksWhatAnHonestProcessorIsAsked) {
    const MisbehaviourCase c = GetParam();
    const UnitImage image = FullyDistinctImage(sim.Image());
    sim.LoadImage(image);
    sim.StorePreset(6, image);
    sim.SetPresetName(6, "Balcony");
    std::array<float, SimProcessor::kLevelCount> levels{};
    levels[0] = 1.0f;
    sim.SetLevels(levels, 0);
    SimFaults faults;
    faults.answerTwice = c.answerTwice;
    faults.gap = 2ms;
    if (c.unsolicited) {
        // After every reply: a hello, an identity, a preset name and an image chunk of its own.
        faults.unsolicitedAfter = {
            MakeReplyFrame(1, cmd::kHello, {}),
            HonestReply(sim, CM_MCS_CMD(1, cmd::kIdentity)),
            HonestReply(sim, CM_MCS_CMD(1, cmd::kReadPresetName, 5)),
            HonestReply(sim, CM_MCS_CMD(1, cmd::kReadImageChunk, 7)),
        };
    }
    sim.SetFaults(faults);

    Connect(c.transport);
    ASSERT_TRUE(WaitSettled());
    const size_t meterWrites = host.meterWrites.size();
    const size_t polls = CountRequests(cmd::kLevels);
    const auto from = Clock::now();
    // Several polls, each answered twice or followed by frames nobody asked for.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(WaitNextPoll());
    }
    ASSERT_TRUE(WaitLinked([&] { return host.meterWrites.size() > meterWrites; }, "a level reply"));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from);

    const std::vector<Request> honest = HandshakeRequests();
    std::vector<Request> got = RequestsWithout(cmd::kLevels);
    ASSERT_GE(got.size(), honest.size());
    EXPECT_EQ(std::vector<Request>(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(honest.size())),
              honest);
    // Afterwards only the idle link's keep-alive, never a second read.
    for (size_t i = honest.size(); i < got.size(); ++i) {
        EXPECT_EQ(got[i].code, cmd::kKeepAlive) << "request " << i;
    }
    const std::map<uint8_t, size_t> counts = CountByCode(got);
    EXPECT_EQ(counts.at(cmd::kHello), 1u);
    EXPECT_EQ(counts.at(cmd::kIdentity), 1u);
    EXPECT_EQ(counts.at(cmd::kReadPresetName), 20u);
    EXPECT_EQ(counts.at(cmd::kReadImageChunk), 19u);
    // The level poll keeps its pace (300 ms): no reply asks for one of its own.
    EXPECT_LE(CountRequests(cmd::kLevels) - polls, static_cast<size_t>(took.count() / 300 + 2));

    EXPECT_GT(conversation.DroppedReplyCount(), 0u);
    EXPECT_TRUE(conversation.IsOnline());
    EXPECT_EQ(host.connectResults, std::vector<int>{1});
    EXPECT_EQ(host.unitImageShows, 1);
    EXPECT_EQ(host.linkBrokenCount, 0);
    const UnitImage& read = host.model.GetImage();
    EXPECT_TRUE(std::equal(read.begin() + 2, read.end(), image.begin() + 2));
    EXPECT_EQ(host.recallNames[6], "Balcony       ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MisbehavingProcessorTest,
    ::testing::Values(MisbehaviourCase{"SerialAnswersTwice", Transport::Serial, true, false},
                      MisbehaviourCase{"NetAnswersTwice", Transport::Net, true, false},
                      MisbehaviourCase{"UsbAnswersTwice", Transport::Usb, true, false},
                      MisbehaviourCase{"SerialUnsolicitedFrames", Transport::Serial, false, true},
                      MisbehaviourCase{"NetUnsolicitedFrames", Transport::Net, false, true},
                      MisbehaviourCase{"NetBoth", Transport::Net, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply that names another chunk or name than the one asked answers nothing: the read does not
// move on with it (no image the processor never sent). The request is resent, and the answer to
// the resend carries the read on to the processor's image. The link waits briefly for an answer
// to that one request, as long as ever for the rest (the resend's answer included).
constexpr uint32_t kWrongNumberWaitMs = 300;

struct WrongNumberCase {
    const char* name;
    uint8_t request;
    uint8_t number;
};

class WrongNumberTest : public ConversationFixture, public ::testing::WithParamInterface<WrongNumberCase> {};

TEST_P(WrongNumberTest, DoesNotMoveTheReadOn) {
    const WrongNumberCase c = GetParam();
    const UnitImage image = FullyDistinctImage(sim.Image());
    sim.LoadImage(image);
    sim.SetFaults(MakeFaults([&c](SimFaults& f) {
        f.replyNumber = c.number;
        f.onlyCommand = c.request;
        f.times = 1;
    }));
    ConnectHooked(
        Transport::Serial, [request = c.request, longWait = uint32_t{0}](const LinkWrite& w) mutable {
            WriteAction action;
            if (w.request.GetCommand() == request && w.request.GetData() == std::vector<uint8_t>{0}) {
                if (w.write == 1) {
                    longWait = w.waitMs;
                    action.waitMs = kWrongNumberWaitMs;
                } else {
                    action.waitMs = longWait;
                }
            }
            return action;
        });
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(host.linkBrokenCount, 0);
    EXPECT_EQ(host.unitImageShows, 1);
    EXPECT_EQ(CountRequests(c.request), c.request == cmd::kReadImageChunk ? 20u : 21u) << "resent once";
    EXPECT_GE(conversation.DroppedReplyCount(), 1u);
    const UnitImage& read = host.model.GetImage();
    EXPECT_TRUE(std::equal(read.begin() + 2, read.end(), image.begin() + 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongNumberTest,
                         ::testing::Values(WrongNumberCase{"Chunk18ForChunk0", cmd::kReadImageChunk, 18},
                                           WrongNumberCase{"Chunk1ForChunk0", cmd::kReadImageChunk, 1},
                                           WrongNumberCase{"Name19ForName0", cmd::kReadPresetName, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

// Index 20 closes the list whichever name's request it answers: no more names are asked, no
// list row changes, and the image read follows.
TEST_F(ConversationFixture, IndexTwentyForTheFirstNameClosesTheListAndTheImageFollows) {
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.replyNumber = 20;
        f.onlyCommand = cmd::kReadPresetName;
        f.times = 1;
    }));
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitOnline()) << Situation();
    EXPECT_EQ(host.linkBrokenCount, 0);
    EXPECT_EQ(host.unitImageShows, 1);
    EXPECT_EQ(CountRequests(cmd::kReadPresetName), 1u) << "asked once, never again";
    EXPECT_EQ(CountRequests(cmd::kReadImageChunk), 19u);
    for (size_t row = 1; row <= 20; ++row) {
        EXPECT_EQ(host.recallNames[row], "Default Preset") << "row " << row;
    }
    EXPECT_TRUE(conversation.HasLink());
}

// Index 20 closes the list: as the answer to the last name's request it names no preset and the
// image read follows.
TEST_F(ConversationFixture, IndexTwentyAnswersTheLastNameAndTheImageFollows) {
    conversation.Chain().ReadFromPresetFlags(); // asks, without a link, for what follows
    conversation.OnDeviceReply(Reply(cmd::kPresetFlags, std::vector<uint8_t>(20, 0)));
    conversation.OnDeviceReply(Reply(cmd::kCurrentPreset, {0}));
    for (uint8_t n = 0; n < 20; ++n) {
        std::vector<uint8_t> data(15, 'a');
        data[0] = n < 19 ? n : 20;
        conversation.OnDeviceReply(Reply(cmd::kReadPresetName, data));
    }
    for (uint8_t c = 0; c < 19; ++c) {
        std::vector<uint8_t> data(51, 0);
        data[0] = c;
        conversation.OnDeviceReply(Reply(cmd::kImageChunkReply, data));
    }
    EXPECT_EQ(host.unitImageShows, 1);
    EXPECT_EQ(host.recallNames[19], std::string(14, 'a'));
    EXPECT_EQ(host.recallNames[20], "Default Preset") << "index 20 names no preset";
}

using UnaskedReplyTest = ConversationFixture;

// While online and idle, frames of every code an exchange or the handshake takes are dropped:
// nothing is asked, nothing shown, the connection stays.
TEST_F(UnaskedReplyTest, FramesNobodyAskedForAreDroppedWhileOnline) {
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitSettled());
    sim.ClearReceived();
    const size_t dropped = conversation.DroppedReplyCount();
    std::vector<uint8_t> name(15, 'n');
    name[0] = 3;
    std::vector<uint8_t> chunk(51, 0xAB);
    chunk[0] = 5;
    const UnitImage image = host.model.GetImage();
    const std::vector<BSTM> frames = {
        Reply(cmd::kHello, {}),
        Reply(cmd::kIdentity, {'N', 'a', 'r', 'v', 'o', ' ', 'V', '0', '2', '0'}),
        Reply(cmd::kPassSubmit, {0, 1}),
        Reply(cmd::kLockStatus, {0, 0, 0, 0, 0, 0}),
        Reply(cmd::kPresetFlags, std::vector<uint8_t>(20, 0xFF)),
        Reply(cmd::kCurrentPreset, {4}),
        Reply(cmd::kReadPresetName, name),
        Reply(cmd::kImageChunkReply, chunk),
        Reply(cmd::kReadEeprom, std::vector<uint8_t>(18, 1)),
        Reply(cmd::kReadPresetChunk, chunk),
        Reply(cmd::kDownload, {0}),
    };
    for (const BSTM& frame : frames) {
        conversation.OnDeviceReply(frame);
    }
    ASSERT_TRUE(WaitNextPoll()); // anything they asked would have come first
    EXPECT_EQ(conversation.DroppedReplyCount() - dropped, frames.size());
    const std::vector<Request> got = RequestsWithout(cmd::kLevels);
    EXPECT_TRUE(
        std::all_of(got.begin(), got.end(), [](const Request& r) { return r.code == cmd::kKeepAlive; }));
    EXPECT_TRUE(conversation.IsOnline());
    EXPECT_EQ(host.connectResults, std::vector<int>{1});
    EXPECT_TRUE(host.unlockResults.empty());
    EXPECT_EQ(host.unitImageShows, 1);
    EXPECT_EQ(host.model.GetImage(), image);
    EXPECT_FALSE(host.model.IsPresetUsed(0));
}

// A password verdict is taken once per password sent.
TEST_F(UnaskedReplyTest, OneVerdictPerPasswordSent) {
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitSettled());
    const uint8_t password[4] = {'1', '2', '3', '4'};
    conversation.SendCmd(CM_MCS_PASS_SUBMIT(1, password), true);
    ASSERT_TRUE(WaitLinked([this] { return host.unlockResults.size() == 1; }, "the verdict"));
    conversation.OnDeviceReply(Reply(cmd::kPassSubmit, {0, 0}));
    ASSERT_TRUE(WaitNextPoll()); // a second verdict shown later would be shown by now
    EXPECT_EQ(host.unlockResults, std::vector<int>{1});
}

// Frames of the read's own codes that break their layout, sent by the processor on its own in the
// middle of the image read: the link says they answer nothing, and the read goes on to the image.
TEST_F(UnaskedReplyTest, BrokenFramesThatAnswerNothingLeaveTheImageReadRunning) {
    const UnitImage image = FullyDistinctImage(sim.Image());
    sim.LoadImage(image);
    sim.SetFaults(MakeFaults([](SimFaults& f) {
        f.onlyCommand = cmd::kReadImageChunk;
        f.times = 2;
        f.gap = 2ms;
        f.unsolicitedAfter = {
            Reply(cmd::kLockStatus, {0, 0}),
            Reply(cmd::kPresetFlags, {0xFF}),
            Reply(cmd::kCurrentPreset, {}),
            Reply(cmd::kReadPresetName, {3, 'a'}),
            Reply(cmd::kReadPresetName, std::vector<uint8_t>(15, 30)),
        };
    }));
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(host.linkBrokenCount, 0);
    EXPECT_TRUE(conversation.IsOnline());
    EXPECT_EQ(host.unitImageShows, 1);
    EXPECT_EQ(CountRequests(cmd::kReadImageChunk), 19u);
    EXPECT_GE(conversation.DroppedReplyCount(), 10u);
    const UnitImage& read = host.model.GetImage();
    EXPECT_TRUE(std::equal(read.begin() + 2, read.end(), image.begin() + 2));
}

// While the first chunk's answer is late, chunks the link marks as answering nothing arrive: the
// awaited one oversized, cut short, one past the last, another one with other bytes. The read
// waits on for the answer and shows the processor's image. (The processor gets the first chunk
// request only once they have all been handled.)
TEST_F(UnaskedReplyTest, ChunksThatAnswerNothingLeaveTheReadWaitingForItsAnswer) {
    const UnitImage image = FullyDistinctImage(sim.Image());
    sim.LoadImage(image);
    ConnectHooked(Transport::Serial, [held = false](const LinkWrite& w) mutable {
        WriteAction action;
        if (!held && w.request.GetCommand() == cmd::kReadImageChunk) {
            held = true;
            action.holdBack = true;
        }
        return action;
    });
    ASSERT_TRUE(WaitLinked([this] { return Hooked()->HoldsBack(); }, "the first chunk request"));
    const auto chunk = [](uint8_t number, size_t bytes) {
        std::vector<uint8_t> data(bytes, 0xEE);
        data[0] = number;
        return data;
    };
    const size_t whole = 1 + LUnitControl::kChunkBytes;
    for (const std::vector<uint8_t>& data :
         {chunk(0, whole + 1), chunk(0, 9), chunk(LUnitControl::kChunkCount, whole), chunk(1, whole)}) {
        LinkReply reply;
        reply.generation = conversation.OpenLink()->Generation();
        reply.frame = MakeReplyFrame(1, cmd::kImageChunkReply, data);
        reply.answers = kAnswersNothing;
        conversation.PostLinkReply(reply);
    }
    QCoreApplication::sendPostedEvents(&conversation);
    ASSERT_TRUE(conversation.HasLink());
    EXPECT_EQ(conversation.OpenLink()->QueuedCount(), 0u) << "the read asked for the next chunk";
    EXPECT_EQ(WritesOf(cmd::kReadImageChunk).size(), 1u);
    Hooked()->ReleaseHeld();
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(host.linkBrokenCount, 0);
    EXPECT_EQ(CountRequests(cmd::kReadImageChunk), 19u);
    const UnitImage& read = host.model.GetImage();
    EXPECT_TRUE(std::equal(read.begin() + 2, read.end(), image.begin() + 2));
}

// A stray chunk of another number reaches the link after the next chunk was asked for: it answers
// nothing, and the read goes on with the real answer.
TEST_F(UnaskedReplyTest, AStrayChunkAfterTheNextRequestLeavesTheReadGoingOn) {
    const UnitImage image = FullyDistinctImage(sim.Image());
    sim.LoadImage(image);
    std::vector<uint8_t> stray(1 + LUnitControl::kChunkBytes, 0xAB);
    stray[0] = 9;
    sim.SetFaults(MakeFaults([&stray](SimFaults& f) {
        f.onlyCommand = cmd::kReadImageChunk;
        f.times = 1;
        f.gap = 30ms; // mostly after the next request went out
        f.unsolicitedAfter = {MakeReplyFrame(1, cmd::kImageChunkReply, stray)};
    }));
    Connect(Transport::Serial);
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(host.linkBrokenCount, 0);
    EXPECT_EQ(CountRequests(cmd::kReadImageChunk), 19u);
    const UnitImage& read = host.model.GetImage();
    EXPECT_TRUE(std::equal(read.begin() + 2, read.end(), image.begin() + 2));
}

} // namespace
