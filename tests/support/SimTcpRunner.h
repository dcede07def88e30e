#pragma once

#include "support/SimStreamPump.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class SimProcessor;

// Serves a SimProcessor as a TCP server on exactly the IPv4 address it is given (numeric only,
// no name look-up), one client at a time: a second client waits in the backlog until the first
// has gone. Port 0 takes a free port; Port() tells which.
class SimTcpRunner {
public:
    SimTcpRunner(SimProcessor& sim, std::string address = "127.0.0.1", uint16_t port = 0);
    ~SimTcpRunner();
    SimTcpRunner(const SimTcpRunner&) = delete;
    SimTcpRunner& operator=(const SimTcpRunner&) = delete;

    // Binds, listens and starts the thread; false (with Error() saying why) when that fails.
    bool Start();
    // Closes the client and the listener; returns within one poll round.
    void Stop();
    // Closes the current client's connection, as a processor that drops the link would.
    void DropClient();

    bool IsRunning() const { return m_thread.joinable(); }
    uint16_t Port() const { return m_port; }
    const std::string& Address() const { return m_address; }
    const std::string& Error() const { return m_error; }
    // Clients accepted so far.
    int ClientCount() const { return m_clients.load(); }

private:
    void Run();

    SimProcessor& m_sim;
    SimStreamPump m_pump;
    std::string m_address;
    uint16_t m_port;
    std::string m_error;
    int m_listener = -1;
    std::atomic<int> m_clients{0};
    std::thread m_thread;
};
