/*
 * Turns a channel index into its display name from ChannelSuffix, or into that name's last
 * character, giving empty text when IsChannel refuses the index.
 */
#include "dialogs/channels/ChannelLabels.h"

#include "model/Channels.h"

QString ChannelSuffixText(int ch) {
    if (!IsChannel(ch)) {
        return {};
    }
    const std::string_view suffix = ChannelSuffix[static_cast<size_t>(ch)];
    return QString::fromLatin1(suffix.data(), static_cast<qsizetype>(suffix.size()));
}

QString ChannelTailText(int ch) {
    return ChannelSuffixText(ch).right(1);
}
