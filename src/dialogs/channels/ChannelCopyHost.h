#pragma once

#include <QString>
#include <QStringView>

// What the channel copy dialog needs of the main window.
class ChannelCopyHost {
public:
    virtual ~ChannelCopyHost() = default;

    virtual QString GetLangText(QStringView key) const = 0;
    // Copies source's settings onto destination (ChannelIndex values of one side); reread brings
    // the controls up to date afterwards.
    virtual void CopyChannelSettings(int source, int destination, bool reread) = 0;
    // The 300 ms level-meter poll.
    virtual void StopLevelPoll() = 0;
    virtual void StartLevelPoll() = 0;

protected:
    ChannelCopyHost() = default;
    ChannelCopyHost(const ChannelCopyHost&) = default;
    ChannelCopyHost& operator=(const ChannelCopyHost&) = default;
};
