#pragma once

#include "connection/AckState.h"

#include <cstddef>
#include <cstdint>

class LCmd;
class LUnitControl;
struct ConversationHosts;
struct ConversationTimings;

// What every exchange needs of the conversation that holds it: the hosts and settings it works
// with, its requests to the processor, and the acknowledge state and watchdog of the exchange
// under way. The conversation implements it. Every call comes on the user-interface thread.
class ExchangeLink {
public:
    virtual ~ExchangeLink() = default;

    // --- what it works with ---
    virtual const ConversationHosts& Hosts() const = 0;
    virtual const ConversationTimings& Timings() const = 0;
    // The parameter model the exchanges fill; null until the conversation is given one.
    virtual LUnitControl* UnitControl() const = 0;

    // --- requests; without a link nothing happens ---
    virtual bool IsLinkUp() const = 0;
    // A request of that code (and one data byte) to the processor's device ID.
    virtual void Request(uint8_t code, bool append) = 0;
    virtual void Request(uint8_t code, uint8_t data0, bool append) = 0;
    virtual void SendCmd(const LCmd& command, bool append) = 0;
    // The open link's reply time-out from here on.
    virtual void SetLinkTimeout(uint32_t ms) = 0;
    // Requests handed to the link since the start (withheld ones not counted).
    virtual size_t RequestCount() const = 0;

    // --- the exchange under way ---
    virtual AckState GetAckState() const = 0;
    // The exchange that owns `state` becomes the active one and takes the next acknowledge.
    virtual void SetAckState(AckState state) = 0;
    // Every step the exchange moves on arms the watchdog, which ends the link once the processor
    // has stopped answering the exchange; the exchange stops it when it ends or waits for the user.
    virtual void ArmChainWatchdog() = 0;
    virtual void StopChainWatchdog() = 0;

protected:
    ExchangeLink() = default;
    ExchangeLink(const ExchangeLink&) = default;
    ExchangeLink& operator=(const ExchangeLink&) = default;
};
