/*
 * Runs a TCP listener for a SimProcessor on a thread of its own. Start binds and listens on a
 * non-blocking socket, then starts Run, which accepts one client at a time and hands it to the
 * shared SimStreamPump until that connection ends. Stop tells the pump to stop, joins the thread,
 * and only then closes the listener, so the listener is never closed while Run may still be
 * waiting on it.
 */
#include "SimTcpRunner.h"

#include "SimProcessor.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

SimTcpRunner::SimTcpRunner(SimProcessor& sim, std::string address, uint16_t port)
    : m_sim(sim), m_pump(sim), m_address(std::move(address)), m_port(port) {}

SimTcpRunner::~SimTcpRunner() {
    Stop();
}

bool SimTcpRunner::Start() {
    if (IsRunning()) {
        m_error = "already running";
        return false;
    }
    if (!m_pump.IsValid()) {
        m_error = "no wake pipe";
        return false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(m_port);
    // inet_pton returns 1 only for a dotted numeric IPv4 address, so a name such as localhost is
    // refused here and never looked up.
    if (inet_pton(AF_INET, m_address.c_str(), &addr.sin_addr) != 1) {
        m_error = "not a numeric IPv4 address: " + m_address;
        return false;
    }
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        m_error = std::strerror(errno);
        return false;
    }
    const int one = 1;
    // SO_REUSEADDR lets a fixed port be bound again right after an earlier run has closed it.
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    socklen_t len = sizeof addr;
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(m_listener, 4) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        m_error = std::strerror(errno);
        close(m_listener);
        m_listener = -1;
        return false;
    }
    // With port 0 the kernel picked a free port, and getsockname above read it back, so Port()
    // reports the one actually bound.
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Run(); });
    return true;
}

void SimTcpRunner::Run() {
    // WaitReadable gives false once Stop was called, which ends the loop. A failed accept, such as
    // a client that left first, just waits again.
    while (m_pump.WaitReadable(m_listener)) {
        const int client = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        ++m_clients;
        // Split replies must leave as separate segments.
        const int one = 1;
        setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        m_pump.Serve(client, true);
        close(client);
    }
}

void SimTcpRunner::Stop() {
    if (m_thread.joinable()) {
        m_pump.Stop();
        m_thread.join();
    }
    if (m_listener >= 0) {
        close(m_listener);
        m_listener = -1;
    }
}

void SimTcpRunner::DropClient() {
    m_pump.Disconnect();
}
