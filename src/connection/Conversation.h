#pragma once

#include "connection/AckState.h"
#include "connection/ChannelCopyExchange.h"
#include "connection/ConnectWindowPart.h"
#include "connection/ConversationHosts.h"
#include "connection/ConversationTimings.h"
#include "connection/LevelMeterPoll.h"
#include "connection/PresetStoreExchange.h"
#include "connection/ReadChain.h"
#include "connection/UnitDownload.h"
#include "connection/UnitUpload.h"
#include "controls/OneShotTimer.h"
#include "link/Link.h"
#include "link/LinkOwner.h"
#include "platform/TcpClient.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <QEvent>
#include <QObject>
#include <QString>

class HidBackend;
class LCmd;
class LUnitControl;
class UsbDeviceController;

// The conversation with one processor, hosted by the main window: it owns the open link (at most
// one, serial, USB or network), the network client and the USB device controller; it opens a link,
// greets and identifies the processor, dispatches every reply, holds the acknowledged exchanges
// (the read chain, preset store and recall, unit upload and download, channel copy) and hands
// each the acknowledges of its AckStates and the replies it takes, polls the level meters and
// ends the connection. It reaches the user interface only through the narrow hosts of ConversationHosts and
// the connect window's ConnectWindowPart; the parameter model is handed to it directly.
//
// The links' workers hand replies and events over as posted events (WM_LINK_REPLY and
// WM_LINK_EVENT, tagged with the link's generation); those of a link that is closed or replaced
// are dropped. A worker waits for its reply to be dispatched; Close releases it, so closing a link
// from a reply handler never deadlocks.
//
// Everything here runs on the user-interface thread except the LinkOwner calls.
class Conversation : public QObject, public LinkOwner {
    Q_OBJECT

public:
    static constexpr QEvent::Type kReplyEventType = static_cast<QEvent::Type>(WM_LINK_REPLY);
    static constexpr QEvent::Type kStatusEventType = static_cast<QEvent::Type>(WM_LINK_EVENT);
    // The value of CloseOnLevelReply that makes the next level reply end a preset-file load.
    static constexpr int kCloseOnLevelReply = 12;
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
    const ConversationHosts& Hosts() const { return m_hosts; }
    // The parameter model that the read chain and the exchanges fill; it outlives the conversation's
    // use of it. Replies that would fill it are ignored until it is set.
    void SetUnitControl(LUnitControl* model) { m_model = model; }
    LUnitControl* UnitControl() const { return m_model; }
    // The connect window; null: a stand-in that shows nothing and reports no success.
    void SetConnectWindow(ConnectWindowPart* window);
    ConnectWindowPart& ConnectWindow() const { return *m_connect; }

    // --- settings ---
    void SetTimings(const ConversationTimings& timings);
    const ConversationTimings& Timings() const { return m_timings; }

    // --- requests and the open link's settings; without a link nothing happens ---
    void SendCmd(const LCmd& command, bool append);
    // A request of that code (and one data byte) to the processor's device ID.
    void Request(uint8_t code, bool append);
    void Request(uint8_t code, uint8_t data0, bool append);
    void SetLinkTimeout(uint32_t ms);
    void SetLinkRetries(int n);
    // 1 stops the keep-alive, 0 runs it.
    void SuspendKeepAlive(int flag);
    // Only 1 to 254 are taken (false otherwise): the host stores and shows the id, and the open
    // link's keep-alive goes to it.
    bool SetDeviceId(int id);

    // --- connection state ---
    bool IsLinkUp() const { return m_linkUp != 0; }
    bool IsHelloPending() const { return m_helloPending != 0; }
    bool IsOnline() const { return m_online != 0; }
    AckState GetAckState() const { return m_ackState; }
    // The exchange that owns `state` becomes the active one and takes the next acknowledge.
    void SetAckState(AckState state);
    int GetCloseOnLevelReply() const { return m_closeOnLevelReply; }
    void SetCloseOnLevelReply(int value) { m_closeOnLevelReply = value; }
    bool HasLink() const { return m_link != nullptr; }
    std::optional<LinkKind> OpenLinkKind() const;
    // The open link (null without one); for the owner's tests and diagnostics.
    Link* OpenLink() const { return m_link.get(); }

    // --- connecting ---
    // The serial port of the next ConnectSerial: a device path (/dev/ttyUSB0); it is also what
    // lbConInterface shows while online.
    void SetComPortName(std::string path) { m_comPortName = std::move(path); }
    const std::string& GetComPortName() const { return m_comPortName; }
    // The network client is a plain socket whose own thread connects and reads: every block it
    // receives goes straight to the open network link, whose worker writes through it. Neither
    // side waits for the user-interface thread; only its progress ("Network Connecting",
    // "Connecting IP:") is handed to the connect window here.
    //
    // Where the network client connects: a dotted IPv4 address (empty: nowhere) and a port.
    void SetNetworkEndpoint(std::string ipv4, uint16_t port);
    const std::string& GetNetworkAddress() const { return m_netAddress; }
    // Before every scan: starts the network client unless it is connecting or connected.
    void StartNetworkLink();
    // The network setup: drops the client's connection and connects it to `ipv4` anew.
    void ReconnectSocket(std::string ipv4);
    TcpClient& NetworkClient() { return *m_tcpClient; }
    bool HasHidDevice() const;
    UsbDeviceController& UsbController() { return *m_usb; }

    void ConnectSerial();
    void ConnectUsb();
    void ConnectNet();
    // Closes the link; when a connection was established, puts the window back offline.
    void Disconnect();
    // At exit: closes the open link and the network client and touches nothing of the window.
    void CloseAllLinks();

    // --- the link button and the one-shot timers ---
    void rzbMenuLinkClick();
    void StartDisconnectTimer();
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

    // --- level meters ---
    void StartLevelPoll() { m_levels.Start(); }
    void StopLevelPoll() { m_levels.Stop(); }
    bool IsLevelPollRunning() const { return m_levels.IsRunning(); }
    void tmInLevelDetTimer();
    void ClearMeters() { m_levels.ClearMeters(); }

    // --- exchanges ---
    // An exchange under way (the read chain, a preset store or recall, a unit transfer) arms the
    // watchdog at every step; when it expires while the link is idle and the exchange has not
    // moved, the exchange has stalled and the link is treated as lost.
    void ArmChainWatchdog();
    void StopChainWatchdog();
    bool IsChainWatchdogArmed() const { return m_chainWatchdog.IsEnabled(); }

    // --- the exchanges ---
    ReadChain& Chain() { return m_readChain; }
    UnitUpload& Upload() { return m_upload; }
    UnitDownload& Download() { return m_download; }
    // The exchange under way: the read chain while it reads, else the one whose state was set
    // last on this link; null when none was.
    Exchange* ActiveExchange();

    // --- the progress window, when it exists ---
    void SetProgress(int position);
    void SetProgressMaximum(int maximum);
    int ProgressMaximum() const;
    void CloseProgress();
    // Back to the editor's own folder (a file dialog may have moved it).
    static void RestoreWorkingFolder();

    // --- what arrives ---
    // One reply frame, as the dispatcher takes it from the open link.
    void OnDeviceReply(std::span<const uint8_t> frame);
    void OnLinkStatus(const LinkEvent& event);
    // One input report of the held HID device (user-interface thread).
    void HidCtlDeviceData(std::span<const uint8_t> report);
    // The held HID device is gone.
    void HidCtlDeviceUnplug();

    // --- LinkOwner: called by the links' workers ---
    void PostLinkReply(LinkReply reply) override;
    void PostLinkEvent(LinkEvent event) override;
    void TraceLink(LinkTraceRecord record) override;

protected:
    bool event(QEvent* event) override;

private:
    // Link glue.
    void OpenNewLink(std::unique_ptr<Link> link, uint32_t helloMs, int helloRetries);
    void CloseLink();
    void ResetConnectionState();
    bool IsCurrent(uint32_t generation) const;
    void HandleReply(const LinkReply& reply);
    void HandleTrace(const LinkTraceRecord& record);
    void OnSocketState(TcpClient::State state);
    void LinkLost();
    void EnterLinkBroken();
    void OnChainWatchdog();
    bool ExchangeUnderWay() const;
    uint32_t OnlineTimeout() const;
    QString Text(const char16_t* key) const;
    // The exchange that owns an acknowledge state, and the one that takes replies of a code.
    Exchange* OwnerOf(AckState state);
    Exchange* ExchangeFor(uint8_t code);

    // Reply handlers.
    void Dispatch(const LCmd& reply);
    void OnAcknowledge();
    void OnHelloReply();
    void OnIdentityReply(const LCmd& reply);
    void OnLevelReply(const LCmd& reply);

    ConversationHosts m_hosts;
    ConversationStateHost& m_state;
    ConversationViewHost& m_view;
    ConversationWindowsHost& m_windows;
    ConnectWindowPart* m_connect;
    LUnitControl* m_model = nullptr;
    ConversationTimings m_timings;

    std::unique_ptr<Link> m_link;
    std::shared_ptr<TcpClient> m_tcpClient;
    std::unique_ptr<UsbDeviceController> m_usb;
    std::string m_comPortName;
    std::string m_netAddress;
    uint16_t m_netPort = 9761;

    int m_helloPending = 0;
    int m_linkUp = 0;
    int m_online = 0;
    AckState m_ackState = AckState::Idle;
    int m_closeOnLevelReply = 0;
    bool m_replyRejected = false;

    ReadChain m_readChain{*this};
    PresetStoreExchange m_presetStore{*this, m_readChain};
    ChannelCopyExchange m_channelCopy{*this, m_readChain};
    UnitUpload m_upload{*this};
    UnitDownload m_download{*this};
    // The exchange whose state was set last; cleared with the link.
    Exchange* m_activeExchange = nullptr;

    LevelMeterPoll m_levels;
    OneShotTimer m_tmDisconnect;
    OneShotTimer m_tmLinkBroken;
    OneShotTimer m_tmComScan;
    OneShotTimer m_tmProcessShow;
    OneShotTimer m_tmLockPrompt;
    OneShotTimer m_chainWatchdog;
};
