#pragma once

#include "link/LinkTransport.h"
#include "model/LCmd.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class LinkEngine;

// One write of a link as its transport sees it, before the frame goes out.
struct LinkWrite {
    LCmd request;
    // 1: the first write of these bytes; 2, 3, ...: the same bytes again right after (a resend).
    int write = 1;
    // The link's wait for an answer in force as it writes.
    uint32_t waitMs = 0;
};

// What the transport does with that write.
struct WriteAction {
    // The link's wait for an answer from this write on (it holds until the next write or setting
    // changes it); none: the wait in force stays.
    std::optional<uint32_t> waitMs;
    // The frame reaches the processor only together with the next write, or when the test lets
    // it go (ReleaseHeld): a processor that answers this write late, after whatever the test does
    // meanwhile.
    bool holdBack = false;
};

// A link's transport that shows a test every write before passing it on: the test gives the one
// request whose time-out it checks a short wait, while every other wait stays long, and can make
// the processor silent for a write it answers late. Everything is decided on the link's worker as
// the write goes out, so no machine is too slow for the wait to be the one meant.
class HookedTransport final : public LinkTransport {
public:
    using Clock = std::chrono::steady_clock;
    // Runs on the link's worker thread, for as long as the link is open (past the end of a test's
    // body, until the fixture closes it): it holds what it uses.
    using Hook = std::function<WriteAction(const LinkWrite&)>;

    HookedTransport(std::shared_ptr<LinkTransport> inner, Hook hook);

    bool Open(LinkByteSink& sink) override;
    bool Send(std::span<const uint8_t> frame) override;
    void Detach() override;
    void Close() override;
    bool AtNominalRate() const override;

    // One write as it went out (or was held back), with the wait the link then gave it.
    struct Written {
        uint8_t code = 0;
        Clock::time_point at;
        uint32_t waitMs = 0;
    };
    // Every write so far, resends included, in order.
    std::vector<Written> Writes() const;
    // A write is held back.
    bool HoldsBack() const;
    // The write held back reaches the processor now.
    void ReleaseHeld();

private:
    const std::shared_ptr<LinkTransport> m_inner;
    const Hook m_hook;
    mutable std::mutex m_mutex;
    // Taken around every pass to the inner transport, which the worker and a release share.
    std::mutex m_sendMutex;
    LinkEngine* m_engine = nullptr;
    BSTM m_last;
    int m_repeats = 0;
    std::optional<BSTM> m_held;
    std::vector<Written> m_writes;
};
