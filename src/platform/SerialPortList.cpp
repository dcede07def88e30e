/*
 * Collects the device paths of candidate serial ports, either from the colon-separated environment
 * variable or by walking the sysfs tty class folder, and orders port names by their trailing
 * numbers. SystemSerialPorts chooses between the two sources. The sysfs walk drops console ttys,
 * serial ports of type 0 and entries whose driver link does not resolve or names serial8250.
 * SortSerialPorts is applied separately, by the caller.
 */
#include "platform/SerialPortList.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

// Walks back over trailing ASCII digits: for "/dev/ttyUSB12" first stops at the '1' and from_chars
// gives 12. "ttyS" has no digits and gives none; a digit run too long for unsigned long long fails
// with result_out_of_range and also gives none.
std::optional<unsigned long long> TrailingPortNumber(std::string_view name) {
    size_t first = name.size();
    while (first > 0 && name[first - 1] >= '0' && name[first - 1] <= '9') {
        --first;
    }
    if (first == name.size()) {
        return std::nullopt;
    }
    unsigned long long number = 0;
    const char* begin = name.data() + first;
    const char* end = name.data() + name.size();
    const auto [at, ec] = std::from_chars(begin, end, number);
    if (ec != std::errc() || at != end) {
        return std::nullopt;
    }
    return number;
}

// Each name's number is computed once, so the comparator never reparses. Numbered names sort
// before unnumbered ones, numbers ascending; two unnumbered names, or two equal numbers, compare
// equal and stable_sort keeps their input order. Example: {"ttyUSB10", "ttyACM", "ttyUSB2"} gives
// ttyUSB2, ttyUSB10, ttyACM.
std::vector<std::string> SortSerialPorts(std::vector<std::string> names) {
    struct Keyed {
        std::optional<unsigned long long> number;
        std::string name;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        // A braced initializer evaluates left to right, so the number is taken before the name is
        // moved out.
        keyed.push_back({TrailingPortNumber(name), std::move(name)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.number.has_value() != b.number.has_value()) {
            return a.number.has_value();
        }
        return a.number.has_value() && *a.number < *b.number;
    });
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (Keyed& k : keyed) {
        sorted.push_back(std::move(k.name));
    }
    return sorted;
}

// substr up to npos takes the rest of the text. "a::b" gives a and b, "::" gives nothing, and "a:"
// gives a, after which the text is empty and the loop ends.
std::vector<std::string> ParseSerialPortList(std::string_view text) {
    std::vector<std::string> ports;
    while (!text.empty()) {
        const size_t colon = text.find(':');
        const std::string_view item = text.substr(0, colon);
        if (!item.empty()) {
            ports.emplace_back(item);
        }
        if (colon == std::string_view::npos) {
            break;
        }
        text.remove_prefix(colon + 1);
    }
    return ports;
}

namespace {

// The first line of a small sysfs attribute, without its line end; empty when it cannot be read.
std::string ReadAttribute(const std::filesystem::path& file) {
    // When the file cannot be opened, getline fails and the empty line is returned.
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
        line.pop_back();
    }
    return line;
}

// The ttys the kernel writes its console to ("tty0 ttyS0").
std::set<std::string> ConsoleTtys(const std::filesystem::path& ttyClassFolder) {
    // A missing console/active file gives an empty set, so no tty is skipped as a console.
    std::istringstream names(ReadAttribute(ttyClassFolder / "console" / "active"));
    std::set<std::string> ttys;
    for (std::string name; names >> name;) {
        ttys.insert(name);
    }
    return ttys;
}

} // namespace

std::vector<std::string> ListTtyDevices(const std::filesystem::path& ttyClassFolder,
                                        const std::filesystem::path& devFolder) {
    namespace fs = std::filesystem;
    std::vector<std::string> ports;
    std::error_code ec;
    // A missing or unreadable folder gives an empty list instead of an exception.
    fs::directory_iterator it(ttyClassFolder, ec);
    if (ec) {
        return ports;
    }
    // Probe frames written to the console would land on a terminal or a log, not a processor.
    const std::set<std::string> console = ConsoleTtys(ttyClassFolder);
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (console.count(name) != 0) {
            continue;
        }
        // A serial port of type 0 has no UART behind it, whatever driver serves the name.
        if (ReadAttribute(entry.path() / "type") == "0") {
            continue;
        }
        // Virtual terminals, pseudo-terminals and the console have no device behind them.
        const fs::path driver = entry.path() / "device" / "driver";
        std::error_code linkError;
        // canonical follows the driver link; when the entry has no device/driver, or the link does
        // not resolve, the tty is skipped.
        const fs::path target = fs::canonical(driver, linkError);
        if (linkError) {
            continue;
        }
        if (target.filename() == "serial8250") {
            continue;
        }
        // The device path is devFolder plus the sysfs entry's name, e.g. ttyUSB0 becomes
        // /dev/ttyUSB0; the device node itself is not checked.
        ports.push_back((devFolder / entry.path().filename()).string());
    }
    // Plain string order ("ttyUSB10" before "ttyUSB2") gives the same result whatever order the
    // directory yields; numeric order comes from SortSerialPorts.
    std::sort(ports.begin(), ports.end());
    return ports;
}

std::vector<std::string> SystemSerialPorts() {
    // A variable that is set but empty gives no ports, not the machine's list.
    if (const char* list = std::getenv(kSerialPortsVariable)) {
        return ParseSerialPortList(list);
    }
    return ListTtyDevices("/sys/class/tty");
}
