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

// A copy of one complete reply. The link's worker waits until the owner calls ReplyHandled().
struct LinkReply {
    uint32_t generation = 0;
    int message = WM_LINK_REPLY; // WM_LINK_REPLY or WM_LINK_REPLY_SLOW
    BSTM frame;
    uint32_t elapsedMs = 0; // since the request under way was handed to the worker
    // Command code of the request this reply answers, as the link judges it (see ReplyLedger); -1:
    // it answers none (nothing was under way, or it is a copy of an earlier answer or a frame the
    // processor sent on its own).
    int answers = -1;
    // The number Submit gave that request (0: it answers none). Numbers grow with every request
    // the link takes, its own keep-alives included, so the owner can tell whether a reply answers
    // a request it handed over after another one.
    uint64_t answersSequence = 0;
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
