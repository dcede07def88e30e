#pragma once

#include "connection/ExchangeLink.h"
#include "connection/ExchangeProgress.h"

#include <QString>

class UnitDownload;
class UnitUpload;

// The conversation as the exchanges and the preset and unit commands see it: their requests and
// watchdog (ExchangeLink), the progress window (ExchangeProgress), the level meters they pause,
// and the few steps of the connection they take part in. The conversation implements it, so an
// exchange can be read, and driven, without it. Every call comes on the user-interface thread.
class ExchangeHost : public ExchangeLink, public ExchangeProgress {
public:
    // The value of SetCloseOnLevelReply that makes the next level reply end a preset-file load.
    static constexpr int kCloseOnLevelReply = 12;

    // --- the level meters, whose poll stands still during an exchange ---
    virtual void StartLevelPoll() = 0;
    virtual void StopLevelPoll() = 0;
    virtual bool IsLevelPollRunning() const = 0;
    virtual void ClearMeters() = 0;

    // --- the connection's steps ---
    // The processor's image has been read on this link: from here on the user's commands and
    // exchanges go to the processor.
    virtual void SetImageRead() = 0;
    // The processor is locked: the unlock dialog opens shortly (tmLockPrompt) if it still is.
    virtual void PromptUnlockLater() = 0;
    // The processor restarts: the connection ends shortly (tmDisconnect).
    virtual void StartDisconnectTimer() = 0;
    // A preset file's commands go out from BeginFileLoad to FileCommandsSent: each answer to one
    // of them moves the progress on, and the load ends with the level reply to a poll sent after.
    virtual void BeginFileLoad() = 0;
    virtual void FileCommandsSent() = 0;
    virtual void SetCloseOnLevelReply(int value) = 0;
    // Shows the message once the reply being handled has been dealt with: a modal window opened
    // inside a reply's handler would hold the link until it closed.
    virtual void ShowInformationLater(const QString& text) = 0;

    // --- the exchanges that carry the unit transfer on ---
    virtual UnitUpload& Upload() = 0;
    virtual UnitDownload& Download() = 0;

protected:
    ExchangeHost() = default;
    ExchangeHost(const ExchangeHost&) = default;
    ExchangeHost& operator=(const ExchangeHost&) = default;
};
