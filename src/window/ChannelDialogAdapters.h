#pragma once

#include "dialogs/channels/ChannelCopyHost.h"
#include "dialogs/channels/ChannelNameHost.h"
#include "dialogs/channels/LinkSelectionHost.h"
#include "dialogs/channels/TestSignalHost.h"

#include <QObject>

class TfmMain;

// The main window's side of the channel dialogs: one small object per host interface, each
// forwarding to the editors, the model or the conversation. They live as children of the main
// window, made with the dialogs.

class LinkSelectionAdapter : public QObject, public LinkSelectionHost {
public:
    explicit LinkSelectionAdapter(TfmMain& main);

    QString GetLangText(QStringView key) const override;
    int GetChannelLinkMask(int ch) const override;
    void SetLinkCaption(int master, int ch) override;
    void CopyChannelSettings(int source, int destination, bool reread) override;
    void SetLinkGroup(int ch, int mask) override;
    void ReloadAfterLink() override;
    void SetOverlayButtonsVisible(int ch, bool visible) override;
    void ShowGainPage() override;

private:
    TfmMain& m_main;
};

class ChannelNamesAdapter : public QObject, public ChannelNameHost {
public:
    explicit ChannelNamesAdapter(TfmMain& main);

    QString GetLangText(QStringView key) const override;
    ChannelNameBytes GetChannelName(int ch) const override;
    void RenameChannel(int ch, const ChannelNameBytes& name) override;

private:
    TfmMain& m_main;
};

class ChannelCopyAdapter : public QObject, public ChannelCopyHost {
public:
    explicit ChannelCopyAdapter(TfmMain& main);

    QString GetLangText(QStringView key) const override;
    void CopyChannelSettings(int source, int destination, bool reread) override;
    void StopLevelPoll() override;
    // Only while a processor is online: without one there are no levels to read.
    void StartLevelPoll() override;

private:
    TfmMain& m_main;
};

class TestSignalAdapter : public QObject, public TestSignalHost {
public:
    explicit TestSignalAdapter(TfmMain& main);

    QString GetLangText(QStringView key) const override;
    bool IsUiUpdating() const override;
    int GetDeviceId() const override;
    void SendCmd(const LCmd& command, bool append) override;

private:
    TfmMain& m_main;
};
