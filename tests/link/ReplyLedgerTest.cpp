// Which request a reply answers: what can be known decides, and where it cannot, waiting wins.
#include "link/ReplyLedger.h"

#include "support/SimReplyFrame.h"

#include <gtest/gtest.h>

namespace {

BSTM Request(uint8_t code, uint8_t data0 = 0) {
    return CM_MCS_CMD(1, code, data0).ToBytes();
}

BSTM Reply(uint8_t code, std::vector<uint8_t> data = {}) {
    return MakeReplyFrame(1, code, data);
}

const BSTM kAck = Reply(cmd::kAck);

// The answers the replies were handed over as, in order: the request's number, 0 for none.
std::vector<uint64_t> Numbers(const std::vector<ReplyLedger::Outcome>& outcomes) {
    std::vector<uint64_t> numbers;
    for (const auto& o : outcomes) {
        numbers.push_back(o.sequence);
    }
    return numbers;
}

TEST(ReplyLedger, AnAnswerEndsTheWaitAndNamesItsRequest) {
    ReplyLedger ledger;
    ledger.Written(Request(cmd::kPresetName), 7);
    const auto out = ledger.Take(kAck, false);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].answers, cmd::kPresetName);
    EXPECT_EQ(out[0].sequence, 7u);
    EXPECT_FALSE(ledger.Waiting());
}

// Replies that cannot be the answer leave the request waiting, whatever else they are.
struct NoAnswerCase {
    const char* name;
    uint8_t request;
    BSTM reply;
    bool arrivedBeforeWrite;
};

class ReplyLedgerNoAnswer : public ::testing::TestWithParam<NoAnswerCase> {};

TEST_P(ReplyLedgerNoAnswer, LeavesTheRequestWaiting) {
    const NoAnswerCase& c = GetParam();
    ReplyLedger ledger;
    ledger.Written(Request(cmd::kHello), 1);
    ASSERT_EQ(Numbers(ledger.Take(Reply(cmd::kHello), false)), std::vector<uint64_t>{1});
    ledger.Written(Request(c.request), 2);
    EXPECT_EQ(Numbers(ledger.Take(c.reply, c.arrivedBeforeWrite)), std::vector<uint64_t>{0});
    EXPECT_TRUE(ledger.Waiting());
    // The answer that then comes is the request's.
    const BSTM answer = c.request == cmd::kIdentity ? Reply(cmd::kIdentity, {'N'}) : kAck;
    EXPECT_EQ(Numbers(ledger.Take(answer, false)), std::vector<uint64_t>{2});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyLedgerNoAnswer,
    ::testing::Values(NoAnswerCase{"CopyOfTheLastAnswer", cmd::kIdentity, Reply(cmd::kHello), false},
                      NoAnswerCase{"LevelsForAStore", cmd::kStore, Reply(cmd::kLevels, {1, 2}), false},
                      NoAnswerCase{"AckReceivedBeforeTheWrite", cmd::kStore, kAck, true},
                      NoAnswerCase{"NameReplyForARecall", cmd::kRecall, Reply(cmd::kReadPresetName, {3}),
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyLedger, AReplyWithNothingWaitingAnswersNothing) {
    ReplyLedger ledger;
    EXPECT_EQ(Numbers(ledger.Take(kAck, false)), std::vector<uint64_t>{0});
    ledger.Written(Request(cmd::kStore), 1);
    ASSERT_EQ(Numbers(ledger.Take(kAck, false)), std::vector<uint64_t>{1});
    EXPECT_EQ(Numbers(ledger.Take(kAck, false)), std::vector<uint64_t>{0});
}

TEST(ReplyLedger, AProcessorThatAnswersOnceNeverMakesAnAnswerWait) {
    ReplyLedger ledger;
    for (uint64_t n = 1; n <= 5; ++n) {
        ledger.Written(Request(cmd::kStore), n);
        EXPECT_EQ(Numbers(ledger.Take(kAck, false)), std::vector<uint64_t>{n});
    }
}

// A processor that answers every request twice, each copy arriving after the next request went
// out: once it has shown a copy, every later copy is held until the answer it was taken for.
TEST(ReplyLedger, CopiesThatArriveAfterTheNextWriteAreHeldUntilTheRealAnswer) {
    ReplyLedger ledger;
    ledger.Written(Request(cmd::kHello), 1);
    ASSERT_EQ(Numbers(ledger.Take(Reply(cmd::kHello), false)), std::vector<uint64_t>{1});
    ledger.Written(Request(cmd::kPresetName), 2);
    // The hello's copy cannot answer the name: it shows the processor answers twice.
    ASSERT_EQ(Numbers(ledger.Take(Reply(cmd::kHello), false)), std::vector<uint64_t>{0});
    ASSERT_EQ(Numbers(ledger.Take(kAck, false)), std::vector<uint64_t>{2});
    ledger.Written(Request(cmd::kStore), 3);
    EXPECT_TRUE(ledger.Take(kAck, false).empty()) << "the name's copy ended the store";
    EXPECT_TRUE(ledger.Waiting());
    EXPECT_TRUE(ledger.Holding());
    const auto out = ledger.Take(kAck, false);
    EXPECT_EQ(Numbers(out), (std::vector<uint64_t>{0, 3}));
    // The store's own copy, after the keep-alive went out, is held again.
    ledger.Written(Request(cmd::kKeepAlive), 4);
    EXPECT_TRUE(ledger.Take(kAck, false).empty());
    EXPECT_EQ(Numbers(ledger.Take(kAck, false)), (std::vector<uint64_t>{0, 4}));
}

TEST(ReplyLedger, DataRepliesOfAnotherNumberAreNeverHeld) {
    ReplyLedger ledger;
    ledger.Written(Request(cmd::kReadPresetName, 0), 1);
    const BSTM name0 = Reply(cmd::kReadPresetName, {0, 'A'});
    ASSERT_EQ(Numbers(ledger.Take(name0, false)), std::vector<uint64_t>{1});
    ledger.Written(Request(cmd::kReadPresetName, 1), 2);
    ASSERT_EQ(Numbers(ledger.Take(name0, true)), std::vector<uint64_t>{0});
    ASSERT_EQ(Numbers(ledger.Take(Reply(cmd::kReadPresetName, {1, 'B'}), false)), std::vector<uint64_t>{2});
    ledger.Written(Request(cmd::kReadPresetName, 2), 3);
    EXPECT_EQ(Numbers(ledger.Take(Reply(cmd::kReadPresetName, {2, 'C'}), false)), std::vector<uint64_t>{3});
}

// A line that doubled a frame once: the held reply was the answer. The link resends and then
// gives up waiting; the presumption is not kept as proof, so the next answer does not wait.
TEST(ReplyLedger, AHeldReplyIsTheAnswerWhenTheLinkGivesUpAndCostsOnlyOnce) {
    ReplyLedger ledger;
    ledger.Written(Request(cmd::kHello), 1);
    ASSERT_EQ(ledger.Take(Reply(cmd::kHello), false).size(), 1u);
    ledger.Written(Request(cmd::kPresetName), 2);
    ASSERT_EQ(ledger.Take(Reply(cmd::kHello), false).size(), 1u);
    ASSERT_EQ(Numbers(ledger.Take(kAck, false)), std::vector<uint64_t>{2});
    ledger.Written(Request(cmd::kStore), 3);
    ASSERT_TRUE(ledger.Take(kAck, false).empty());
    ledger.TimedOut();
    const auto answer = ledger.GiveUp();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->sequence, 3u);
    EXPECT_FALSE(ledger.Waiting());
    EXPECT_FALSE(ledger.ExpectsCopy());
    ledger.Written(Request(cmd::kKeepAlive), 4);
    EXPECT_EQ(Numbers(ledger.Take(kAck, false)), std::vector<uint64_t>{4});
}

// The answer to a resend that follows a held reply confirms nothing: the hold was past a time-out.
TEST(ReplyLedger, AnAnswerAfterAResendDoesNotKeepTheProcessorMarkedAsAnsweringTwice) {
    ReplyLedger ledger;
    ledger.Written(Request(cmd::kHello), 1);
    ledger.Take(Reply(cmd::kHello), false);
    ledger.Written(Request(cmd::kPresetName), 2);
    ledger.Take(Reply(cmd::kHello), false);
    ledger.Take(kAck, false);
    ledger.Written(Request(cmd::kStore), 3);
    ASSERT_TRUE(ledger.Take(kAck, false).empty());
    ledger.TimedOut();
    EXPECT_EQ(Numbers(ledger.Take(kAck, false)), (std::vector<uint64_t>{0, 3}));
    ledger.Written(Request(cmd::kKeepAlive), 4);
    EXPECT_EQ(Numbers(ledger.Take(kAck, false)), std::vector<uint64_t>{4});
}

TEST(ReplyLedger, GiveUpWithoutAHeldReplyGivesNothing) {
    ReplyLedger ledger;
    ledger.Written(Request(cmd::kStore), 1);
    EXPECT_FALSE(ledger.GiveUp().has_value());
    EXPECT_TRUE(ledger.Waiting());
}

} // namespace
