// A processor that answers twice (every request, or only now and then) or once past the link's
// time-out and then to the resend too: each exchange still completes with every request sent
// once and in order, and moves on only with its own answer, never with an extra of an earlier one.
#include "PresetCommandsFixture.h"
#include "model/PresetFiles.h"
#include "model/RecordingHost.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>

namespace {

using namespace std::chrono_literals;

enum class Copy {
    Immediately,      // right behind the answer, mostly before the next request goes out
    AfterNextRequest, // only once the next request has reached the processor
};

enum class Kind { FileLoad, Store, Recall, Upload, Download, Reread };

enum class Pattern {
    Always,     // every reply twice
    NowAndThen, // about one reply in three twice, at random
    StallOnce,  // every reply once, but one comes past the time-out: the resend is answered too
};

struct Case {
    Pattern pattern;
    Copy copy;
    Kind kind;
    int delayMs;
};

const char* Name(Copy c) {
    return c == Copy::Immediately ? "CopyAtOnce" : "CopyAfterNextRequest";
}

const char* Name(Pattern p) {
    switch (p) {
    case Pattern::Always:
        return "Twice";
    case Pattern::NowAndThen:
        return "NowAndThen";
    case Pattern::StallOnce:
        return "StallOnce";
    }
    return "";
}

const char* Name(Kind k) {
    switch (k) {
    case Kind::FileLoad:
        return "FileLoad";
    case Kind::Store:
        return "Store";
    case Kind::Recall:
        return "Recall";
    case Kind::Upload:
        return "Upload";
    case Kind::Download:
        return "Download";
    case Kind::Reread:
        return "Reread";
    }
    return "";
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << Name(c.pattern) << "/" << Name(c.kind) << "/" << Name(c.copy) << "/" << c.delayMs << "ms";
}

// The request whose answer comes late in each exchange, and the request the exchange sends once
// that answer has come: the second must not reach the processor before the first was answered.
// `afterAck`: the late request is answered by an acknowledge, and so is the request before it.
struct LateStep {
    uint8_t late;
    uint8_t next;
    bool afterAck;
};

LateStep StepOf(Kind k) {
    switch (k) {
    case Kind::FileLoad:
        return {cmd::kLevels, cmd::kKeepAlive, false};
    case Kind::Store:
        return {cmd::kStore, cmd::kKeepAlive, true};
    case Kind::Recall:
        return {cmd::kRecall, cmd::kReadImageChunk, true};
    case Kind::Upload:
        return {cmd::kSelectPreset, cmd::kReadPresetChunk, false};
    case Kind::Download:
        return {cmd::kWriteEeprom, cmd::kDownload, true};
    case Kind::Reread:
        return {cmd::kCopyChannel, cmd::kPresetFlags, true};
    }
    return {};
}

constexpr auto kLateBy = 300ms;
// The link's wait for the first write of the request the processor answers only after its resend;
// every other wait is the fixture's long one, the resend's too.
constexpr uint32_t kStallWaitMs = 300;

// The stall as the link's transport makes it: the first write of the late request, once armed, is
// held back and gets the short wait; the processor receives it only with the resend, and answers
// both. Shared by the test and the link's worker.
struct Stall {
    uint8_t late = 0;
    std::atomic<bool> armed{false};
    std::atomic<bool> held{false};
    std::atomic<int64_t> heldAt{0}; // steady clock, nanoseconds
    uint32_t longWait = 0;          // the worker's own

    WriteAction OnWrite(const LinkWrite& w) {
        WriteAction action;
        if (w.request.GetCommand() != late) {
            return action;
        }
        if (w.write == 1 && armed.exchange(false)) {
            longWait = w.waitMs;
            heldAt = std::chrono::steady_clock::now().time_since_epoch().count();
            held = true;
            action.waitMs = kStallWaitMs;
            action.holdBack = true;
        } else if (w.write > 1 && held.exchange(false)) {
            action.waitMs = longWait;
        }
        return action;
    }
};

// A preset file holding image bytes 2 to 915 of the factory image with other gains.
std::vector<uint8_t> PresetFile() {
    RecordingHost recorder;
    LUnitControl model(recorder);
    model.LoadDefaults();
    for (int ch = 0; ch < 8; ++ch) {
        model.SetGain(ch, static_cast<uint16_t>(300 + ch));
    }
    return PresetFileOf(model.GetImage());
}

std::vector<Request> Chunks(uint8_t code, uint8_t count) {
    std::vector<Request> out;
    for (uint8_t c = 0; c < count; ++c) {
        out.push_back({code, {c}});
    }
    return out;
}

std::vector<Request> Join(std::vector<Request> a, const std::vector<Request>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class DoubledAnswerTest : public PresetCommandsFixture, public ::testing::WithParamInterface<Case> {
protected:
    // Requests as the processor got them, every one counted, without the level poll and the
    // keep-alives; only the resends of a request of code `resent` (-1: none) (one answered past its
    // time-out) counted once. The name, DeviceInfo and download requests are compared by their
    // code only.
    std::vector<Request> Exchanged(int resent) const {
        std::vector<Request> got = RequestsWithout(cmd::kLevels);
        std::erase_if(got, [](const Request& r) { return r.code == cmd::kKeepAlive; });
        got.erase(std::unique(got.begin(), got.end(),
                              [&](const Request& a, const Request& b) { return a == b && a.code == resent; }),
                  got.end());
        return CodesOnlyWhereAsked(got);
    }
    static std::vector<Request> CodesOnlyWhereAsked(std::vector<Request> requests) {
        for (Request& r : requests) {
            if (r.code == cmd::kDownload || r.code == cmd::kWriteEeprom || r.code == cmd::kPresetName) {
                r.data.clear();
            }
        }
        return requests;
    }
};

TEST_P(DoubledAnswerTest, EveryExchangeCompletesOnceInOrderOnItsOwnAnswers) {
    const Case c = GetParam();
    const LateStep step = StepOf(c.kind);
    sim.StorePreset(2, MarkedImage(7));
    sim.SetFaults(MakeFaults([&](SimFaults& f) {
        f.answerTwice = c.pattern != Pattern::StallOnce;
        f.twiceChance = c.pattern == Pattern::NowAndThen ? 0.33 : 1.0;
        f.twiceSeed = static_cast<uint32_t>(c.kind) + 1;
        f.copyAfterNextRequest = c.copy == Copy::AfterNextRequest;
        f.gap = 0ms;
        f.delay = std::chrono::milliseconds(c.delayMs);
        if (c.pattern == Pattern::Always) {
            f.lateCommand = step.late;
            f.lateBy = kLateBy;
        }
    }));
    const auto stall = std::make_shared<Stall>();
    stall->late = step.late;
    ConnectHooked(Transport::Serial, [stall](const LinkWrite& w) { return stall->OnWrite(w); });
    ASSERT_TRUE(WaitSettled());
    if (c.kind == Kind::FileLoad || c.kind == Kind::Reread) {
        conversation.StopLevelPoll(); // the file then asks for the levels once, behind itself
    }
    ASSERT_TRUE(WaitLinkIdle());
    // With copies now and then a late answer cannot be told from an earlier answer's copy: that
    // pattern has none. Nor can an acknowledge whose copy the processor sends only as the next
    // request reaches it be told from that request's acknowledge (the same bytes, after the
    // write): where both are acknowledged, the late answer is not waited for. The stall comes
    // once, in the exchange (the handshake polls the levels too): the processor gets the late
    // request's first write only together with its resend.
    const bool late =
        c.pattern != Pattern::NowAndThen && !(c.copy == Copy::AfterNextRequest && step.afterAck);
    stall->armed = c.pattern == Pattern::StallOnce;
    sim.ClearReceived();
    const int brokenBefore = host.linkBrokenCount;

    std::vector<Request> expected;
    std::function<bool()> done;
    switch (c.kind) {
    case Kind::FileLoad: {
        const std::vector<uint8_t> file = PresetFile();
        WriteAll(PathOf("twice.prs"), file);
        commandsHost.openAnswer = PathOf("twice.prs");
        files.OpenCommand();
        expected = RequestsOfLoading(file);
        done = [this] {
            return conversation.GetCloseOnLevelReply() == 0 && !host.process.isVisible() &&
                   !host.process.IsShowPending();
        };
        break;
    }
    case Kind::Store: {
        PresetNameBytes name{};
        std::memcpy(name.data(), "Twice Stored  ", name.size());
        presets.StorePreset(3, name);
        expected = {{cmd::kPresetName, {}}, {cmd::kStore, {4}}};
        done = [this] {
            return conversation.GetAckState() == AckState::Idle && !host.process.isVisible() &&
                   !host.process.IsShowPending();
        };
        break;
    }
    case Kind::Recall:
        presets.RecallPreset(2);
        expected = Join({{cmd::kRecall, {2}}}, Chunks(cmd::kReadImageChunk, 19));
        done = [this] {
            return !conversation.Chain().IsActive() && !host.process.isVisible() &&
                   !host.process.IsShowPending();
        };
        break;
    case Kind::Upload:
        commandsHost.saveAnswer = PathOf("twice.unt");
        transfer.UploadUnit();
        expected = Join({{cmd::kReadEeprom, {0, 0, 18}}, {cmd::kSelectPreset, {2}}},
                        Chunks(cmd::kReadPresetChunk, 19));
        done = [this] {
            return !commandsHost.saveDialogs.empty() && !transfer.UploadTimer().IsEnabled() &&
                   !transfer.SavePauseTimer().IsEnabled();
        };
        break;
    case Kind::Download:
        WriteAll(PathOf("twice.unt"), UnitFileOf(sim));
        commandsHost.openAnswer = PathOf("twice.unt");
        transfer.DownloadUnitFile();
        expected = {{cmd::kFactoryDefault, {}}, {cmd::kWriteEeprom, {}}};
        expected.insert(expected.end(), 19, Request{cmd::kDownload, {}});
        expected.push_back({cmd::kMcuReset, {}});
        done = [this] { return !conversation.HasLink(); };
        break;
    case Kind::Reread:
        conversation.SetAckState(AckState::Reread);
        conversation.SendCmd(CM_MCS_CMD(1, cmd::kCopyChannel, 0, 1), true);
        expected = {{cmd::kCopyChannel, {0, 1}}};
        for (const Request& r : HandshakeRequests()) {
            if (r.code != cmd::kHello && r.code != cmd::kIdentity && r.code != cmd::kLockStatus &&
                r.code != cmd::kKeepAlive) {
                expected.push_back(r);
            }
        }
        done = [this] { return !conversation.Chain().IsActive() && !host.process.IsShowPending(); };
        break;
    }
    // A processor that takes 120 ms over each request needs half a minute for a file's commands.
    if (c.kind == Kind::Download) {
        ASSERT_TRUE(WaitUntil(done, 3 * kWaitLimitMs)) << "the download did not end the link";
        // The link ends shortly after the restart request is handed to it: what it wrote last may
        // still be on its way to the processor.
        ASSERT_TRUE(WaitWritesArrived());
    } else {
        ASSERT_TRUE(WaitLinked(done, "the exchange's end", 3 * kWaitLimitMs));
    }
    if (c.kind != Kind::Download) {
        ASSERT_TRUE(WaitLinkIdle());
        EXPECT_EQ(host.linkBrokenCount, brokenBefore) << "the link was given up";
        EXPECT_TRUE(conversation.IsOnline());
    }
    EXPECT_TRUE(host.information.isEmpty()) << host.information.join(u'|').toStdString();
    const int resent = c.pattern == Pattern::StallOnce ? step.late : -1;
    EXPECT_TRUE(SameRequests(Exchanged(resent), CodesOnlyWhereAsked(expected)));
    if (!late) {
        return;
    }

    // The step after the late answer waited for it: from the request's arrival (from its first
    // write, when the processor got it only with the resend).
    const std::vector<Clock::time_point> lateArrivals = ArrivalsOf(step.late);
    ASSERT_FALSE(lateArrivals.empty()) << "the late request never reached the processor";
    Clock::time_point first = lateArrivals.front();
    if (c.pattern == Pattern::StallOnce) {
        ASSERT_FALSE(stall->held) << "the held request was never written again";
        first = Clock::time_point(Clock::duration(stall->heldAt.load()));
    }
    const std::vector<Clock::time_point> next = ArrivalsOf(step.next);
    const auto after = std::find_if(next.begin(), next.end(), [&](auto t) { return t > first; });
    ASSERT_NE(after, next.end());
    EXPECT_GE(*after - first,
              c.pattern == Pattern::StallOnce ? std::chrono::milliseconds(kStallWaitMs) : kLateBy)
        << "moved on before the processor answered";
    if (c.pattern == Pattern::StallOnce) {
        // Written once more past the time-out, and no more: the answer to each write came.
        EXPECT_EQ(CountRequests(step.late), 2u);
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    const Kind kinds[] = {Kind::FileLoad, Kind::Store,    Kind::Recall,
                          Kind::Upload,   Kind::Download, Kind::Reread};
    for (Copy copy : {Copy::Immediately, Copy::AfterNextRequest}) {
        for (Kind kind : kinds) {
            for (int delay : {0, 30}) {
                cases.push_back({Pattern::Always, copy, kind, delay});
            }
        }
    }
    for (Kind kind : kinds) {
        cases.push_back({Pattern::NowAndThen, Copy::AfterNextRequest, kind, 0});
        // A processor that answers at once, and one that takes 120 ms over every request.
        cases.push_back({Pattern::StallOnce, Copy::Immediately, kind, 0});
        cases.push_back({Pattern::StallOnce, Copy::Immediately, kind, 120});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubledAnswerTest, ::testing::ValuesIn(AllCases()), [](const auto& info) {
    const Case& c = info.param;
    std::string name = std::string(Name(c.pattern)) + "_" + Name(c.kind);
    if (c.pattern != Pattern::StallOnce) {
        name += std::string("_") + Name(c.copy);
    }
    name += "_" + std::to_string(c.delayMs) + "ms";
    return name;
});

} // namespace
