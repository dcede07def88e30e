// The reply dispatcher of the conversation: the handshake, and the hand-over of acknowledges and
// replies to the exchange that owns them.
#include "connection/Conversation.h"
#include "connection/windows/TfmProcess.h"
#include "model/LUnitControl.h"

#include <algorithm>
#include <string>
#include <string_view>

#include <QMetaObject>
#include <QtGlobal>

namespace {

constexpr std::string_view kUnitName = "Narvo";
constexpr std::string_view kUnitVersion = "Narvo V020";

bool StartsWith(const std::vector<uint8_t>& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// Whether a reply answers a request of an exchange. The keep-alive and the level poll go on beside
// every exchange, so what answers them says nothing of it.
bool AnswersExchange(ReplyAnswers answers) {
    return !answers.Nothing() && answers.code != cmd::kKeepAlive && answers.code != cmd::kLevels;
}

// What may go to the processor before its image has been read on the link: the handshake, the
// lock check and its password, the read itself, the keep-alive, the farewell and the levels.
bool BelongsToTheRead(uint8_t code) {
    switch (code) {
    case cmd::kHello:
    case cmd::kFarewell:
    case cmd::kKeepAlive:
    case cmd::kIdentity:
    case cmd::kCurrentPreset:
    case cmd::kPresetFlags:
    case cmd::kReadImageChunk:
    case cmd::kReadPresetName:
    case cmd::kLockStatus:
    case cmd::kPassSubmit:
    case cmd::kLevels:
        return true;
    default:
        return false;
    }
}

// The request whose acknowledge moves an acknowledge state on: the one the exchange sent when it
// entered the state. A re-read is entered by a channel copy or by a keep-alive of its own.
bool AcknowledgedRequest(AckState state, int request) {
    switch (state) {
    case AckState::Recall:
        return request == cmd::kRecall;
    case AckState::StoreName:
        return request == cmd::kPresetName;
    case AckState::StoreSettings:
        return request == cmd::kStore;
    case AckState::FactoryDefault:
    case AckState::DownloadStart:
        return request == cmd::kFactoryDefault;
    case AckState::PresetUpload:
        return request == cmd::kSelectPreset;
    case AckState::DownloadPresets:
        return request == cmd::kWriteEeprom;
    case AckState::Reread:
        return request == cmd::kCopyChannel || request == cmd::kKeepAlive;
    case AckState::Idle:
    case AckState::Locked:
        break;
    }
    return false;
}

} // namespace

void Conversation::OnDeviceReply(std::span<const uint8_t> frame, ReplyAnswers answers) {
    const LCmd reply(frame);
    if (!reply.IsFramed()) {
        return;
    }
    if (reply.GetAddress() != m_state.GetDeviceId()) {
        // Another processor answers: during a scan that candidate is dropped.
        m_tmComScan.SetEnabled(true);
        return;
    }
    if (AnswersExchange(answers)) {
        NoteProgress();
    }
    const uint64_t sequence = answers.sequence;
    if (m_fileLoad && !m_fileTaken && !answers.Nothing() && sequence >= m_fileFirstSequence) {
        // The link writes in order: the answer to one of the file's commands (or to a later
        // request) means the processor has taken every command before it.
        m_fileTaken = sequence >= m_fileLastSequence;
        SetProgress(
            static_cast<int>(std::min<uint64_t>(sequence, m_fileLastSequence) - m_fileFirstSequence + 1));
    }
    m_replyRejected = false;
    Dispatch(reply, answers);
    if (m_replyRejected) {
        m_replyRejected = false;
        // A reply that breaks its layout leaves the exchange nowhere to go: end the connection as
        // for a lost link rather than leave the progress window (and the editor) waiting.
        if (m_linkUp != 0) {
            LinkLost();
        } else {
            CloseLink();
        }
    }
}

void Conversation::Dispatch(const LCmd& reply, ReplyAnswers answers) {
    switch (reply.GetCommand()) {
    case cmd::kAck:
        // Acknowledges carry nothing to tell them apart but the request the link was waiting on:
        // the state under way moves on only with the acknowledge of its own request, never with
        // one of a value command, a level poll, a keep-alive or another exchange's request.
        // A state no exchange owns only returns to idle.
        if (OwnerOf(m_ackState) != nullptr && !AcknowledgesStateRequest(answers)) {
            break;
        }
        OnAcknowledge();
        break;
    case cmd::kHello:
        if (m_helloPending == 0) {
            DropReply(reply);
            break;
        }
        OnHelloReply();
        break;
    case cmd::kIdentity:
        if (!m_identityPending) {
            DropReply(reply);
            break;
        }
        m_identityPending = false;
        m_connect->ConnectResult(1);
        OnIdentityReply(reply);
        break;
    case cmd::kPassSubmit:
        if (m_verdictsAwaited == 0) {
            DropReply(reply);
            break;
        }
        if (reply.GetData().size() < 2) {
            m_replyRejected = true;
            break;
        }
        --m_verdictsAwaited;
        m_windows.SetUnlockResult(reply.GetData()[1]);
        break;
    case cmd::kLevels:
        // Whoever asked: the meters show what the processor measures.
        OnLevelReply(reply, answers);
        break;
    default:
        if (Exchange* exchange = ExchangeFor(reply.GetCommand())) {
            const ReplyVerdict verdict = exchange->OnReply(reply, answers);
            m_replyRejected = verdict == ReplyVerdict::Rejected;
            if (verdict == ReplyVerdict::Ignored) {
                DropReply(reply);
            }
        }
        break;
    }
}

void Conversation::DropReply(const LCmd& reply) {
    ++m_droppedReplies;
    // A processor that floods the line would flood the log as well: the first few, then a count.
    if (m_droppedReplies <= kDroppedRepliesLogged || m_droppedReplies % kDroppedRepliesLogEvery == 0) {
        const std::vector<uint8_t>& data = reply.GetData();
        qWarning("Reply 0x%02X [%s] dropped: no request waits for it (%zu dropped so far)",
                 reply.GetCommand(), data.empty() ? "" : std::to_string(data[0]).c_str(), m_droppedReplies);
    }
}

bool Conversation::OnRequest(const LCmd& request) {
    if (m_linkUp != 0 && !m_imageRead && !BelongsToTheRead(request.GetCommand())) {
        qWarning("Request 0x%02X withheld: the processor's lock check and image read are not done",
                 request.GetCommand());
        if (!m_restorePending) {
            // Once the handler that made the edit has returned: it may still write its own text.
            m_restorePending = true;
            QMetaObject::invokeMethod(
                this, [this] { RestoreImageBeforeRead(); }, Qt::QueuedConnection);
        }
        return false;
    }
    ++m_requestCount;
    switch (request.GetCommand()) {
    case cmd::kPresetFlags:
        // Also sent by the unlock dialog, which leaves the rest of the read to the chain.
        m_readChain.AwaitPresetFlags();
        break;
    case cmd::kPassSubmit:
        ++m_verdictsAwaited;
        break;
    default:
        break;
    }
    return true;
}

void Conversation::OnSubmitted(const LCmd& request, uint64_t sequence) {
    m_lastSequence = sequence;
    if (m_fileBeginning && m_fileFirstSequence == 0) {
        m_fileFirstSequence = sequence;
    }
    if (m_ackRequestSequence == 0 && AcknowledgedRequest(m_ackState, request.GetCommand())) {
        m_ackRequestSequence = sequence;
    }
}

bool Conversation::AcknowledgesStateRequest(ReplyAnswers answers) const {
    return !answers.Nothing() && AcknowledgedRequest(m_ackState, answers.code) &&
           answers.sequence == m_ackRequestSequence;
}

void Conversation::RestoreImageBeforeRead() {
    m_restorePending = false;
    // Once the processor's image is read it stands in the controls anyway.
    if (m_imageRead || m_model == nullptr || !m_imageBeforeRead) {
        return;
    }
    m_model->RestoreImage(*m_imageBeforeRead);
    m_state.ShowUnitImage();
}

Exchange* Conversation::ExchangeFor(uint8_t code) {
    switch (code) {
    case cmd::kLockStatus:
    case cmd::kPresetFlags:
    case cmd::kCurrentPreset:
    case cmd::kReadPresetName:
    case cmd::kImageChunkReply:
        return &m_readChain;
    case cmd::kReadEeprom:
    case cmd::kReadPresetChunk:
        return &m_upload;
    case cmd::kDownload:
        return &m_download;
    default:
        return nullptr;
    }
}

Exchange* Conversation::OwnerOf(AckState state) {
    switch (state) {
    case AckState::Recall:
    case AckState::StoreName:
    case AckState::StoreSettings:
    case AckState::FactoryDefault:
        return &m_presetStore;
    case AckState::PresetUpload:
        return &m_upload;
    case AckState::DownloadStart:
    case AckState::DownloadPresets:
        return &m_download;
    case AckState::Reread:
        return &m_channelCopy;
    case AckState::Locked:
        return &m_readChain;
    case AckState::Idle:
        break;
    }
    return nullptr;
}

void Conversation::SetAckState(AckState state) {
    if (m_linkUp != 0 && !m_imageRead && state != AckState::Idle && state != AckState::Locked) {
        // No exchange of the user's begins before the lock check and the image read are done: it
        // would take the lock check's place, and its requests are withheld anyway.
        qWarning("Exchange state %d refused: the processor's image is not read yet", static_cast<int>(state));
        return;
    }
    m_ackState = state;
    // Its acknowledge is the one of the next request of its kind.
    m_ackRequestSequence = 0;
    if (Exchange* owner = OwnerOf(state)) {
        m_activeExchange = owner;
    }
}

Exchange* Conversation::ActiveExchange() {
    // While the chain reads, it is what runs (also after a recall or a copy handed it on).
    if (m_readChain.IsActive()) {
        return &m_readChain;
    }
    return m_activeExchange;
}

void Conversation::OnAcknowledge() {
    const AckState state = m_ackState;
    if (Exchange* owner = OwnerOf(state)) {
        owner->OnAcknowledge(state);
        return;
    }
    // Idle, or a state no exchange owns.
    m_ackState = AckState::Idle;
}

void Conversation::OnHelloReply() {
    m_helloPending = 0;
    m_linkUp = 1;
    if (m_model != nullptr) {
        m_imageBeforeRead = m_model->GetImage();
    }
    m_readChain.SetActive(true);
    m_identityPending = true;
    Request(cmd::kIdentity, true);
    SuspendKeepAlive(0);
    SetLinkRetries(m_timings.retries);
    SetLinkTimeout(m_timings.identityMs);
    ArmChainWatchdog();
}

void Conversation::OnIdentityReply(const LCmd& reply) {
    const std::vector<uint8_t>& identity = reply.GetData();
    const char16_t* error = nullptr;
    if (!StartsWith(identity, kUnitName)) {
        error = u"SID_INFO_ERROR_UNIT";
    } else if (!StartsWith(identity, kUnitVersion)) {
        error = u"SID_INFO_ERROR_VERSION";
    }
    if (error != nullptr) {
        SendCmd(CM_MCS_CMD(255, cmd::kFarewell), true);
        SuspendKeepAlive(1);
        m_readChain.Stop();
        StopChainWatchdog();
        m_connect->HideConnectWindow();
        m_linkUp = 0;
        m_windows.ShowInformation(Text(error));
        StartDisconnectTimer();
        return;
    }
    m_view.SetLinkButtonText(Text(u"SID_ONLINE"));
    m_view.SetConnectMenuCaption(Text(u"SID_DISCONNECT"));
    QString interfaceName;
    switch (m_link ? m_link->Kind() : LinkKind::Serial) {
    case LinkKind::Serial:
        interfaceName = QString::fromStdString(m_comPortName);
        break;
    case LinkKind::Usb:
        interfaceName = QStringLiteral("USB");
        break;
    case LinkKind::Net:
        interfaceName = QStringLiteral("NET");
        break;
    }
    m_view.SetInterfaceText(interfaceName);
    m_view.SetLinkButtonDown(true);
    m_online = 1;
    SetLinkTimeout(OnlineTimeout());
    m_readChain.ReadLockStatus();
    ArmChainWatchdog();
}

uint32_t Conversation::OnlineTimeout() const {
    return m_link && m_link->Kind() == LinkKind::Usb ? m_timings.onlineUsbMs : m_timings.onlineOtherMs;
}

void Conversation::OnLevelReply(const LCmd& reply, ReplyAnswers answers) {
    m_levels.OnLevelReply(reply.GetData());
    if (m_closeOnLevelReply != kCloseOnLevelReply) {
        return;
    }
    // A file under way ends only with the answer to a poll sent after its last command: the
    // answer to an earlier poll, or a level reply nobody waited for, says nothing of the file.
    if (m_fileLoad && !(answers.code == cmd::kLevels && answers.sequence > m_fileLastSequence)) {
        return;
    }
    m_closeOnLevelReply = 0;
    m_fileLoad = false;
    m_fileTaken = false;
    Request(cmd::kKeepAlive, false);
    CloseProgress();
}
