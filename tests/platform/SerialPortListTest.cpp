// The serial ports of the connect scan: their order, the override list and the sysfs listing.
#include "platform/SerialPortList.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Ports = std::vector<std::string>;

struct SortCase {
    const char* name;
    Ports given;
    Ports sorted;
};

void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.name;
}

class SerialPortSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SerialPortSortTest, SortsByTrailingNumberWithUnnumberedNamesLast) {
    EXPECT_EQ(SortSerialPorts(GetParam().given), GetParam().sorted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SerialPortSortTest,
    ::testing::Values(
        SortCase{"ByNumberNotByText",
                 {"/dev/ttyUSB12", "/dev/ttyUSB3", "/dev/ttyUSB5"},
                 {"/dev/ttyUSB3", "/dev/ttyUSB5", "/dev/ttyUSB12"}},
        SortCase{"AcrossKinds",
                 {"/dev/ttyACM2", "/dev/ttyUSB1", "/dev/rfcomm0"},
                 {"/dev/rfcomm0", "/dev/ttyUSB1", "/dev/ttyACM2"}},
        SortCase{"EqualNumbersKeepTheirOrder",
                 {"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyUSB1"},
                 {"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyUSB1"}},
        SortCase{"UnnumberedLastInTheirOrder",
                 {"/dev/serial-b", "/dev/ttyUSB7", "/dev/serial-a", "", "/dev/ttyUSB2"},
                 {"/dev/ttyUSB2", "/dev/ttyUSB7", "/dev/serial-b", "/dev/serial-a", ""}},
        SortCase{"OnlyTheTrailingDigitsCount",
                 {"/dev/pts/10", "/dev/tty2x1", "/dev/pts/9"},
                 {"/dev/tty2x1", "/dev/pts/9", "/dev/pts/10"}},
        SortCase{"LeadingZeros", {"/dev/ttyUSB010", "/dev/ttyUSB9"}, {"/dev/ttyUSB9", "/dev/ttyUSB010"}},
        SortCase{"ANumberTooLongToReadCountsAsNone",
                 {"/dev/ttyUSB99999999999999999999999", "/dev/ttyUSB4"},
                 {"/dev/ttyUSB4", "/dev/ttyUSB99999999999999999999999"}},
        SortCase{"Empty", {}, {}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST(SerialPortListTest, OverrideListIsColonSeparatedAndEmptyMeansNone) {
    EXPECT_EQ(ParseSerialPortList(""), Ports{});
    EXPECT_EQ(ParseSerialPortList("/dev/pts/4"), Ports{"/dev/pts/4"});
    EXPECT_EQ(ParseSerialPortList("/dev/pts/4:/dev/pts/3"), (Ports{"/dev/pts/4", "/dev/pts/3"}));
    EXPECT_EQ(ParseSerialPortList("::/dev/pts/4::"), Ports{"/dev/pts/4"});
}

// Restores the variable as it was when the test started.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(SerialPortListTest, TheEnvironmentOverridesTheMachinesPorts) {
    {
        ScopedVariable none(kSerialPortsVariable, "");
        EXPECT_EQ(SystemSerialPorts(), Ports{});
    }
    ScopedVariable two(kSerialPortsVariable, "/dev/pts/7:/dev/pts/6");
    EXPECT_EQ(SystemSerialPorts(), (Ports{"/dev/pts/7", "/dev/pts/6"}));
}

// A made-up sysfs tty class folder: only devices that a driver serves are ports, and the legacy
// 8250 placeholders are not.
TEST(SerialPortListTest, ListsTtyDevicesWithADriverExceptLegacyPlaceholders) {
    namespace fs = std::filesystem;
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path root = temp.path().toStdString();
    const fs::path drivers = root / "drivers";
    const fs::path ttyClass = root / "class";
    const auto add = [&](const std::string& tty, const char* driver) {
        fs::create_directories(ttyClass / tty);
        if (driver != nullptr) {
            fs::create_directories(drivers / driver);
            fs::create_directories(root / "devices" / tty);
            fs::create_directory_symlink(drivers / driver, root / "devices" / tty / "driver");
            fs::create_directory_symlink(root / "devices" / tty, ttyClass / tty / "device");
        }
    };
    add("ttyUSB1", "ftdi_sio");
    add("ttyACM0", "cdc_acm");
    add("ttyLEGACY3", "serial8250");
    add("tty5", nullptr);
    add("ptmx", nullptr);
    // A device whose driver link is broken (the driver went away) is no port either.
    fs::create_directories(ttyClass / "ttyGONE0" / "device");
    fs::create_directory_symlink(drivers / "unloaded", ttyClass / "ttyGONE0" / "device" / "driver");

    EXPECT_EQ(ListTtyDevices(ttyClass, "/dev"), (Ports{"/dev/ttyACM0", "/dev/ttyUSB1"}));
    EXPECT_EQ(ListTtyDevices(root / "missing", "/dev"), Ports{});
}

// A current kernel binds the built-in UARTs to a driver named "port": the console and the
// placeholder UARTs are told apart by console/active and by each port's type.
TEST(SerialPortListTest, LeavesOutTheConsoleAndPortsWithoutAUart) {
    namespace fs = std::filesystem;
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path root = temp.path().toStdString();
    const fs::path ttyClass = root / "class";
    const auto write = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    const struct {
        const char* tty;
        const char* driver;
        const char* type; // null: no type attribute (not a serial-core port)
        bool listed;
    } cases[] = {
        {"ttyS0", "port", "4", false},   // the console, a real 16550A
        {"ttyS1", "port", "4", true},    // a real UART that is not the console
        {"ttyS2", "port", "0", false},   // placeholder, no UART
        {"ttyS3", "port", "0\n", false}, // the same, as sysfs writes it
        {"ttyAMA0", "uart-pl011", "0", false}, {"ttyUSB0", "ftdi_sio", nullptr, true},
        {"ttyACM0", "cdc_acm", nullptr, true}, {"ttyUSB1", "ftdi_sio", "4", false}, // named as a console too
    };
    for (const auto& c : cases) {
        fs::create_directories(root / "drivers" / c.driver);
        fs::create_directories(root / "devices" / c.tty);
        fs::create_directories(ttyClass / c.tty);
        fs::create_directory_symlink(root / "drivers" / c.driver, root / "devices" / c.tty / "driver");
        fs::create_directory_symlink(root / "devices" / c.tty, ttyClass / c.tty / "device");
        if (c.type != nullptr) {
            write(ttyClass / c.tty / "type", c.type);
        }
    }
    // A device folder of our own: nothing here is ever opened.
    const std::string kDevices = "/fake";
    write(ttyClass / "console" / "active", "tty0 ttyS0 ttyUSB1\n");

    const Ports listed = ListTtyDevices(ttyClass, kDevices);
    for (const auto& c : cases) {
        const bool found =
            std::find(listed.begin(), listed.end(), "/fake/" + std::string(c.tty)) != listed.end();
        EXPECT_EQ(found, c.listed) << c.tty;
    }
    EXPECT_EQ(listed, (Ports{"/fake/ttyACM0", "/fake/ttyS1", "/fake/ttyUSB0"}));

    // Without a console/active file nothing is left out for being the console.
    fs::remove(ttyClass / "console" / "active");
    EXPECT_EQ(ListTtyDevices(ttyClass, kDevices),
              (Ports{"/fake/ttyACM0", "/fake/ttyS0", "/fake/ttyS1", "/fake/ttyUSB0", "/fake/ttyUSB1"}));
}

} // namespace
