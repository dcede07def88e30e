#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Lengths in a HID device's reports: that of its output reports, which every report written to it
// must have, and that of the frame an input report carries.
namespace hid_report {

// The longest output report a report descriptor declares, in bytes, without the report ID byte;
// nothing when the descriptor declares no output report or is cut short.
std::optional<size_t> OutputReportLength(std::span<const uint8_t> descriptor);

// The output report length of the hidraw device at `path` (/dev/hidrawN), from the report
// descriptor the kernel publishes for it; nothing for any other path or an unreadable descriptor.
std::optional<size_t> ProbeHidrawOutputLength(const std::string& path);

// The frame an input report carries: one report holds one frame, LEN + 8 bytes, and the rest is
// filler. A report too short to hold LEN, or shorter than its LEN claims, is taken as it is.
std::span<const uint8_t> FrameInReport(std::span<const uint8_t> report);

} // namespace hid_report
