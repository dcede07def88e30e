#pragma once

#include <atomic>

class SimProcessor;

// Carries a SimProcessor over one byte stream (a pty master or a connected socket) on the
// caller's thread: reads requests, and writes the replies at the times their delays ask for,
// without ever blocking on the stream. A self-pipe wakes it, so Stop and Disconnect take effect
// within one poll round, whatever delays are pending.
class SimStreamPump {
public:
    explicit SimStreamPump(SimProcessor& sim);
    ~SimStreamPump();
    SimStreamPump(const SimStreamPump&) = delete;
    SimStreamPump& operator=(const SimStreamPump&) = delete;

    bool IsValid() const { return m_wakeRead >= 0; }

    // Serves the non-blocking stream fd until Stop, Disconnect, or the peer closes it or fails.
    // Replies still pending when it returns are dropped. `socket` selects send() without SIGPIPE.
    void Serve(int fd, bool socket);
    // Waits until fd is readable: false when Stop came first.
    bool WaitReadable(int fd);

    // Both may be called from any thread.
    void Stop();
    void Disconnect(); // ends the Serve under way, if any
    bool IsStopping() const { return m_stop.load(); }

private:
    void Wake();
    void DrainWake();

    SimProcessor& m_sim;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_disconnect{false};
};
