#pragma once

#include "connection/ConversationTimings.h"
#include "connection/LevelMeterPoll.h"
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

class ConversationHost;
class HidBackend;
class LCmd;
class UnitTransferHooks;
class UsbDeviceController;

// The conversation with one processor, hosted by the main window: it owns the open link (at most
// one, serial, USB or network), the network client and the USB device controller; it opens a link,
// greets and identifies the processor, reads its presets and its parameter image, dispatches every
// reply, advances the acknowledged exchanges (AckState), polls the level meters and ends the
// connection. It reaches the window only through ConversationHost.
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
    static constexpr int kLockedAckState = 8;
    // The interval of each of the conversation's one-shot timers.
    static constexpr int kDisconnectDelayMs = 300;
    static constexpr int kLinkBrokenDelayMs = 300;
    static constexpr int kComScanDelayMs = 1;
    static constexpr int kProcessShowDelayMs = 100;
    static constexpr int kLockPromptDelayMs = 1000;

    // hidBackend: where the USB device controller looks for the processor (hidapi in the editor).
    Conversation(ConversationHost& host, std::shared_ptr<HidBackend> hidBackend, QObject* parent = nullptr);
    ~Conversation() override;
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    // --- settings ---
    void SetTimings(const ConversationTimings& timings);
    const ConversationTimings& Timings() const { return m_timings; }
    // The unit transfer's steps; null: its replies are ignored.
    void SetTransferHooks(UnitTransferHooks* hooks) { m_hooks = hooks; }

    // --- requests and the open link's settings; without a link nothing happens ---
    void SendCmd(const LCmd& command, bool append);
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
    int GetAckState() const { return m_ackState; }
    void SetAckState(int state) { m_ackState = state; }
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
    // watchdog at every step it moves on; when it expires and the exchange has not moved, the
    // exchange has stalled and the link is treated as lost. A request still under way then gets
    // one more wait of the link's time-out, no more.
    void ArmChainWatchdog();
    void StopChainWatchdog();
    bool IsChainWatchdogArmed() const { return m_chainWatchdog.IsEnabled(); }
    // A reply that does not fit its layout (too short, an index out of range): once the
    // dispatch has returned, the link is treated as lost. For the unit transfer's handlers.
    void RejectReply() { m_replyRejected = true; }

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
    void OnChainWatchdog();
    bool ExchangeUnderWay() const;
    void Request(uint8_t code, bool append);
    void Request(uint8_t code, uint8_t data0, bool append);
    uint32_t OnlineTimeout() const;
    QString Text(const char16_t* key) const;
    static void RestoreWorkingFolder();

    // The progress window, when it exists.
    void SetProgress(int position);
    void SetProgressMaximum(int maximum);
    int ProgressMaximum() const;
    void CloseProgress();

    // Reply handlers.
    void Dispatch(const LCmd& reply);
    void OnAcknowledge();
    void OnHelloReply();
    void OnIdentityReply(const LCmd& reply);
    void OnLockStatusReply(const LCmd& reply);
    void OnPresetFlagsReply(const LCmd& reply);
    void OnPresetNumberReply(const LCmd& reply);
    void OnPresetNameReply(const LCmd& reply);
    void OnImageChunkReply(const LCmd& reply);
    void FinishImageRead();
    void OnDeviceInfoReply(const LCmd& reply);
    void OnLevelReply(const LCmd& reply);

    ConversationHost& m_host;
    ConversationTimings m_timings;
    UnitTransferHooks* m_hooks = nullptr;

    std::unique_ptr<Link> m_link;
    std::shared_ptr<TcpClient> m_tcpClient;
    std::unique_ptr<UsbDeviceController> m_usb;
    std::string m_comPortName;
    std::string m_netAddress;
    uint16_t m_netPort = 9761;

    int m_helloPending = 0;
    int m_linkUp = 0;
    int m_online = 0;
    int m_ackState = 0;
    int m_closeOnLevelReply = 0;
    // From the hello reply to the end of the image read (not while the unlock dialog is awaited).
    bool m_readChainActive = false;
    bool m_replyRejected = false;
    // The watchdog expired with a request under way and waits once more for it.
    bool m_chainWatchdogGraceGiven = false;

    LevelMeterPoll m_levels;
    OneShotTimer m_tmDisconnect;
    OneShotTimer m_tmLinkBroken;
    OneShotTimer m_tmComScan;
    OneShotTimer m_tmProcessShow;
    OneShotTimer m_tmLockPrompt;
    OneShotTimer m_chainWatchdog;
};
