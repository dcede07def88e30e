#include "NullUnitHost.h"
#include "connection/Conversation.h"
#include "connection/ConversationHosts.h"
#include "link/Link.h"
#include "link/LinkProfile.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "platform/HidBackend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include <QCoreApplication>

// Any sequence of reply frames handed to the reply dispatcher of a conversation whose link leads
// nowhere: in a connection attempt, online, during a unit upload or download, in any
// acknowledge state. Nothing may crash, and no reply may make more than a few requests: a
// processor that answers twice or sends frames of its own must not multiply them.
//
// Input: byte 0 picks the starting point, byte 1 its detail; then records of a source selector
// (odd: another device ID), a command code, a length and that many data bytes.

namespace {

constexpr uint8_t kDeviceId = 1;
// The most requests one reply makes: the next step of its exchange, and at the end of one the
// closing keep-alive or restart.
constexpr size_t kRequestsPerReply = 2;
constexpr size_t kMaxReplyData = 254; // LEN = data + 1 fits one byte

// A device that takes every frame and never answers.
class NowhereTransport final : public LinkTransport {
public:
    bool Open(LinkByteSink&) override { return true; }
    bool Send(std::span<const uint8_t>) override { return true; }
    void Detach() override {}
    void Close() override {}
};

class NowhereLink final : public Link {
public:
    explicit NowhereLink(LinkOwner& owner)
        : Link(owner, std::make_shared<NowhereTransport>(), link_profile::kNet, kDeviceId) {}
};

class NoHid final : public HidBackend {
public:
    std::vector<HidDeviceInfo> Enumerate(uint16_t, uint16_t) override { return {}; }
    std::unique_ptr<HidDevice> Open(const std::string&) override { return nullptr; }
};

// The main window as the conversation sees it, showing nothing.
class NullHosts final : public ConversationStateHost,
                        public ConversationViewHost,
                        public LevelMeterHost,
                        public ConversationWindowsHost {
public:
    QString GetLangText(QStringView) const override { return {}; }
    int GetDeviceId() const override { return kDeviceId; }
    void StoreDeviceId(int) override {}
    int GetPresetNumber() const override { return presetNumber; }
    void SetPresetNumber(int number) override { presetNumber = number; }
    void ShowUnitImage() override {}
    void HideSectionParameter() override {}

    QString GetStatusText() const override { return {}; }
    void SetStatusText(const QString&) override {}
    void SetInterfaceText(const QString&) override {}
    void SetLinkButtonText(const QString&) override {}
    void SetLinkButtonDown(bool) override {}
    void SetLinkControlsEnabled(bool) override {}
    void SetConnectMenuCaption(const QString&) override {}
    void ResetCaption() override {}
    bool IsMainWindowVisible() const override { return false; }
    void SetMainWindowEnabled(bool) override {}

    bool SetMeterPosition(std::string_view, int) override { return true; }
    LevelMeterInputs GetLevelMeterInputs() const override { return {}; }

    void ShowInformation(const QString&) override {}
    TfmProcess* ProcessWindow() override { return nullptr; }
    TfmHidData* TraceWindow() override { return nullptr; }
    void ShowUnlockDialog() override {}
    void CloseUnlockDialog() override {}
    void SetUnlockResult(int) override {}

    ConversationHosts Hosts() { return {*this, *this, *this, *this}; }

    int presetNumber = 0;
};

class CountingConversation final : public Conversation {
public:
    using Conversation::Conversation;

    void Attempt() {
        // Waits long enough that no time-out or keep-alive of the link reaches us meanwhile.
        ConversationTimings timings;
        timings.helloNetMs = 600000;
        timings.identityMs = 600000;
        timings.onlineOtherMs = 600000;
        timings.exchangeMs = 600000;
        timings.rereadMs = 600000;
        timings.keepAliveIntervalMs = 600000;
        timings.chainWatchdogMs = 0;
        SetTimings(timings);
        ConnectOver(std::make_unique<NowhereLink>(*this), timings.helloNetMs, 0);
    }

    size_t requests = 0;
    uint8_t lastCode = 0;
    // The number the link gave the request handed to it last (0: none yet).
    uint64_t lastNumber = 0;

    // What the link would judge a reply to answer: the request handed over last, or none. A
    // closed link answers nothing.
    ReplyAnswers Answers(bool answersLast) const {
        return answersLast && HasLink() && lastNumber != 0 ? ReplyAnswers{lastCode, lastNumber}
                                                           : kAnswersNothing;
    }

protected:
    bool OnRequest(const LCmd& request) override {
        const bool goes = Conversation::OnRequest(request);
        requests += goes ? 1 : 0;
        if (goes) {
            lastCode = request.GetCommand();
        }
        return goes;
    }
    void OnSubmitted(const LCmd& request, uint64_t sequence) override {
        Conversation::OnSubmitted(request, sequence);
        lastNumber = sequence;
    }
};

// LCmd keeps its data builders for the command classes; a reply is one more such class.
class ReplyCommand final : public LCmd {
public:
    ReplyCommand(uint8_t code, std::span<const uint8_t> data) {
        Set(0, code);
        AddBytes(data.data(), data.size());
    }
};

BSTM ReplyFrame(uint8_t source, uint8_t code, std::span<const uint8_t> data) {
    BSTM bytes = ReplyCommand(code, data).ToBytes();
    bytes[2] = source;
    bytes[3] = 0;
    uint8_t x = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        x ^= bytes[i];
    }
    bytes.back() = x;
    return bytes;
}

void Reply(CountingConversation& c, uint8_t code, std::span<const uint8_t> data) {
    c.OnDeviceReply(ReplyFrame(kDeviceId, code, data), c.Answers(true));
}

void GoOnline(CountingConversation& c) {
    static constexpr uint8_t kIdentity[] = {'N', 'a', 'r', 'v', 'o', ' ', 'V', '0', '2', '0'};
    Reply(c, cmd::kHello, {});
    Reply(c, cmd::kIdentity, kIdentity);
}

void Start(CountingConversation& c, LUnitControl& model, uint8_t how, uint8_t detail) {
    c.Attempt();
    switch (how % 6) {
    case 0: // waiting for the hello reply
        return;
    case 1: // online, the lock status asked
        GoOnline(c);
        return;
    case 2: { // locked, the unlock dialog's password and preset flags sent
        GoOnline(c);
        const uint8_t locked[] = {0, 0, 0, 0, 0, 1};
        Reply(c, cmd::kLockStatus, locked);
        const uint8_t password[4] = {'1', '2', '3', '4'};
        c.SendCmd(CM_MCS_PASS_SUBMIT(kDeviceId, password), true);
        c.SendCmd(CM_MCS_CMD(kDeviceId, cmd::kPresetFlags), true);
        return;
    }
    case 3: // a unit upload, its DeviceInfo asked
        GoOnline(c);
        for (int k = 0; k < LUnitControl::kPresetCount; ++k) {
            if ((detail >> (k % 8)) & 1) {
                model.SetPresetUsed(k);
            }
        }
        c.Upload().SetUploadPreset(1 + detail % LUnitControl::kPresetCount);
        c.Upload().Begin();
        return;
    case 4: { // a unit download, its start sent
        GoOnline(c);
        PresetRecords records{};
        for (size_t k = 0; k < records.size(); ++k) {
            if ((detail >> (k % 8)) & 1) {
                records[k][0] = static_cast<uint8_t>(k + 1);
                records[k][1] = filefmt::kStoredMark;
            }
        }
        c.Download().Begin(LUnitControl::DeviceInfoBytes{}, records);
        c.SetAckState(AckState::DownloadStart);
        return;
    }
    default: // online, in any acknowledge state
        GoOnline(c);
        c.SetAckState(static_cast<AckState>(detail % 11));
        return;
    }
}

std::filesystem::path g_folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    // The dropped replies' log lines would bury the fuzzer's own output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    g_folder = std::filesystem::current_path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    NullHosts hosts;
    NullUnitHost unitHost;
    LUnitControl model(unitHost);
    CountingConversation conversation(hosts.Hosts(), std::make_shared<NoHid>());
    conversation.SetUnitControl(&model);
    Start(conversation, model, data[0], data[1]);

    size_t at = 2;
    while (at + 3 <= size) {
        const uint8_t source = (data[at] & 1) != 0 ? kDeviceId + 1 : kDeviceId;
        // Bit 1: the link took the reply for the answer to the request handed over last.
        const ReplyAnswers answers = conversation.Answers((data[at] & 2) != 0);
        const uint8_t code = data[at + 1];
        const size_t length = std::min<size_t>({data[at + 2], kMaxReplyData, size - at - 3});
        const std::span<const uint8_t> replyData(data + at + 3, length);
        at += 3 + length;
        const size_t before = conversation.requests;
        conversation.OnDeviceReply(ReplyFrame(source, code, replyData), answers);
        if (conversation.requests - before > kRequestsPerReply) {
            __builtin_trap();
        }
    }
    // The end of a read and a disconnect make the program's own folder current; the fuzzer's
    // corpus paths are relative to the folder it was started in.
    std::error_code ignored;
    std::filesystem::current_path(g_folder, ignored);
    return 0;
}
