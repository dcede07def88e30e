/*
 * Builds and reads the fixed 27-byte rows of a preset list, and converts a 14-byte preset name
 * between code-page bytes and display text. MakeRow writes the key, the '=' and the name at fixed
 * byte offsets over a row of blanks, then ends it with CR LF. PresetNameFromText and
 * PresetNameToText convert in the two directions for the name box.
 */
#include "dialogs/presets/PresetListText.h"

#include "dialogs/CodePageText.h"
#include "model/ValueCodes.h"

#include <algorithm>
#include <string_view>

namespace preset_list {

QString PresetKey(int preset) {
    return QString::fromStdString(PresetNumberText(preset));
}

// Trace: the key goes to bytes 5 to 7 and '=' to byte 8. Bytes 9 and 10 stay blank, the name fills
// bytes 11 to 24, and CR and LF take bytes 25 and 26.
std::string MakeRow(int preset, const PresetNameBytes& name) {
    std::string row(kRowBytes, ' ');
    const std::string key = PresetKey(preset).toStdString();
    row.replace(kKeyOffset, kKeyBytes, key);
    row[kKeyOffset + kKeyBytes] = '=';
    std::copy(name.begin(), name.end(), row.begin() + kNameOffset);
    row[kRowBytes - 2] = '\r';
    row[kRowBytes - 1] = '\n';
    return row;
}

PresetNameBytes DefaultName() {
    PresetNameBytes name;
    const std::string_view text = kDefaultName;
    std::copy(text.begin(), text.end(), name.begin());
    return name;
}

} // namespace preset_list

PresetNameBytes PresetNameFromText(const QString& text) {
    PresetNameBytes name;
    // Blanks first, so a name cut to fewer than 14 bytes leaves the rest of the field blank.
    name.fill(' ');
    const std::string bytes = CodePageTextCut(text, name.size());
    std::copy(bytes.begin(), bytes.end(), name.begin());
    return name;
}

QString PresetNameToText(const PresetNameBytes& name) {
    size_t end = name.size();
    // An all-blank name runs end down to 0 and gives empty text.
    while (end > 0 && (name[end - 1] == ' ' || name[end - 1] == '\r')) {
        --end;
    }
    return CodePageBytesToText(std::string_view(reinterpret_cast<const char*>(name.data()), end));
}
