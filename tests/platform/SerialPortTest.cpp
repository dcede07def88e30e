/*
 * Tests SerialPort against a pseudo-terminal pair: the port opens the slave side by its name,
 * while the test plays the far device through the master descriptor. The fixture keeps the slave
 * open too, so tcgetattr and FIONREAD can look at the line the port set up. Reads from the master
 * poll with the shared wait limit, so a missing byte fails a test instead of hanging it. A
 * RecordingSink collects what the port delivers.
 */
#include "platform/SerialPort.h"

#include "RecordingSink.h"
#include "support/WaitLimit.h"

#include <cerrno>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class SerialPortOnPty : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr), 0);
        m_path = ::ttyname(m_slave);
    }
    void TearDown() override {
        // A test that closes the master early sets it to -1 so it is not closed a second time.
        if (m_master >= 0) {
            ::close(m_master);
        }
        ::close(m_slave);
    }
    std::vector<uint8_t> ReadMaster(size_t count) {
        std::vector<uint8_t> got;
        uint8_t buffer[256];
        // Reads until count bytes have come; a poll timeout, an end of input or a read error
        // returns what came so far, and the caller's comparison then shows the shortfall.
        while (got.size() < count) {
            pollfd in{m_master, POLLIN, 0};
            if (::poll(&in, 1, kWaitLimitMs) != 1) {
                break;
            }
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

TEST_F(SerialPortOnPty, OpensRaw8N1At115200) {
    RecordingSink sink;
    SerialPort port(m_path);
    ASSERT_TRUE(port.Open(sink));
    termios tio{};
    ASSERT_EQ(::tcgetattr(m_slave, &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B115200));
    EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B115200));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    EXPECT_TRUE(port.AtNominalRate());
}

// What was written leaves before the port lets go: the processor reads it after the close. What
// came in and was never read is thrown away, so the next open starts clean.
TEST_F(SerialPortOnPty, WrittenBytesLeaveThroughTheClose) {
    RecordingSink sink;
    SerialPort port(m_path);
    ASSERT_TRUE(port.Open(sink));
    port.Detach(); // nothing reads what comes in
    const std::vector<uint8_t> stale = {0x10, 0x02, 0x55};
    ASSERT_EQ(::write(m_master, stale.data(), stale.size()), static_cast<ssize_t>(stale.size()));
    const std::vector<uint8_t> frame = {0x10, 0x02, 0x00, 0x01, 0x01, 0x04, 0x10, 0x03, 0x07};
    ASSERT_TRUE(port.Send(frame));
    port.Close();
    EXPECT_EQ(ReadMaster(frame.size()), frame);
    int unread = -1;
    // FIONREAD on the slave counts input still waiting for a reader on that side.
    ASSERT_EQ(::ioctl(m_slave, FIONREAD, &unread), 0);
    EXPECT_EQ(unread, 0);
}

TEST_F(SerialPortOnPty, CarriesBytesBothWaysUnchanged) {
    RecordingSink sink;
    SerialPort port(m_path);
    ASSERT_TRUE(port.Open(sink));
    // Bytes a cooked terminal would change: CR, LF, XON/XOFF, ^C, DEL.
    const std::vector<uint8_t> frame = {0x10, 0x02, 0x0D, 0x0A, 0x11, 0x13, 0x03, 0x7F, 0xFF, 0x00};
    ASSERT_TRUE(port.Send(frame));
    EXPECT_EQ(ReadMaster(frame.size()), frame);
    ASSERT_EQ(::write(m_master, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    ASSERT_TRUE(sink.WaitForBytes(frame.size(), kWaitLimit));
    EXPECT_EQ(sink.Bytes(), frame);
}

TEST_F(SerialPortOnPty, IsHeldExclusivelyUntilClosed) {
    RecordingSink sink;
    SerialPort first(m_path);
    SerialPort second(m_path);
    ASSERT_TRUE(first.Open(sink));
    // Opening an already open port fails, and another object opening the same path gets EBUSY
    // while the first holds it.
    EXPECT_FALSE(first.Open(sink));
    EXPECT_FALSE(second.Open(sink));
    EXPECT_EQ(second.LastError(), EBUSY);
    first.Close();
    // Send on a closed port returns false.
    EXPECT_FALSE(first.Send(std::vector<uint8_t>{1}));
    EXPECT_TRUE(second.Open(sink));
}

TEST_F(SerialPortOnPty, ReportsAHangUpOnce) {
    RecordingSink sink;
    SerialPort port(m_path);
    ASSERT_TRUE(port.Open(sink));
    ::close(m_master);
    m_master = -1;
    ASSERT_TRUE(sink.WaitForFailure(kWaitLimit));
    port.Close();
    // Close after the hang-up adds no second failure, so the count stays at one.
    EXPECT_EQ(sink.Failures(), 1);
}

TEST_F(SerialPortOnPty, OtherRatesAndUnsupportedRates) {
    RecordingSink sink;
    SerialPort slow(m_path, 9600);
    ASSERT_TRUE(slow.Open(sink));
    EXPECT_FALSE(slow.AtNominalRate());
    termios tio{};
    ASSERT_EQ(::tcgetattr(m_slave, &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B9600));
    slow.Close();
    // Each of these rates, 230400 included, is refused with EINVAL.
    for (uint32_t rate : {0u, 1000u, 128000u, 230400u}) {
        SerialPort odd(m_path, rate);
        EXPECT_FALSE(odd.Open(sink)) << rate;
        EXPECT_EQ(odd.LastError(), EINVAL);
    }
}

TEST(SerialPort, MissingOrNonTerminalPathFails) {
    RecordingSink sink;
    // A path that does not exist gives ENOENT; one that opens but is no terminal gives ENOTTY.
    SerialPort missing("/nonexistent/ttyNARVO");
    EXPECT_FALSE(missing.Open(sink));
    EXPECT_EQ(missing.LastError(), ENOENT);
    SerialPort notATty("/dev/null");
    EXPECT_FALSE(notATty.Open(sink));
    EXPECT_EQ(notATty.LastError(), ENOTTY);
}

} // namespace
