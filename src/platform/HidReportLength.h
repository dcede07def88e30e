#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The length of a HID device's output reports, which every report written to it must have.
namespace hid_report {

// The longest output report a report descriptor declares, in bytes, without the report ID byte;
// nothing when the descriptor declares no output report or is cut short.
std::optional<size_t> OutputReportLength(std::span<const uint8_t> descriptor);

// The output report length of the hidraw device at `path` (/dev/hidrawN), from the report
// descriptor the kernel publishes for it; nothing for any other path or an unreadable descriptor.
std::optional<size_t> ProbeHidrawOutputLength(const std::string& path);

} // namespace hid_report
