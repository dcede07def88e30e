// Which request a reply answers: what can be known decides; where it cannot, a reply that could be
// an extra of the last answer waits moments, or on a line that doubles every reply, for the next.
#include "link/ReplyLedger.h"

#include "support/SimReplyFrame.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = ReplyLedger::Clock;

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

std::vector<uint64_t> Numbers(const std::optional<ReplyLedger::Outcome>& outcome) {
    return outcome ? std::vector<uint64_t>{outcome->sequence} : std::vector<uint64_t>{};
}

enum class Doubling { None, Every, NowAndThen };

// A ledger on a clock of its own: every call happens at the time the script has reached.
class Script {
public:
    void At(int ms) { m_now = m_start + std::chrono::milliseconds(ms); }
    Clock::time_point Now() const { return m_now; }
    void Write(uint8_t code, uint64_t sequence) { ledger.Written(Request(code), sequence, m_now); }
    std::vector<uint64_t> Take(const BSTM& reply, bool beforeWrite = false) {
        return Numbers(ledger.Take(reply, beforeWrite, m_now));
    }
    // Whatever a held reply waits for has passed by now.
    std::vector<uint64_t> ExpireIfDue() {
        const auto until = ledger.HoldUntil();
        return until && *until <= m_now ? Numbers(ledger.Expire()) : std::vector<uint64_t>{};
    }
    // Requests 1..n (n even) in pairs of alternating codes, each answered at once under its own
    // code. A doubled pair's answers each come twice, the copy `gap` later: the first one's once
    // the next request went out (it cannot answer that one), the second one's before the next
    // write. Leaves the clock 10 ms after the last answer, nothing waiting.
    void History(int n, Doubling doubling, int gap = 5) {
        for (int pair = 0; pair < n / 2; ++pair) {
            const bool doubled =
                doubling == Doubling::Every || (doubling == Doubling::NowAndThen && pair % 2 == 0);
            Write(cmd::kHello, m_next);
            EXPECT_EQ(Take(Reply(cmd::kHello)), std::vector<uint64_t>{m_next});
            Write(cmd::kIdentity, ++m_next);
            if (doubled) {
                At(Ms() + gap);
                EXPECT_EQ(Take(Reply(cmd::kHello)), std::vector<uint64_t>{0});
            }
            EXPECT_EQ(Take(Reply(cmd::kIdentity)), std::vector<uint64_t>{m_next});
            ++m_next;
            if (doubled) {
                At(Ms() + gap);
                EXPECT_EQ(Take(Reply(cmd::kIdentity), true), std::vector<uint64_t>{0});
            }
            At(Ms() + 10);
        }
    }
    int Ms() const { return static_cast<int>((m_now - m_start) / 1ms); }
    uint64_t Next() const { return m_next; }

    ReplyLedger ledger;

private:
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_now = m_start;
    uint64_t m_next = 1;
};

TEST(ReplyLedger, AnAnswerEndsTheWaitAndNamesItsRequest) {
    Script s;
    s.Write(cmd::kPresetName, 7);
    const auto out = s.ledger.Take(kAck, false, s.Now());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].answers, cmd::kPresetName);
    EXPECT_EQ(out[0].sequence, 7u);
    EXPECT_FALSE(s.ledger.Waiting());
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
    Script s;
    s.Write(cmd::kHello, 1);
    ASSERT_EQ(s.Take(Reply(cmd::kHello)), std::vector<uint64_t>{1});
    s.Write(c.request, 2);
    EXPECT_EQ(s.Take(c.reply, c.arrivedBeforeWrite), std::vector<uint64_t>{0});
    EXPECT_TRUE(s.ledger.Waiting());
    // The answer that then comes is the request's.
    const BSTM answer = c.request == cmd::kIdentity ? Reply(cmd::kIdentity, {'N'}) : kAck;
    EXPECT_EQ(s.Take(answer), std::vector<uint64_t>{2});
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
    Script s;
    EXPECT_EQ(s.Take(kAck), std::vector<uint64_t>{0});
    s.Write(cmd::kStore, 1);
    ASSERT_EQ(s.Take(kAck), std::vector<uint64_t>{1});
    EXPECT_EQ(s.Take(kAck), std::vector<uint64_t>{0});
}

// Sequences of replies on one timeline: what each reply was handed over as when it came, and what
// a held one became once its while was over. "Held" is an empty list.
struct SequenceCase {
    const char* name;
    // Earlier answers: how many, and whether each came twice (its copy 5 ms behind it).
    int history;
    Doubling doubling;
    // The request answered last (number history + 1, code `first`) and the one after it (code
    // `second`), written 1 ms after that answer.
    uint8_t first;
    uint8_t second;
    BSTM firstAnswer;
    int firstWrites;   // written this many times before its answer came
    int firstAnswerMs; // after its last write
    struct Reply {
        int ms; // after the first request's answer
        BSTM frame;
        std::vector<uint64_t> handed; // numbers: 1 the first request, 2 the second, 0 none
    };
    std::vector<Reply> replies;
    // After the last reply: the held reply, if any, once its while is over (empty: none is held).
    std::vector<uint64_t> expired;
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplyLedgerSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(ReplyLedgerSequence, EachReplyIsHandedOverAsWhatItIs) {
    const SequenceCase& c = GetParam();
    Script s;
    s.History(c.history, c.doubling);
    const uint64_t first = s.Next();
    s.Write(c.first, first);
    for (int w = 1; w < c.firstWrites; ++w) {
        s.At(s.Ms() + 800);
        s.ledger.TimedOut();
        s.ledger.Resent(s.Now());
    }
    const int answeredAt = s.Ms() + c.firstAnswerMs;
    s.At(answeredAt);
    ASSERT_EQ(s.Take(c.firstAnswer), std::vector<uint64_t>{first});
    s.At(answeredAt + 1);
    s.Write(c.second, first + 1);
    const auto asNumbers = [&](const std::vector<uint64_t>& relative) {
        std::vector<uint64_t> out;
        for (uint64_t r : relative) {
            out.push_back(r == 0 ? 0 : first - 1 + r);
        }
        return out;
    };
    for (size_t i = 0; i < c.replies.size(); ++i) {
        const auto& r = c.replies[i];
        s.At(answeredAt + r.ms);
        std::vector<uint64_t> handed = s.ExpireIfDue();
        const std::vector<uint64_t> taken = s.Take(r.frame);
        handed.insert(handed.end(), taken.begin(), taken.end());
        EXPECT_EQ(handed, asNumbers(r.handed)) << "reply " << i << " at " << r.ms << " ms";
    }
    const bool held = s.ledger.Holding();
    if (c.expired.empty()) {
        EXPECT_FALSE(held) << "a reply is still held";
        return;
    }
    ASSERT_TRUE(held);
    if (!s.ledger.HoldUntil()) {
        // Held until the next reply: the request's time-outs run, then the link gives up.
        s.ledger.TimedOut();
        EXPECT_EQ(Numbers(s.ledger.GiveUp()), asNumbers(c.expired));
        return;
    }
    s.At(answeredAt + 1000);
    EXPECT_LE(*s.ledger.HoldUntil(), s.Now()) << "held for a second or more";
    EXPECT_EQ(s.ExpireIfDue(), asNumbers(c.expired));
}

using R = SequenceCase::Reply;
const BSTM kLevelsA = Reply(cmd::kLevels, {1, 2, 3});
const BSTM kLevelsB = Reply(cmd::kLevels, {4, 5, 6});

// A name request (or a level poll, `levels`) answered 1 ms after its only write, then a store.
SequenceCase Once(const char* name, int history, Doubling doubling, std::vector<R> replies,
                  std::vector<uint64_t> expired = {}) {
    return SequenceCase{name, history, doubling, cmd::kPresetName,   cmd::kStore,
                        kAck, 1,       1,        std::move(replies), std::move(expired)};
}
SequenceCase Polls(const char* name, int history, Doubling doubling, std::vector<R> replies) {
    return SequenceCase{name,     history, doubling, cmd::kLevels,       cmd::kLevels,
                        kLevelsA, 1,       1,        std::move(replies), {}};
}
// A name request answered by an acknowledge 1 ms after its only write, then a level poll, which
// the processor answers with levels, never with an acknowledge.
SequenceCase ThenPoll(const char* name, Doubling doubling, std::vector<R> replies,
                      std::vector<uint64_t> expired = {}) {
    return SequenceCase{name, 10, doubling, cmd::kPresetName,   cmd::kLevels,
                        kAck, 1,  1,        std::move(replies), std::move(expired)};
}
// A name request written twice, answered `answerMs` after the resend, then a store.
SequenceCase Resent(const char* name, int answerMs, std::vector<R> replies,
                    std::vector<uint64_t> expired = {}) {
    return SequenceCase{name, 10, Doubling::None, cmd::kPresetName,   cmd::kStore,
                        kAck, 2,  answerMs,       std::move(replies), std::move(expired)};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyLedgerSequence,
    ::testing::Values(
        // A line that answers once: the same acknowledge again is the next request's answer, at
        // once, also just after the last answer.
        Once("OnceIdenticalAcksAcrossTwoRequests", 10, Doubling::None, {R{2, kAck, {2}}}),
        Polls("OnceIdenticalLevelReplies", 10, Doubling::None, {R{100, kLevelsA, {2}}}),
        // Every reply doubled: the copy right behind the next request, then the answer ...
        Once("DoubledEveryTimeCopyThenAnswer", 12, Doubling::Every, {R{5, kAck, {}}, R{6, kAck, {0, 2}}}),
        // ... and a store answered late: the copy waits for it, also past the copy window ...
        Once("DoubledEveryTimeLateAnswer", 12, Doubling::Every, {R{5, kAck, {}}, R{3000, kAck, {0, 2}}}),
        // ... the answer first, its copy behind it: the same frames, the same count ...
        Once("DoubledEveryTimeAnswerBeforeCopy", 12, Doubling::Every, {R{2, kAck, {}}, R{6, kAck, {0, 2}}}),
        // ... a copy that never came: the held reply was the answer, once the link gives up ...
        Once("DoubledEveryTimeCopyLost", 12, Doubling::Every, {R{2, kAck, {}}}, {2}),
        // ... and data replies of another content are never taken for a copy.
        Polls("DoubledEveryTimeOtherLevels", 12, Doubling::Every, {R{2, kLevelsB, {2}}}),
        // Copies only now and then (each 5 ms behind its original): an identical reply soon after
        // an answer that did not come twice waits moments, then answers; one that comes far sooner
        // than any copy came, or later than one could, answers at once.
        Once("NowAndThenIdenticalAnswerSoonAfter", 10, Doubling::NowAndThen, {R{4, kAck, {}}}, {2}),
        Once("NowAndThenIdenticalAnswerFarSoonerThanAnyCopy", 10, Doubling::NowAndThen, {R{1, kAck, {2}}}),
        Once("NowAndThenIdenticalAnswerLater", 10, Doubling::NowAndThen, {R{40, kAck, {2}}}),
        Once("NowAndThenCopyThenAnswer", 10, Doubling::NowAndThen, {R{5, kAck, {}}, R{7, kAck, {0, 2}}}),
        // An acknowledge that repeats the last answer while a level poll waits is a copy, however
        // soon or late it comes (on a busy machine the times say little); the levels answer. On a
        // line that never doubled it is the answer, and should no levels come, it is at the end.
        ThenPoll("NowAndThenAckFarSoonerThanAnyCopyBeforeTheLevels", Doubling::NowAndThen,
                 {R{1, kAck, {}}, R{3, kLevelsA, {0, 2}}}),
        ThenPoll("NowAndThenAckLaterThanAnyCopyBeforeTheLevels", Doubling::NowAndThen,
                 {R{40, kAck, {}}, R{45, kLevelsA, {0, 2}}}),
        ThenPoll("NowAndThenOnlyAnAckForTheLevelPoll", Doubling::NowAndThen, {R{40, kAck, {}}}, {2}),
        ThenPoll("OnceAckForTheLevelPoll", Doubling::None, {R{2, kAck, {2}}}),
        // Identical level replies with copies now and then: a poll long after the last answer
        // never waits.
        Polls("NowAndThenLevelsLongAfter", 10, Doubling::NowAndThen, {R{100, kLevelsA, {2}}}),
        // A request answered past its time-out, long after its resend: the answer to the resend
        // follows. Before the next request was written it is no answer to it (see below); after,
        // it is held, and the next request's own answer then answers it, however late.
        Resent("LateAnswerThenTheResendsAnswerAfterTheNextWrite", 300, {R{3, kAck, {}}, R{5, kAck, {0, 2}}}),
        Resent("LateAnswerThenTheResendsAnswerThenALateStore", 300, {R{3, kAck, {}}, R{3000, kAck, {0, 2}}}),
        // ... of a code the next request never gets: it answers nothing.
        SequenceCase{"LateAnswerThenTheResendsAnswerOfAnotherCode",
                     10,
                     Doubling::None,
                     cmd::kLevels,
                     cmd::kStore,
                     kLevelsA,
                     2,
                     300,
                     {R{3, kLevelsB, {0}}, R{5, kAck, {2}}},
                     {}},
        // An answer right after the resend may be the resend's own, the first write lost: the
        // next answer waits moments only, and one that comes later answers at once.
        Resent("ResentAndAnsweredAtOnce", 1, {R{3, kAck, {}}}, {2}),
        Resent("ResentAndAnsweredAtOnceNextAnswerLater", 1, {R{200, kAck, {2}}})),
    [](const auto& info) { return std::string(info.param.name); });

// The answer to a resend that came before the next request went out answers nothing, and is no
// copy: the next answer does not wait for another.
TEST(ReplyLedger, TheResendsAnswerBeforeTheNextWriteAnswersNothing) {
    Script s;
    s.Write(cmd::kStore, 1);
    s.At(800);
    s.ledger.Resent(s.Now());
    s.At(1100);
    ASSERT_EQ(s.Take(kAck), std::vector<uint64_t>{1});
    s.At(1101);
    EXPECT_EQ(s.Take(kAck, true), std::vector<uint64_t>{0});
    s.Write(cmd::kKeepAlive, 2);
    EXPECT_EQ(s.Take(kAck), std::vector<uint64_t>{2});
}

// A line that doubled every reply and then stops: the first answer whose copy never came costs
// one give-up, and the next answers do not wait.
TEST(ReplyLedger, ALineThatStopsDoublingCostsOneWaitOnly) {
    Script s;
    s.History(12, Doubling::Every);
    ASSERT_TRUE(s.ledger.CopiesSure());
    uint64_t n = s.Next();
    s.Write(cmd::kPresetName, n);
    ASSERT_EQ(s.Take(kAck), std::vector<uint64_t>{n});
    s.Write(cmd::kStore, ++n);
    s.At(s.Ms() + 1);
    ASSERT_TRUE(s.Take(kAck).empty());
    s.ledger.TimedOut();
    ASSERT_EQ(Numbers(s.ledger.GiveUp()), std::vector<uint64_t>{n});
    EXPECT_FALSE(s.ledger.CopiesSure());
    for (int i = 0; i < 3; ++i) {
        s.Write(cmd::kKeepAlive, ++n);
        s.At(s.Ms() + 1);
        std::vector<uint64_t> handed = s.Take(kAck);
        s.At(s.Ms() + 100);
        const std::vector<uint64_t> expired = s.ExpireIfDue();
        handed.insert(handed.end(), expired.begin(), expired.end());
        EXPECT_EQ(handed, std::vector<uint64_t>{n}) << "request " << n;
    }
}

// The copy window follows the copy gaps this link has seen.
TEST(ReplyLedger, TheCopyWindowFollowsTheGapsSeen) {
    Script quick;
    quick.History(6, Doubling::Every, 2);
    Script slow;
    slow.History(6, Doubling::Every, 150);
    EXPECT_LT(quick.ledger.CopyWindow(), 10ms);
    EXPECT_GE(slow.ledger.CopyWindow(), 150ms);
    EXPECT_LE(slow.ledger.CopyWindow(), ReplyLedger::kLongestWindow);
}

TEST(ReplyLedger, GiveUpWithoutAHeldReplyGivesNothing) {
    Script s;
    s.Write(cmd::kStore, 1);
    EXPECT_FALSE(s.ledger.GiveUp().has_value());
    EXPECT_TRUE(s.ledger.Waiting());
}

} // namespace
