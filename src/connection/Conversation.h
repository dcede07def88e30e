#pragma once

#include "connection/AckState.h"
#include "connection/ChannelCopyExchange.h"
#include "connection/ConversationHosts.h"
#include "connection/ConversationTimings.h"
#include "connection/ExchangeHost.h"
#include "connection/LevelMeterPoll.h"
#include "connection/LinkSession.h"
#include "connection/PresetStoreExchange.h"
#include "connection/ReadChain.h"
#include "connection/UnitDownload.h"
#include "connection/UnitUpload.h"
#include "connection/windows/ConnectWindowPart.h"
#include "controls/OneShotTimer.h"
#include "model/ImageLayout.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <QString>

class HidBackend;
class LCmd;
class LUnitControl;

// The conversation with one processor, hosted by the main window: the protocol over the link
// session. It opens a link, greets and identifies the processor, dispatches every reply, holds
// the acknowledged exchanges (the read chain, preset store and recall, unit upload and download,
// channel copy) and hands each the acknowledges of its AckStates and the replies it takes, polls
// the level meters and ends the connection. It reaches the user interface only through the
// narrow hosts of ConversationHosts and the connect window's ConnectWindowPart; the parameter
// model is handed to it directly. The exchanges reach it only as their ExchangeHost.
//
// Everything here runs on the user-interface thread.
class Conversation : public LinkSession, public ExchangeHost {
    Q_OBJECT

public:
    static constexpr AckState kLockedAckState = AckState::Locked;
    // The interval of each of the conversation's one-shot timers.
    static constexpr int kDisconnectDelayMs = 300;
    static constexpr int kLinkBrokenDelayMs = 300;
    static constexpr int kComScanDelayMs = 1;
    static constexpr int kProcessShowDelayMs = 100;
    static constexpr int kLockPromptDelayMs = 1000;

    // hidBackend: where the USB device controller looks for the processor (hidapi in the editor).
    Conversation(ConversationHosts hosts, std::shared_ptr<HidBackend> hidBackend, QObject* parent = nullptr);
    ~Conversation() override;
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    // --- what it works with ---
    const ConversationHosts& Hosts() const override { return m_hosts; }
    // The parameter model that the read chain and the exchanges fill; it outlives the conversation's
    // use of it. Replies that would fill it are ignored until it is set.
    void SetUnitControl(LUnitControl* model) { m_model = model; }
    LUnitControl* UnitControl() const override { return m_model; }
    // The connect window; null: none yet (an absent window that shows nothing and reports no success).
    void SetConnectWindow(ConnectWindowPart* window);
    ConnectWindowPart& ConnectWindow() const { return *m_connect; }

    // --- settings ---
    void SetTimings(const ConversationTimings& timings);
    const ConversationTimings& Timings() const override { return m_timings; }

    // --- requests; without a link nothing happens ---
    // A request of that code (and one data byte) to the processor's device ID.
    void Request(uint8_t code, bool append) override;
    void Request(uint8_t code, uint8_t data0, bool append) override;
    void SendCmd(const LCmd& command, bool append) override { LinkSession::SendCmd(command, append); }
    void SetLinkTimeout(uint32_t ms) override { LinkSession::SetLinkTimeout(ms); }
    // Only 1 to 254 are taken (false otherwise): the host stores and shows the id, and the open
    // link's keep-alive goes to it.
    bool SetDeviceId(int id);

    // --- connection state ---
    bool IsLinkUp() const override { return m_linkUp != 0; }
    bool IsHelloPending() const { return m_helloPending != 0; }
    bool IsOnline() const { return m_online != 0; }
    // The processor's image has been read on this link (the lock check passed): from here on the
    // user's commands and exchanges go to the processor.
    bool IsImageRead() const { return m_imageRead; }
    void SetImageRead() override { m_imageRead = true; }
    AckState GetAckState() const override { return m_ackState; }
    // The exchange that owns `state` becomes the active one and takes the next acknowledge.
    void SetAckState(AckState state) override;
    int GetCloseOnLevelReply() const { return m_closeOnLevelReply; }
    void SetCloseOnLevelReply(int value) override { m_closeOnLevelReply = value; }

    // --- connecting ---
    // Serial, to the port of SetComPortName; USB, to the held HID device; network, through the
    // network client (whose progress the connect window shows).
    void ConnectSerial();
    void ConnectUsb();
    void ConnectNet();
    // Closes the link; when a connection was established, puts the window back offline.
    void Disconnect();

    // --- the link button and the one-shot timers ---
    void rzbMenuLinkClick();
    void StartDisconnectTimer() override;
    void tmDisconnectTimer();
    void tmLinkBrokenTimer();
    void tmComScanTimer();
    void tmProcessShowTimer();
    void tmLockPromptTimer();
    OneShotTimer& DisconnectTimer() { return m_tmDisconnect; }
    OneShotTimer& LinkBrokenTimer() { return m_tmLinkBroken; }
    OneShotTimer& ComScanTimer() { return m_tmComScan; }
    OneShotTimer& ProcessShowTimer() { return m_tmProcessShow; }
    OneShotTimer& LockPromptTimer() { return m_tmLockPrompt; }
    void PromptUnlockLater() override { m_tmLockPrompt.SetEnabled(true); }
    void ShowInformationLater(const QString& text) override;

    // --- level meters ---
    // While the poll runs it keeps the link busy, so the link's own keep-alive stands aside: a
    // window thread held up past the keep-alive's interval must not let the keep-alive (and its
    // longer time-out) go out before the overdue poll.
    void StartLevelPoll() override;
    void StopLevelPoll() override;
    bool IsLevelPollRunning() const override { return m_levels.IsRunning(); }
    const LevelMeterPoll& LevelPoll() const { return m_levels; }
    void tmInLevelDetTimer();
    void ClearMeters() override { m_levels.ClearMeters(); }

    // --- exchanges ---
    // The watchdog of an exchange under way (the read chain, a preset store or recall, a unit
    // transfer, a channel copy, a preset file) measures the processor's silence towards it, not
    // the exchange's length: every step the exchange moves on arms it, and so does every reply
    // that answers one of its requests (an acknowledge, an echo of the request's code, its data).
    // It fires only when no such answer has come for longer than the link's own time-out and
    // resends allow, plus the margin chainWatchdogMs: the processor still answers keep-alives,
    // or the line still brings frames, but nothing the exchange asked. The link is then lost.
    void ArmChainWatchdog() override;
    void StopChainWatchdog() override;
    bool IsChainWatchdogArmed() const { return m_chainWatchdog.IsEnabled(); }
    // The clock the watchdog measures the processor's silence by (unset: the steady clock). Its
    // timer still runs on real time; when it fires, the silence on this clock decides. It is
    // called on the user-interface thread only.
    using WatchdogClock = std::function<std::chrono::steady_clock::time_point()>;
    void SetWatchdogClock(WatchdogClock clock) { m_watchdogClock = std::move(clock); }

    // --- the exchanges ---
    ReadChain& Chain() { return m_readChain; }
    UnitUpload& Upload() override { return m_upload; }
    UnitDownload& Download() override { return m_download; }
    // The exchange under way: the read chain while it reads, else the one whose state was set
    // last on this link; null when none was.
    Exchange* ActiveExchange();

    // --- a preset file sent while linked ---
    // The file's commands go out from here on, and FileCommandsSent follows once all are handed
    // to the link: each answer to one of them moves the progress on, and the load ends with the
    // level reply to a poll sent after the last of them. A link lost before that tells the user
    // whether the processor holds only part of the file or all of it.
    void BeginFileLoad() override;
    void FileCommandsSent() override;
    bool IsFileLoading() const { return m_fileLoad; }
    // Every command of the file under way has been answered.
    bool IsFileTaken() const { return m_fileTaken; }
    // Requests handed to the link since the start (withheld ones not counted).
    size_t RequestCount() const override { return m_requestCount; }

    // --- the progress window, when it exists ---
    // The range and position are the conversation's; the window only shows them.
    void SetProgress(int position) override;
    void SetProgressMaximum(int maximum) override;
    int ProgressMaximum() const override { return m_progressMaximum; }
    int ProgressPosition() const override { return m_progressPosition; }
    void ShowProgressLater() override { m_tmProcessShow.SetEnabled(true); }
    void CancelProgressShow() override { m_tmProcessShow.SetEnabled(false); }
    void CloseProgress() override;

    // Replies that answered no request under way (duplicates, frames the processor sent on its
    // own) and were dropped without acting on them; each is also logged, the first few in full.
    size_t DroppedReplyCount() const { return m_droppedReplies; }

    // --- what arrives ---
    // One reply frame, as the dispatcher takes it from the open link; `answers`: the request it
    // answers, as the link judged it. A frame handed over without a link's judgement (a test's,
    // the fuzz target's) answers no request.
    void OnDeviceReply(std::span<const uint8_t> frame, ReplyAnswers answers) override;
    void OnDeviceReply(std::span<const uint8_t> frame) { OnDeviceReply(frame, kAnswersNothing); }
    void OnLinkStatus(const LinkEvent& event) override;
    // The held HID device is gone.
    void HidCtlDeviceUnplug();

    // A connection attempt over a link made elsewhere (a test's or the fuzz target's), as
    // ConnectSerial, ConnectUsb and ConnectNet make one over theirs.
    void ConnectOver(std::unique_ptr<Link> link, uint32_t helloMs, int helloRetries);

private:
    // Link glue.
    void OnLinkTrace(const LinkTraceRecord& record) override;
    void OnLinkClosed() override;

protected:
    // Every request on its way out, also without a link: the replies it asks for become awaited.
    // Until the image has been read on this link only the requests of the handshake, the lock
    // check and the read go out: nothing the user does reaches a processor that may be locked,
    // and the controls go back to the image the editor holds, so a withheld edit does not stay
    // shown as done.
    bool OnRequest(const LCmd& request) override;
    void OnSubmitted(const LCmd& request, uint64_t sequence) override;

private:
    void OpenNewLink(std::unique_ptr<Link> link, uint32_t helloMs, int helloRetries);
    void ResetConnectionState();
    void OnSocketState(TcpClient::State state);
    void LinkLost();
    void EnterLinkBroken();
    void OnChainWatchdog();
    std::chrono::steady_clock::time_point WatchdogNow() const;
    // The processor has not answered the exchange for this long: it has stopped.
    uint32_t StallLimitMs() const;
    // A reply answered a request of the exchange under way.
    void NoteProgress();
    bool ExchangeUnderWay() const;
    // The message for a link lost part-way through a file or a transfer (null: none), which
    // then counts as ended.
    const char16_t* TakeCutShortMessage();
    uint32_t OnlineTimeout() const;
    QString Text(const char16_t* key) const;
    // The exchange that owns an acknowledge state, and the one that takes replies of a code.
    Exchange* OwnerOf(AckState state);
    Exchange* ExchangeFor(uint8_t code);
    // Whether an acknowledge that answers this request is the one of the request that entered the
    // acknowledge state under way.
    bool AcknowledgesStateRequest(ReplyAnswers answers) const;
    // Puts the image held before the read back into the model and the controls.
    void RestoreImageBeforeRead();

    // Reply handlers.
    // `answers`: the request the reply answers, as for OnDeviceReply.
    void Dispatch(const LCmd& reply, ReplyAnswers answers);
    void DropReply(const LCmd& reply);
    void OnAcknowledge();
    void OnHelloReply();
    void OnIdentityReply(const LCmd& reply);
    void OnLevelReply(const LCmd& reply, ReplyAnswers answers);

    ConversationHosts m_hosts;
    ConversationStateHost& m_state;
    ConversationViewHost& m_view;
    ConversationWindowsHost& m_windows;
    ConnectWindowPart* m_connect;
    LUnitControl* m_model = nullptr;
    ConversationTimings m_timings;

    int m_helloPending = 0;
    int m_linkUp = 0;
    int m_online = 0;
    AckState m_ackState = AckState::Idle;
    int m_closeOnLevelReply = 0;
    bool m_replyRejected = false;
    // From the hello reply until the identity reply.
    bool m_identityPending = false;
    // Password submissions whose verdict has not come yet.
    int m_verdictsAwaited = 0;
    size_t m_droppedReplies = 0;
    static constexpr size_t kDroppedRepliesLogged = 20;
    static constexpr size_t kDroppedRepliesLogEvery = 1000;
    // When the exchange under way last heard from the processor.
    std::chrono::steady_clock::time_point m_lastProgress;
    WatchdogClock m_watchdogClock;
    bool m_imageRead = false;
    // The image the editor held when the link came up, until the processor's is read.
    std::optional<UnitImage> m_imageBeforeRead;
    bool m_restorePending = false;
    bool m_fileLoad = false;
    bool m_fileTaken = false;
    // From BeginFileLoad to FileCommandsSent: what is submitted is the file's.
    bool m_fileBeginning = false;
    // The numbers the link gave the file's first and last command (first 0: none went). The link
    // numbers its own keep-alives from the same count, so one may come just before the first.
    uint64_t m_fileFirstSequence = 0;
    uint64_t m_fileLastSequence = 0;
    // The number the open link gave the request submitted last.
    uint64_t m_lastSequence = 0;
    // The number of the request that entered the acknowledge state under way (0: not sent yet).
    uint64_t m_ackRequestSequence = 0;
    size_t m_requestCount = 0;
    int m_progressMaximum = 0;
    int m_progressPosition = 0;
    // lbStatus says "Detect HID": the USB device was found while no link used it.
    bool m_statusDetectHid = false;

    ReadChain m_readChain{*this};
    PresetStoreExchange m_presetStore{*this, m_readChain};
    ChannelCopyExchange m_channelCopy{*this, m_readChain};
    UnitUpload m_upload{*this};
    UnitDownload m_download{*this};
    // The exchange whose state was set last; cleared with the link.
    Exchange* m_activeExchange = nullptr;

    LevelMeterPoll m_levels;
    OneShotTimer m_tmDisconnect;
    // tmDisconnect closes the link only once the requests handed over before it have gone out.
    bool m_sendBeforeDisconnect = false;
    OneShotTimer m_tmLinkBroken;
    OneShotTimer m_tmComScan;
    OneShotTimer m_tmProcessShow;
    OneShotTimer m_tmLockPrompt;
    OneShotTimer m_chainWatchdog;
};
