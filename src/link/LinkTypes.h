#pragma once

#include "model/LCmd.h"

#include <cstdint>

// Ids of the messages a link hands its owner. The main window keeps them as the types of the events
// it posts to itself, so they stay the numbers the links have always used.
inline constexpr int WM_LINK_BYTE = 1359;       // one received byte (never sent by these links)
inline constexpr int WM_LINK_REPLY = 1360;      // one complete reply frame
inline constexpr int WM_LINK_EVENT = 1361;      // a LinkEventCode
inline constexpr int WM_LINK_REPLY_SLOW = 1362; // a reply on a serial port not running at 115200 baud

enum class LinkEventCode : uint32_t {
    Silent = 0,         // no reply after the last resend; value: destination of the last frame
    PortFailed = 1,     // the serial port failed; value: source byte of the last frame; the worker ends
    StopTimedOut = 5,   // the worker did not end within the stop limit; value 0
    EventWaitFailed = 6 // kept for the owner's table; the engine's waits cannot fail
};

enum class LinkKind { Serial, Usb, Net };

enum class LinkTraceDir { Write, Read };

// The request a reply answers, as the link judged it: that request's command code and the number
// Submit gave it. A reply that answers no request (a copy of an earlier answer, the answer to an
// earlier request's resend, a frame the processor sent on its own) carries kAnswersNothing.
struct ReplyAnswers {
    uint8_t code = 0;
    uint64_t sequence = 0; // numbers start at 1: 0 only in kAnswersNothing

    bool Nothing() const { return sequence == 0; }
    bool operator==(const ReplyAnswers&) const = default;
};
inline constexpr ReplyAnswers kAnswersNothing{};

// A copy of one complete reply. The link's worker waits until the owner calls ReplyHandled().
struct LinkReply {
    uint32_t generation = 0;
    int message = WM_LINK_REPLY; // WM_LINK_REPLY or WM_LINK_REPLY_SLOW
    BSTM frame;
    uint32_t elapsedMs = 0; // since the request under way was written
    // Numbers grow with every request the link takes, its own keep-alives included, so the owner
    // can tell whether a reply answers a request it handed over after another one.
    ReplyAnswers answers;
};

struct LinkEvent {
    uint32_t generation = 0;
    LinkEventCode code = LinkEventCode::Silent;
    uint32_t value = 0;
};

// The bytes of one trace line; the lock password is already masked (see LinkTrace.h).
struct LinkTraceRecord {
    uint32_t generation = 0;
    LinkKind kind = LinkKind::Serial;
    LinkTraceDir dir = LinkTraceDir::Write;
    bool resend = false;
    BSTM bytes;
};
