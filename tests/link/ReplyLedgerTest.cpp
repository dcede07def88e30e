// Which request a reply answers, and when the next request may go out: a scripted processor on a
// clock of the test's own, against a link that writes each request as soon as the ledger says the
// last one has settled.
#include "link/ReplyLedger.h"

#include "support/SimReplyFrame.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Clock = ReplyLedger::Clock;

// A request frame: only its code and data matter here.
BSTM Request(uint8_t code, const std::vector<uint8_t>& data = {}) {
    return MakeReplyFrame(1, code, data);
}

BSTM Reply(uint8_t code, std::vector<uint8_t> data = {}) {
    return MakeReplyFrame(1, code, data);
}

const BSTM kAck = Reply(cmd::kAck);
const BSTM kLevelsA = Reply(cmd::kLevels, {1, 2, 3});

// What the processor does with one request, in milliseconds.
struct Step {
    BSTM request;
    BSTM answer = kAck;
    int answerMs = 1;  // after its first write; -1: the first write is lost, the resend answered
    int copyMs = -1;   // its answer comes twice, the copy this long after it; -1: once
    int resendMs = -1; // the answer to its resend, this long after the answer before it; -1: none
    int timeoutMs = 1000;
};

// What the link did: when each request went out, and what each reply was handed over as.
struct Played {
    std::vector<int> writes;      // of each step, ms after the first write
    std::vector<uint64_t> handed; // each reply in the order it came: its step (1, 2, ...), 0 none
    std::vector<int> resends;     // ms of each resend
};

// A link and a processor on one clock. The link writes each step's request once the ledger says
// the last one has settled, and resends a request left unanswered for its time-out; the processor
// answers as its step says. Earlier steps give the ledger a history and are not reported.
class Line {
public:
    Played Play(const std::vector<Step>& steps, size_t reportFrom = 0) {
        Played run;
        struct Event {
            BSTM frame;
            size_t step;
        };
        std::multimap<Clock::time_point, Event> replies;
        size_t next = 0;
        constexpr size_t kNone = SIZE_MAX;
        size_t waiting = kNone; // the step whose request is written and unanswered
        Clock::time_point lastWrite;
        // Times count from the first write reported.
        Clock::time_point start = m_now;
        const auto ms = [&](Clock::time_point t) { return static_cast<int>((t - start) / 1ms); };
        for (;;) {
            // The next thing to happen: a reply, a resend, or the next write.
            std::optional<Clock::time_point> write;
            if (waiting == kNone && next < steps.size()) {
                write = std::max(m_now, ledger.SettledAt(steps[next].request));
            }
            std::optional<Clock::time_point> resend;
            if (waiting != kNone) {
                resend = lastWrite + std::chrono::milliseconds(steps[waiting].timeoutMs);
            }
            const Clock::time_point reply =
                replies.empty() ? Clock::time_point::max() : replies.begin()->first;
            if (!write && !resend && replies.empty()) {
                break;
            }
            if (reply <= write.value_or(Clock::time_point::max()) &&
                reply <= resend.value_or(Clock::time_point::max())) {
                // Received replies are handed over before anything is written.
                m_now = reply;
                const Event e = replies.begin()->second;
                replies.erase(replies.begin());
                const ReplyLedger::Outcome out = ledger.Take(e.frame, false, m_now);
                if (!out.answers.Nothing()) {
                    waiting = kNone;
                }
                if (e.step >= reportFrom) {
                    run.handed.push_back(
                        out.answers.Nothing() ? 0 : out.answers.sequence - m_sequenceBase - reportFrom + 1);
                }
                continue;
            }
            if (resend && *resend <= write.value_or(Clock::time_point::max())) {
                m_now = *resend;
                lastWrite = m_now;
                ledger.Resent();
                run.resends.push_back(ms(m_now));
                const Step& s = steps[waiting];
                if (s.answerMs < 0) {
                    replies.insert({m_now + 1ms, Event{s.answer, waiting}});
                }
                continue;
            }
            m_now = *write;
            const Step& s = steps[next];
            ledger.Written(s.request, m_sequenceBase + next, m_now, std::chrono::milliseconds(s.timeoutMs));
            lastWrite = m_now;
            if (next == reportFrom) {
                start = m_now;
            }
            if (next >= reportFrom) {
                run.writes.push_back(ms(m_now));
            }
            if (s.answerMs >= 0) {
                const Clock::time_point answer = m_now + std::chrono::milliseconds(s.answerMs);
                replies.insert({answer, Event{s.answer, next}});
                if (s.copyMs >= 0) {
                    replies.insert({answer + std::chrono::milliseconds(s.copyMs), Event{s.answer, next}});
                }
                if (s.resendMs >= 0) {
                    replies.insert({answer + std::chrono::milliseconds(s.resendMs), Event{s.answer, next}});
                }
            }
            waiting = next++;
        }
        m_sequenceBase += steps.size();
        m_now += 1000ms;
        return run;
    }

    ReplyLedger ledger;

private:
    Clock::time_point m_now = Clock::now();
    uint64_t m_sequenceBase = 1;
};

// Value commands answered `answerMs` after each write, every one twice (`copyMs` behind) or none.
std::vector<Step> ValueCommands(int count, int answerMs, int copyMs = -1) {
    std::vector<Step> steps;
    for (int i = 0; i < count; ++i) {
        steps.push_back(Step{Request(cmd::kGain, {0, static_cast<uint8_t>(i), 0}), kAck, answerMs, copyMs});
    }
    return steps;
}

TEST(ReplyLedger, AnAnswerNamesItsRequestAndACleanLineWritesTheNextAtOnce) {
    Line line;
    // Identical acknowledges on a line that never doubled: each is the answer of its own request.
    const Played run = line.Play(ValueCommands(3, 10));
    EXPECT_EQ(run.handed, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(run.writes, (std::vector<int>{0, 10, 20}));
}

// Which replies answer a request: knowledge of the protocol, not of timing. A reply that cannot be
// the answer leaves the request waiting, whatever else it is.
struct AnswerCase {
    const char* name;
    BSTM request;
    BSTM reply;
    bool answers;
    bool arrivedBeforeWrite = false;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplyLedgerAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ReplyLedgerAnswer, TakesOnlyWhatCanAnswerTheRequest) {
    const AnswerCase& c = GetParam();
    ReplyLedger ledger;
    const Clock::time_point t = Clock::now();
    ledger.Written(c.request, 1, t, 1s);
    const ReplyAnswers answers = ledger.Take(c.reply, c.arrivedBeforeWrite, t + 1ms).answers;
    EXPECT_EQ(answers, c.answers ? (ReplyAnswers{c.request[frame::kCommandOffset], 1}) : kAnswersNothing);
    EXPECT_EQ(ledger.Waiting(), !c.answers);
}

// A chunk reply: its number, then bytes.
BSTM Chunk(uint8_t code, uint8_t number) {
    return Reply(code, {number, 9, 9});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyLedgerAnswer,
    ::testing::Values(AnswerCase{"AckReceivedBeforeTheWrite", Request(cmd::kStore, {4}), kAck, false, true},
                      AnswerCase{"LevelsForAStore", Request(cmd::kStore, {4}), kLevelsA, false},
                      AnswerCase{"NameReplyForARecall", Request(cmd::kRecall, {3}),
                                 Reply(cmd::kReadPresetName, {3}), false},
                      // Value commands: their reply is read by nothing, and processors send either.
                      AnswerCase{"AckForAValueCommand", Request(cmd::kGain, {0, 1, 0}), kAck, true},
                      AnswerCase{"EchoOfAValueCommand", Request(cmd::kGain, {0, 1, 0}), Reply(cmd::kGain),
                                 true},
                      // The processor acknowledges a store, a recall and the choice of the preset to read.
                      AnswerCase{"AckForAStore", Request(cmd::kStore, {4}), kAck, true},
                      AnswerCase{"EchoOfAStore", Request(cmd::kStore, {4}), Reply(cmd::kStore, {4}), false},
                      AnswerCase{"AckForASelectPreset", Request(cmd::kSelectPreset, {2}), kAck, true},
                      // The image chunk reply shares the code of the request that selects a preset.
                      AnswerCase{"ImageChunkForASelectPreset", Request(cmd::kSelectPreset, {2}),
                                 Chunk(cmd::kImageChunkReply, 2), false},
                      // The processor answers these with data of their own, never with an acknowledge.
                      AnswerCase{"AckForALevelPoll", Request(cmd::kLevels), kAck, false},
                      AnswerCase{"AckForAChunkRequest", Request(cmd::kReadImageChunk, {3}), kAck, false},
                      AnswerCase{"AckForADownloadChunk", Request(cmd::kDownload, {3, 0}), kAck, false},
                      // A numbered reply answers the request of its number: the chunk before is a copy.
                      AnswerCase{"TheChunkOfItsNumber", Request(cmd::kReadImageChunk, {3}),
                                 Chunk(cmd::kImageChunkReply, 3), true},
                      AnswerCase{"TheChunkBefore", Request(cmd::kReadImageChunk, {3}),
                                 Chunk(cmd::kImageChunkReply, 2), false},
                      AnswerCase{"TheLastChunkForAnother", Request(cmd::kReadImageChunk, {3}),
                                 Chunk(cmd::kImageChunkReply, 18), false},
                      AnswerCase{"TheNameBefore", Request(cmd::kReadPresetName, {7}),
                                 Reply(cmd::kReadPresetName, {6, 'a'}), false},
                      AnswerCase{"ThePresetChunkBefore", Request(cmd::kReadPresetChunk, {1}),
                                 Reply(cmd::kReadPresetChunk, {0, 9}), false},
                      AnswerCase{"TheDownloadChunkOfItsNumber", Request(cmd::kDownload, {3, 0}),
                                 Reply(cmd::kDownload, {3}), true},
                      AnswerCase{"TheDownloadChunkBefore", Request(cmd::kDownload, {3, 0}),
                                 Reply(cmd::kDownload, {2}), false},
                      // A number out of every range, or none at all, answers: its layout is broken, and the
                      // exchange that waits for it ends there.
                      AnswerCase{"AChunkNumberOutOfRange", Request(cmd::kReadImageChunk, {3}),
                                 Chunk(cmd::kImageChunkReply, 25), true},
                      AnswerCase{"AChunkWithoutItsNumber", Request(cmd::kReadImageChunk, {3}),
                                 Reply(cmd::kImageChunkReply), true},
                      AnswerCase{"ANameNumberedPastTheList", Request(cmd::kReadPresetName, {7}),
                                 Reply(cmd::kReadPresetName, {20, 'a'}), true},
                      AnswerCase{"ADownloadChunkNumberOutOfRange", Request(cmd::kDownload, {3, 0}),
                                 Reply(cmd::kDownload, {19}), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyLedger, AReplyWithNothingWaitingAnswersNothing) {
    ReplyLedger ledger;
    const Clock::time_point t = Clock::now();
    EXPECT_TRUE(ledger.Take(kAck, false, t).answers.Nothing());
    ledger.Written(Request(cmd::kStore, {4}), 1, t, 1s);
    EXPECT_EQ(ledger.Take(kAck, false, t + 1ms).answers, (ReplyAnswers{cmd::kStore, 1}));
    EXPECT_TRUE(ledger.Take(kAck, false, t + 2ms).answers.Nothing());
}

// Sequences on one timeline, each after a history that teaches the ledger this processor's times:
// when the next request went out, and what each reply was handed over as.
struct SequenceCase {
    const char* name;
    std::vector<Step> history;
    std::vector<Step> steps;
    std::vector<int> writes;
    std::vector<uint64_t> handed;
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplyLedgerSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(ReplyLedgerSequence, TheNextRequestWaitsForWhatCanStillCome) {
    const SequenceCase& c = GetParam();
    Line line;
    std::vector<Step> all = c.history;
    all.insert(all.end(), c.steps.begin(), c.steps.end());
    const Played run = line.Play(all, c.history.size());
    EXPECT_EQ(run.writes, c.writes);
    EXPECT_EQ(run.handed, c.handed);
}

const BSTM kPoll = Request(cmd::kLevels);
const BSTM kStore = Request(cmd::kStore, {4});
const BSTM kKeepAlive = Request(cmd::kKeepAlive);

// Level polls a processor answers in 150 ms, once each.
std::vector<Step> SlowPolls(int count) {
    return std::vector<Step>(static_cast<size_t>(count), Step{kPoll, kLevelsA, 150});
}

std::vector<Step> Join(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Value commands answered at once, the copy `copies` behind each answer in turn (-1: none).
std::vector<Step> Copies(std::vector<int> copies) {
    std::vector<Step> steps;
    for (size_t i = 0; i < copies.size(); ++i) {
        steps.push_back(Step{Request(cmd::kGain, {0, static_cast<uint8_t>(i), 0}), kAck, 2, copies[i]});
    }
    return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyLedgerSequence,
    ::testing::Values(
        // A processor that takes 150 ms a request stalls past the 1 s time-out and answers the
        // first write and the resend, 150 ms apart: the next poll goes out after the second
        // answer, which answers nothing, and gets its own.
        SequenceCase{"ResendAnsweredTwiceBySlowProcessor",
                     SlowPolls(4),
                     {Step{kPoll, kLevelsA, 1100, -1, 150}, Step{kPoll, kLevelsA, 150}},
                     {0, 1250},
                     {1, 0, 2}},
        // The first write was lost and the resend answered: no second answer comes, and the next
        // poll waits this processor's own answer time (150 ms and half again), no time-out.
        SequenceCase{"ResendAnsweredOnceFirstWriteLost",
                     SlowPolls(4),
                     {Step{kPoll, kLevelsA, -1}, Step{kPoll, kLevelsA, 150}},
                     {0, 1001 + 225},
                     {1, 2}},
        // The resend's answer is slower than ever before: once the wait for it is over, it is
        // the next request's answer (the one thing that time decides), and the next request's
        // own answer answers nothing. Nothing is written twice for it.
        SequenceCase{"ResendAnsweredLaterThanItsProcessorEverAnswered",
                     SlowPolls(4),
                     {Step{kPoll, kLevelsA, 1100, -1, 300}, Step{kPoll, kLevelsA, 150}},
                     {0, 1100 + 225},
                     {1, 2, 0}},
        // A store answered past its 10 s time-out, and its resend answered too: the keep-alive
        // after it waits for that second acknowledge and then gets its own.
        SequenceCase{"StorePastItsTimeoutAnsweredTwice",
                     ValueCommands(4, 30),
                     {Step{kStore, kAck, 10500, -1, 20, 10000}, Step{kKeepAlive, kAck, 5}},
                     {0, 10520},
                     {1, 0, 2}},
        // Copies nine times in ten (each 0-150 ms behind): the next request goes out as each copy
        // comes; where one is missing, after the longest gap seen and half of it, no time-out.
        SequenceCase{"CopiesNineInTenOneMissing",
                     Copies({0, 5, 10, 15, 22, 33, 49, 73, 109, 150}),
                     Copies({20, 70, -1, 10}),
                     {0, 22, 94, 96 + 225},
                     {1, 0, 2, 0, 3, 4, 0}},
        // An acknowledge's copy cannot answer a level poll, which the processor answers with
        // levels: the poll goes out without waiting for it, and the copy that comes after it
        // answers nothing.
        SequenceCase{"AnAckCopyAfterTheLevelPoll",
                     Copies({0, 5, 5, 5}),
                     {Step{Request(cmd::kPresetName), kAck, 2, 11}, Step{kPoll, kLevelsA, 30}},
                     {0, 2},
                     {1, 0, 2}},
        // Chunks read from a line that doubles replies: a chunk's copy cannot answer the request
        // for the next chunk, so no request waits for one.
        SequenceCase{"NumberedReadsDoNotWaitForCopies",
                     Copies({0, 5, 10, 10}),
                     {Step{Request(cmd::kReadImageChunk, {0}), Reply(cmd::kImageChunkReply, {0, 7}), 2, 10},
                      Step{Request(cmd::kReadImageChunk, {1}), Reply(cmd::kImageChunkReply, {1, 7}), 2, 10},
                      Step{Request(cmd::kReadImageChunk, {2}), Reply(cmd::kImageChunkReply, {2, 7}), 2, 10}},
                     {0, 2, 4},
                     {1, 2, 3, 0, 0, 0}},
        // The same for the chunks of a unit download: each reply carries the chunk's number.
        SequenceCase{"DownloadChunksDoNotWaitForCopies",
                     Copies({0, 5, 10, 10}),
                     {Step{Request(cmd::kDownload, {0, 0, 7}), Reply(cmd::kDownload, {0}), 2, 10},
                      Step{Request(cmd::kDownload, {1, 0, 7}), Reply(cmd::kDownload, {1}), 2, 10},
                      Step{Request(cmd::kDownload, {2, 0, 7}), Reply(cmd::kDownload, {2}), 2, 10}},
                     {0, 2, 4},
                     {1, 2, 3, 0, 0, 0}},
        // A store that took 3 s, then level polls, far more than the times kept: the store's first
        // write is lost and its resend answered, and the keep-alive after it waits the store's own
        // answer time (3 s and half again), not a poll's.
        SequenceCase{"ResentStoreAfterManyPollsWaitsTheStoresOwnTime",
                     Join({Step{kStore, kAck, 3000, -1, -1, 10000}},
                          std::vector<Step>(3 * ReplyLedger::kTimesKept, Step{kPoll, kLevelsA, 10})),
                     {Step{kStore, kAck, -1, -1, -1, 10000}, Step{kKeepAlive, kAck, 5}},
                     {0, 10001 + 4500},
                     {1, 2}},
        // A store never timed on this link: the wait is its time-out, never a poll's time.
        SequenceCase{"ResentStoreNeverTimedWaitsItsTimeout",
                     SlowPolls(4),
                     {Step{kStore, kAck, -1, -1, -1, 10000}, Step{kKeepAlive, kAck, 5}},
                     {0, 10001 + 10000},
                     {1, 2}},
        // A line that stopped doubling waits for a copy a few times, then no more.
        SequenceCase{"ALineThatStopsDoublingStopsWaiting", Copies({0, 5, 10, 10}),
                     Copies(std::vector<int>(ReplyLedger::kDoublingMemory + 2, -1)),
                     [] {
                         std::vector<int> writes{0};
                         // Each answer 2 ms after its write, then the copy wait (the longest
                         // gap, 10 ms, and the least margin) while one of the latest answers came
                         // twice.
                         const int wait = static_cast<int>((10ms + ReplyLedger::kLeastMargin) / 1ms);
                         for (size_t i = 1; i < ReplyLedger::kDoublingMemory + 2; ++i) {
                             writes.push_back(writes.back() + 2 +
                                              (i <= ReplyLedger::kDoublingMemory ? wait : 0));
                         }
                         return writes;
                     }(),
                     [] {
                         std::vector<uint64_t> handed;
                         for (uint64_t i = 1; i <= ReplyLedger::kDoublingMemory + 2; ++i) {
                             handed.push_back(i);
                         }
                         return handed;
                     }()}),
    [](const auto& info) { return std::string(info.param.name); });

// The waits follow what this link has seen, within their limits.
TEST(ReplyLedger, TheWaitsFollowTheTimesSeen) {
    Line quick;
    quick.Play(Copies({0, 2, 2, 2}));
    Line slow;
    slow.Play(Copies({0, 5, 10, 15, 22, 33, 49, 73, 109, 150}));
    EXPECT_EQ(quick.ledger.CopyWait(), 2ms + ReplyLedger::kLeastMargin);
    EXPECT_EQ(slow.ledger.CopyWait(), 225ms);
    Line late;
    late.Play(Copies({0, 2, 2, 2, 480}));
    EXPECT_EQ(late.ledger.CopyWait(), ReplyLedger::kLongestCopyWait);

    Line polls;
    polls.Play(Join(SlowPolls(2), ValueCommands(2, 10)));
    EXPECT_EQ(polls.ledger.AnswerWait(cmd::kLevels, 1s), 225ms);
    EXPECT_EQ(polls.ledger.AnswerWait(cmd::kLevels, 100ms), 100ms);
    EXPECT_EQ(polls.ledger.AnswerWait(cmd::kStore, 1s), 1s) << "never timed: its time-out, not a poll's time";
    EXPECT_EQ(ReplyLedger().AnswerWait(cmd::kStore, 5s), 5s) << "never timed on this link";
}

} // namespace
