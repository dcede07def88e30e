#pragma once

#include "dialogs/channels/ChannelNameText.h"

#include <QString>
#include <QStringView>

// What the channel name box and the name list need of the main window.
class ChannelNameHost {
public:
    virtual ~ChannelNameHost() = default;

    virtual QString GetLangText(QStringView key) const = 0;
    // Channel ch's stored name (a ChannelIndex).
    virtual ChannelNameBytes GetChannelName(int ch) const = 0;
    // Shows the name on the routing page and the page button, stores it and sends it.
    virtual void RenameChannel(int ch, const ChannelNameBytes& name) = 0;

protected:
    ChannelNameHost() = default;
    ChannelNameHost(const ChannelNameHost&) = default;
    ChannelNameHost& operator=(const ChannelNameHost&) = default;
};
