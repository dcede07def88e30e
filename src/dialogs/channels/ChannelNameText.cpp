/*
 * Converts channel names between text, code-page bytes cut to kChannelNameSize, and the fixed
 * ChannelNameBytes array. The array is zero-padded on the way in and read up to its first zero
 * byte on the way out.
 */
#include "dialogs/channels/ChannelNameText.h"

#include "dialogs/CodePageText.h"

std::string ChannelNameFromText(const QString& text) {
    return CodePageTextCut(text, kChannelNameSize);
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
    return CodePageBytesToText(bytes);
}
