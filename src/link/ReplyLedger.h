#pragma once

#include "model/LCmd.h"

#include <cstdint>
#include <optional>
#include <vector>

// Which request a reply answers. The link writes one request at a time and waits for its answer;
// this decides, for every complete reply, whether it is that answer. A processor may answer a
// request twice (a resent request whose answer was only late, a line that doubles frames), and
// the copy names no request: an acknowledge (0x01) looks like the answer to whatever was written
// next. What can be known decides first:
//  - a reply whose last byte arrived before the request was written cannot answer it;
//  - a reply of a code the request never gets cannot answer it (see CouldAnswer);
//  - a reply with nothing outstanding answers nothing.
// Where that cannot tell, waiting is preferred to moving on early: a reply that is the same frame
// as the last answer, while that answer's copy is still to come and the answer before it came
// twice, is held as a presumed copy. The next reply that can answer confirms it (the held one is
// then handed on as answering nothing); if none comes, the request's time-out and resends run as
// for a missing answer, and only when the link would give up does the held reply count as the
// answer after all. A presumption that lasted past a time-out is not taken as proof that the
// processor answers twice, so a line that doubled one frame costs at most one time-out.
//
// Plain bookkeeping for the link's worker thread; not thread-safe.
class ReplyLedger {
public:
    // One reply to hand to the link's owner.
    struct Outcome {
        BSTM frame;
        // Code and number of the request it answers; -1 and 0 when it answers none.
        int answers = -1;
        uint64_t sequence = 0;
    };

    // Whether a reply of code `reply` can be the answer to a request of code `request`: its
    // acknowledge, an echo or its data under the same code, or an image chunk for its request.
    static bool CouldAnswer(int request, uint8_t reply);

    // The request (a whole frame) was written for the first time; it is the one waiting for its
    // answer from now on. Resends do not come here.
    void Written(const BSTM& request, uint64_t sequence);
    // One complete reply; `arrivedBeforeWrite`: its last byte was received before the waiting
    // request was written. Returns what to hand over, in order: nothing while the reply is held,
    // a held copy before the answer that confirms it.
    std::vector<Outcome> Take(const BSTM& reply, bool arrivedBeforeWrite);
    // The waiting request's time-out passed while a reply was held: it is resent or waited on.
    void TimedOut();
    // The link gives up waiting: a held reply is the answer after all. Null when none is held.
    std::optional<Outcome> GiveUp();

    // A request is written and not yet answered.
    bool Waiting() const { return m_waiting.has_value(); }
    bool Holding() const { return m_held.has_value(); }
    // The processor answered the request before the last one twice: a copy of the last answer is
    // expected.
    bool ExpectsCopy() const { return m_answeredTwice && !m_lastCopySeen; }

private:
    struct WaitingRequest {
        uint8_t code = 0;
        uint64_t sequence = 0;
    };

    Outcome Answer(const BSTM& reply);
    void NoteCopy(const BSTM& reply);

    std::optional<WaitingRequest> m_waiting;
    BSTM m_lastAnswer;
    bool m_lastCopySeen = false;
    // The answer before the last one came twice.
    bool m_answeredTwice = false;
    std::optional<BSTM> m_held;
    bool m_heldPastTimeout = false;
};
