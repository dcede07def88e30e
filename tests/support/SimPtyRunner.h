#pragma once

#include "support/SimStreamPump.h"

#include <string>
#include <thread>

class SimProcessor;

// Serves a SimProcessor on a pseudo-terminal pair in raw mode: the editor opens SlavePath() as
// its serial port. The runner keeps a descriptor of the slave side open itself, so the editor may
// open and close the port any number of times while the runner lives.
class SimPtyRunner {
public:
    explicit SimPtyRunner(SimProcessor& sim);
    ~SimPtyRunner();
    SimPtyRunner(const SimPtyRunner&) = delete;
    SimPtyRunner& operator=(const SimPtyRunner&) = delete;

    // Opens the pair and starts the thread; false (with nothing running) when that fails.
    bool Start();
    // Stops the thread and closes the pair; returns within one poll round.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }
    const std::string& SlavePath() const { return m_slavePath; }

private:
    SimProcessor& m_sim;
    SimStreamPump m_pump;
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    std::thread m_thread;
};
