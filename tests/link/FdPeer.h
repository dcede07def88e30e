#pragma once

#include "ScriptedPeer.h"

#include <span>
#include <thread>

// Serves a ScriptedPeer on a byte stream: a pseudo-terminal's master side or an accepted socket.
class FdPeer {
public:
    FdPeer(int fd, ScriptedPeer& script);
    ~FdPeer();
    FdPeer(const FdPeer&) = delete;
    FdPeer& operator=(const FdPeer&) = delete;

    // Raw bytes to the link, as the processor would write them.
    void Send(std::span<const uint8_t> bytes);
    void Stop();

private:
    void Run();

    int m_fd;
    ScriptedPeer& m_script;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
};
