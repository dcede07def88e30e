#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

// Text typed for the processor goes out as a fixed-width byte field in the current 8-bit code
// page (channel names, preset names, passwords). These are the two directions of that road.

// The text in the current code page, cut to at most maxBytes at a character boundary: a
// double-byte character that does not fit whole is left out with everything after it, so the
// field never ends in a lone lead byte.
std::string CodePageTextCut(const QString& text, size_t maxBytes);
// Bytes of the current code page as text for the screen.
QString CodePageBytesToText(std::string_view bytes);
