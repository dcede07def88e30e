#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The serial ports that the connect scan tries, as device paths (/dev/ttyUSB0). The scan takes
// them from a provider, so tests and sandboxed runs give their own list and never touch the
// machine's ports. An empty provider means no ports.
using SerialPortProvider = std::function<std::vector<std::string>()>;

// The environment variable that overrides the machine's port list, for runs of the whole program:
//   NARVO_SERIAL_PORTS=""                       no serial ports at all
//   NARVO_SERIAL_PORTS="/dev/pts/3:/dev/pts/4"  exactly these, separated by colons
// Unset: the machine's own ports (SystemSerialPorts).
inline constexpr const char* kSerialPortsVariable = "NARVO_SERIAL_PORTS";

// The number a port name ends in (/dev/ttyUSB12: 12); none when it ends in no digit or the number
// does not fit.
std::optional<unsigned long long> TrailingPortNumber(std::string_view name);

// In ascending order of their trailing numbers; names with equal numbers keep their order, names
// without a number come last in their order.
std::vector<std::string> SortSerialPorts(std::vector<std::string> names);

// A colon-separated list; empty items are skipped, so "" is no port.
std::vector<std::string> ParseSerialPortList(std::string_view text);

// The tty devices under a sysfs class folder (/sys/class/tty) that a driver serves, as paths in
// `devFolder`. Left out: every tty named in console/active (the kernel's console), every serial
// port whose `type` is 0 (no UART fitted, whatever its driver is called) and the legacy 8250
// placeholders (driver serial8250). Reads sysfs only: no port is opened.
std::vector<std::string> ListTtyDevices(const std::filesystem::path& ttyClassFolder,
                                        const std::filesystem::path& devFolder = "/dev");

// The machine's serial ports: the list in NARVO_SERIAL_PORTS when it is set, else ListTtyDevices of
// /sys/class/tty. Unsorted: the scan sorts.
std::vector<std::string> SystemSerialPorts();
