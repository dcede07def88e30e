#include "dialogs/channels/ChannelNameText.h"

#include "model/ValueCodes.h"
#include "platform/CodePage.h"

std::string ChannelNameFromText(const QString& text) {
    const std::u16string wide = text.toStdU16String();
    std::string bytes;
    // Character by character, so the cut never splits one: a code page's multi-byte character
    // either fits whole or is left out with everything after it.
    for (size_t i = 0; i < wide.size();) {
        const bool pair =
            QChar::isHighSurrogate(wide[i]) && i + 1 < wide.size() && QChar::isLowSurrogate(wide[i + 1]);
        const size_t units = pair ? 2 : 1;
        const std::string one = WideToAnsi(std::u16string_view(wide).substr(i, units));
        if (bytes.size() + one.size() > kChannelNameSize) {
            break;
        }
        bytes += one;
        i += units;
    }
    return bytes;
}

ChannelNameBytes PadChannelName(const std::string& bytes) {
    ChannelNameBytes name{};
    for (size_t i = 0; i < bytes.size() && i < name.size(); ++i) {
        name[i] = static_cast<uint8_t>(bytes[i]);
    }
    return name;
}

std::string StoredChannelName(const ChannelNameBytes& name) {
    std::string bytes;
    for (uint8_t b : name) {
        if (b == 0) {
            break;
        }
        bytes += static_cast<char>(b);
    }
    return bytes;
}

QString ChannelNameToText(const std::string& bytes) {
    return QString::fromStdU16String(AnsiToWide(bytes));
}
