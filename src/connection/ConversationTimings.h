#pragma once

#include <cstdint>

// Wait time-outs and resend counts of the conversation's phases, and its own watchdog. The
// defaults are the values the processor is known to need; tests shorten them.
struct ConversationTimings {
    // Hello of a connection attempt.
    uint32_t helloSerialMs = 100;
    int helloSerialRetries = 0;
    uint32_t helloUsbMs = 100;
    int helloUsbRetries = 3;
    uint32_t helloNetMs = 4000;
    int helloNetRetries = 0;
    // Identity request 0x13; this resend count holds from the hello reply on.
    uint32_t identityMs = 5000;
    int retries = 1;
    // From the accepted identity on: lock status, read chain, edits, level poll.
    uint32_t onlineUsbMs = 5000;
    uint32_t onlineOtherMs = 1000;
    // Preset store and recall, factory default, unit download.
    uint32_t exchangeMs = 10000;
    // The reads that follow a recall, a factory default, a preset selection or a re-read.
    uint32_t rereadMs = 5000;
    // Idle interval of the link's keep-alive request.
    uint32_t keepAliveIntervalMs = 2000;
    // An exchange under way that the processor has not answered for longer than the link's own
    // time-out and resends allow, plus this margin, has stalled: the processor keeps answering
    // keep-alives, or the line keeps bringing frames, but nothing the exchange asked. A silent
    // processor is reported by the link itself first. 0 turns the watchdog off.
    uint32_t chainWatchdogMs = 1000;
    // How long the network client tries to connect.
    int netConnectLimitMs = 5000;
};
