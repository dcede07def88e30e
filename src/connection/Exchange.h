#pragma once

#include "connection/AckState.h"
#include "link/LinkTypes.h"

class LCmd;

// What an exchange makes of a reply handed to it.
enum class ReplyVerdict {
    Taken,    // it moved the exchange on (or was stored)
    Ignored,  // the exchange does not wait for it now; nothing changes
    Rejected, // it breaks its layout: the connection is treated as lost
};

// One acknowledged exchange with the processor (the read chain, a preset store or recall, a unit
// upload or download, a channel copy). The conversation holds them and hands each the
// acknowledges of the states it owns and the replies of the codes it takes; the exchange decides
// what to accept. Everything runs on the user-interface thread.
class Exchange {
public:
    virtual ~Exchange() = default;

    // The processor acknowledged while the conversation stood in `state`, one of this exchange's.
    virtual void OnAcknowledge(AckState state) = 0;
    // A reply of one of the codes this exchange takes; `answers`: the request it answers, as the
    // link judged it. One that answers no request (kAnswersNothing: a copy, a frame the processor
    // sent on its own) never ends the connection.
    virtual ReplyVerdict OnReply(const LCmd& reply, ReplyAnswers answers) = 0;
    // The exchange stood still while the link was idle until the watchdog expired; the
    // conversation treats the link as lost right after this.
    virtual void OnStall() = 0;

    // The verdict on a reply that breaks its layout: the connection ends over the answer to a
    // request, never over a frame that answers none.
    static ReplyVerdict Broken(ReplyAnswers answers) {
        return answers.Nothing() ? ReplyVerdict::Ignored : ReplyVerdict::Rejected;
    }

protected:
    Exchange() = default;
    Exchange(const Exchange&) = default;
    Exchange& operator=(const Exchange&) = default;
};
