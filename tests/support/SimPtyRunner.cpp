/*
 * Serves the simulated processor over a raw 115200-baud pseudo-terminal pair: Start opens the pair
 * and runs the pump on the master side in a thread, and Stop joins that thread before closing both
 * descriptors, so the pump never polls a closed one.
 */
#include "SimPtyRunner.h"

#include "SimProcessor.h"

#include <array>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

SimPtyRunner::SimPtyRunner(SimProcessor& sim) : m_sim(sim), m_pump(sim) {}

SimPtyRunner::~SimPtyRunner() {
    Stop();
}

bool SimPtyRunner::Start() {
    if (IsRunning() || !m_pump.IsValid()) {
        return false;
    }
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B115200);
    cfsetospeed(&raw, B115200);
    std::array<char, 128> name{};
    if (openpty(&m_master, &m_slave, name.data(), &raw, nullptr) != 0) {
        m_master = m_slave = -1;
        return false;
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = name.data();
    // Serve runs with socket false, so the pump writes to the master with write rather than send.
    m_thread = std::thread([this] { m_pump.Serve(m_master, false); });
    return true;
}

void SimPtyRunner::Stop() {
    if (m_thread.joinable()) {
        m_pump.Stop();
        m_thread.join();
    }
    if (m_master >= 0) {
        close(m_master);
        close(m_slave);
        m_master = m_slave = -1;
    }
}
