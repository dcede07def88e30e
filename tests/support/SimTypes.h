#pragma once

#include "model/LCmd.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the simulated processor answers to a request that carries no answer of its own: keep-alive,
// farewell, parameter values, link changes, channel copy, lock setup, reset and unknown codes.
enum class PlainReply {
    Ack,  // acknowledge 0x01, no data (the default: the links wait for one reply per request)
    Echo, // the request's own command code, no data
    Data, // the request's own command code and data (the values it took)
    None, // no reply at all
};

struct SimOptions {
    uint8_t deviceId = 1;
    std::string identity = "Narvo V020 DSP 2x6";
    PlainReply plainReply = PlainReply::Ack;
    // The links are point to point, so the processor answers whatever destination a request
    // names (the editor relies on this to notice a processor with another device ID). When false,
    // only requests to deviceId or to 255 are acted on; the others are recorded only.
    bool answerAnyDestination = true;
    // The first lock status reply of each session comes this late. Aside: the replies to the
    // requests that follow (a resent lock question, keep-alives) go out meanwhile; otherwise
    // they wait behind it, as from a processor that is busy.
    std::chrono::milliseconds lateLockAnswer{0};
    bool lateLockAside = false;
};

// Fault switches for the replies. They shape how a reply goes out, never what the processor does
// with the request: a silenced request is still recorded and applied.
struct SimFaults {
    bool silent = false;                // no reply
    std::chrono::milliseconds delay{0}; // before the first write of a reply
    // Each reply's delay drawn from delay to delay + delaySpread, and each copy's gap (with
    // answerTwice) from gap to gap + gapSpread, from the sequence twiceSeed starts.
    std::chrono::milliseconds delaySpread{0};
    std::chrono::milliseconds gapSpread{0};
    std::optional<uint8_t> replyFromId; // source address of the reply instead of deviceId
    int splitInto = 1;                  // reply bytes spread over this many writes
    std::chrono::milliseconds gap{5};   // between the writes of a split or repeated reply
    bool joinTwoFrames = false;         // reply and a second frame in one write
    BSTM joinExtra;                     // that second frame; empty: the reply once more
    BSTM garbagePrefix;                 // bytes written just before the reply frame
    bool answerTwice = false;           // the whole reply (with its faults) written again
    // With answerTwice: the copy goes out only once the next request has arrived, ahead of that
    // request's reply (a copy the editor can only see after it wrote its next request).
    bool copyAfterNextRequest = false;
    // With answerTwice: the chance that a reply goes out twice (1: every reply), drawn from a
    // sequence that twiceSeed starts: copies that come only now and then, the same each run.
    double twiceChance = 1.0;
    uint32_t twiceSeed = 1;
    // The reply to requests of this code waits lateBy longer (before its first write); with
    // lateOnce only the first such reply, the replies after it waiting behind it.
    std::optional<uint8_t> lateCommand;
    std::chrono::milliseconds lateBy{0};
    bool lateOnce = false;
    // With lateCommand: only the requests carrying this number (their first data byte), such as
    // the last chunk of each preset of a download.
    std::optional<uint8_t> lateNumber;
    // Data byte 0 of the reply (the chunk or name number it answers) replaced by this value: a
    // reply to another request than the one asked.
    std::optional<uint8_t> replyNumber;
    // Frames the processor sends on its own right after the reply, each in a write of its own
    // `gap` later (hello, identity, name or chunk replies that nobody asked for).
    std::vector<BSTM> unsolicitedAfter;
    // Those frames go out aside (SimWrite::aside), the first `gap` after the request arrived and
    // each `gap` after the one before: the replies to the requests that follow do not wait
    // behind them (a processor that keeps repeating a frame while it goes on answering).
    bool unsolicitedAside = false;
    // After every noiseEvery-th reply (0: never), noiseBytes in a write of their own right
    // behind it (ahead of its copy, if it has one): line noise left waiting before the next reply.
    int noiseEvery = 0;
    BSTM noiseBytes{0x10};
    // In place of the reply: this many stray bytes (trickleByte, never a frame start), one every
    // trickleEvery, the first one trickleEvery after the request: a noisy line, a dead processor.
    int trickleBytes = 0;
    std::chrono::milliseconds trickleEvery{500};
    uint8_t trickleByte = 0x55;
    std::optional<uint8_t> onlyCommand; // apply to requests with this code only
    int times = -1;                     // for this many matching replies; -1: until changed
};

// One write of the processor to its transport: wait `delay` after the previous write (or after
// the request arrived), then write `bytes` in one go.
struct SimWrite {
    std::chrono::milliseconds delay{0};
    BSTM bytes;
    // Its delay counts from now, and the writes after it do not wait for it.
    bool aside = false;
};
