#pragma once

#include "model/UnitHost.h"

#include <cstddef>
#include <string>

#include <QString>

// One row of a preset list, 27 bytes in the 8-bit code page: 5 blanks, the key ("F00", "U01" to
// "U20"), "=", 2 blanks, the 14 name bytes padded with blanks, CR, LF. Positions count bytes,
// so a name of double-byte characters still fills exactly its 14.
namespace preset_list {

inline constexpr size_t kRowBytes = 27;
inline constexpr size_t kKeyOffset = 5;
inline constexpr size_t kKeyBytes = 3;
inline constexpr size_t kNameOffset = 11;
inline constexpr size_t kNameBytes = 14;
inline constexpr char kDefaultName[] = "Default Preset";

// "F00" for preset 0, "U01" to "U20" for presets 1 to 20.
QString PresetKey(int preset);
// A whole row for that preset and name.
std::string MakeRow(int preset, const PresetNameBytes& name);
// "Default Preset", as every row starts.
PresetNameBytes DefaultName();

} // namespace preset_list

// The typed name in the current code page, cut to 14 bytes at a character boundary and padded
// with blanks.
PresetNameBytes PresetNameFromText(const QString& text);
// A stored name for the name box: its text without trailing blanks and carriage returns.
QString PresetNameToText(const PresetNameBytes& name);
