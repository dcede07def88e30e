/*
 * Simulates the processor's side of the protocol. Receive feeds raw bytes through a
 * SimFrameAssembler, and each correctly framed request addressed to this unit goes through
 * Process. Process reads or changes the live image, the preset slots, the memory or the lock
 * state, and may return a reply. Shape then turns that reply into timed SimWrite pieces and
 * applies any active SimFaults. All state sits behind m_mutex. Observers and the output callback
 * are copied under the lock and called after it is released, so they may call back into the
 * simulator.
 */
#include "SimProcessor.h"

#include "SimReplyFrame.h"
#include "SimValueCommands.h"
#include "model/ByteIo.h"
#include "model/DefaultImage.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace {

// A unit answers this destination id as well as its own deviceId.
constexpr uint8_t kBroadcast = 255;
// Byte 0 of a preset slot equal to this marks the slot as stored; kPresetFlags, Recall and
// IsPresetUsed test for it.
constexpr uint8_t kStoredMark = 0xFF;
// The lock-status reply is six zero bytes, with the locked flag in the byte at kLockedByte.
constexpr size_t kLockStatusBytes = 6;
constexpr size_t kLockedByte = 5;
constexpr size_t kMaxReadCount = 254; // what one reply frame can carry
// A finished download keeps this many leading bytes of the assembled chunks, and the rest of the
// slot is set to zero.
constexpr size_t kDownloadedImageBytes = 925;

// Byte 0 names the model (two inputs, six outputs); bytes 1 to 17, which a unit download writes
// back, hold a serial number.
constexpr uint8_t kModelCode = 0x26;
constexpr std::string_view kSerial = "NV26-000000000001";

// Presets are numbered from 1. Preset 0 means the factory image in Recall and in the current
// preset.
bool Valid(int preset) {
    return preset >= 1 && preset <= SimProcessor::kPresetCount;
}

// Maps presets 1..kPresetCount to indexes 0..kPresetCount-1; callers check Valid first.
size_t Slot(int preset) {
    return static_cast<size_t>(preset - 1);
}

// Copies at most pw.size() bytes and leaves zeros after the first zero byte, so "ab\0xy" and
// "ab\0" give the same password.
SimProcessor::Password NormalisePassword(std::span<const uint8_t> bytes) {
    SimProcessor::Password pw{};
    for (size_t i = 0; i < pw.size() && i < bytes.size(); ++i) {
        pw[i] = bytes[i];
        if (bytes[i] == 0) {
            break; // what follows a terminator is not part of the password
        }
    }
    return pw;
}

} // namespace

// The live image and every preset slot start as the default image, so whether a slot counts as
// stored depends on byte 0 of that default. The memory is 0xFF apart from the model code and the
// serial number at its start.
SimProcessor::SimProcessor(SimOptions options) : m_options(std::move(options)) {
    m_factory = DefaultImage();
    m_image = m_factory;
    m_presets.fill(m_factory);
    m_memory.fill(0xFF);
    m_memory[0] = kModelCode;
    std::copy(kSerial.begin(), kSerial.end(), m_memory.begin() + 1);
}

// Takes the current output under the lock and then hands over to the overload that lets a caller
// choose where this batch of writes goes.
void SimProcessor::Receive(std::span<const uint8_t> bytes) {
    Output out;
    {
        std::lock_guard lock(m_mutex);
        out = m_output;
    }
    Receive(bytes, out);
}

void SimProcessor::Receive(std::span<const uint8_t> bytes, const Output& out) {
    std::vector<BSTM> frames;
    std::vector<SimWrite> writes;
    FrameObserver observer;
    {
        std::lock_guard lock(m_mutex);
        // Frames and writes are gathered under the lock. The notify and the callbacks run after it
        // is released.
        ReceiveLocked(bytes, frames, writes);
        observer = m_observer;
    }
    if (!frames.empty()) {
        // This wakes WaitForFrames callers only after the new frames are in m_log.
        m_received.notify_all();
    }
    Deliver(observer, frames, out, writes);
}

void SimProcessor::ReceiveLocked(std::span<const uint8_t> bytes, std::vector<BSTM>& frames,
                                 std::vector<SimWrite>& writes) {
    frames = m_assembler.Feed(bytes);
    for (const BSTM& f : frames) {
        // Every assembled frame is logged, including frames that fail framing or are addressed to
        // another unit.
        m_log.push_back(f);
        const LCmd request(f);
        // A frame that fails LCmd's framing check gets no reply.
        if (!request.IsFramed()) {
            continue;
        }
        // Byte 3 of the frame holds the destination id.
        const uint8_t destination = f[3];
        const bool forUs =
            m_options.answerAnyDestination || destination == m_options.deviceId || destination == kBroadcast;
        if (!forUs) {
            continue;
        }
        std::optional<Reply> reply = Process(request);
        if (reply) {
            std::vector<SimWrite> shaped = Shape(request, *reply);
            // The late lock answer happens once per hello. kHello arms m_lateLockDue, and the
            // first lock-status reply after it adds lateLockAnswer to its first write and marks
            // all of its writes with lateLockAside.
            if (request.GetCommand() == cmd::kLockStatus && m_lateLockDue && !shaped.empty()) {
                m_lateLockDue = false;
                shaped.front().delay += m_options.lateLockAnswer;
                for (SimWrite& w : shaped) {
                    w.aside = m_options.lateLockAside;
                }
            }
            writes.insert(writes.end(), shaped.begin(), shaped.end());
        }
    }
}

void SimProcessor::Deliver(const FrameObserver& observer, const std::vector<BSTM>& frames, const Output& out,
                           const std::vector<SimWrite>& writes) {
    // Observers see all frames in arrival order before any write reaches the output.
    if (observer) {
        for (const BSTM& f : frames) {
            observer(f);
        }
    }
    if (out) {
        for (const SimWrite& w : writes) {
            out(w);
        }
    }
}

// This is the answer for commands that have no reply of their own and for malformed requests: an
// ack, an echo of the command code, the command with its data, or nothing.
std::optional<SimProcessor::Reply> SimProcessor::PlainReplyFor(const LCmd& request) const {
    switch (m_options.plainReply) {
    case PlainReply::Ack:
        return Reply{cmd::kAck, {}};
    case PlainReply::Echo:
        return Reply{request.GetCommand(), {}};
    case PlainReply::Data:
        return Reply{request.GetCommand(), request.GetData()};
    case PlainReply::None:
        break;
    }
    return std::nullopt;
}

std::optional<SimProcessor::Reply> SimProcessor::Process(const LCmd& request) {
    const uint8_t code = request.GetCommand();
    const std::vector<uint8_t>& d = request.GetData();
    const Reply ack{cmd::kAck, {}};
    const auto plain = [&] { return PlainReplyFor(request); };

    switch (code) {
    case cmd::kHello:
        // A hello locks the session again, so a unit with a password needs another correct
        // submission.
        m_sessionUnlocked = false;
        m_lateLockDue = m_options.lateLockAnswer.count() > 0;
        return Reply{cmd::kHello, {}};
    case cmd::kIdentity:
        return Reply{cmd::kIdentity, BSTM(m_options.identity.begin(), m_options.identity.end())};
    case cmd::kLockStatus: {
        Reply r{cmd::kLockStatus, BSTM(kLockStatusBytes, 0)};
        // The unit reads as locked only while a password is set and this session has not submitted
        // it.
        r.data[kLockedByte] = (m_password && !m_sessionUnlocked) ? 1 : 0;
        return r;
    }
    case cmd::kPassSubmit: {
        // The data is one leading byte followed by the password, and PasswordMatches compares from
        // d[1].
        if (d.size() < 1 + kPasswordBytes) {
            return plain();
        }
        const bool right = PasswordMatches(d);
        if (right) {
            m_sessionUnlocked = true;
        }
        // The reply is 0 followed by 1 on a match or 0 on a mismatch. With no password set, every
        // submission matches.
        return Reply{cmd::kPassSubmit, {0, static_cast<uint8_t>(right ? 1 : 0)}};
    }
    case cmd::kSetLock:
        if (d.size() >= kPasswordBytes) {
            // Only the first kPasswordBytes are used. Shorter data leaves the password unchanged,
            // and the session's unlocked state is not touched.
            m_password = NormalisePassword(std::span(d).first(kPasswordBytes));
        }
        return plain();
    case cmd::kPresetFlags: {
        // The reply has one byte per slot: kStoredMark for a stored slot and 0 for an empty one.
        Reply r{cmd::kPresetFlags, BSTM(kPresetCount, 0)};
        for (int p = 1; p <= kPresetCount; ++p) {
            r.data[Slot(p)] = m_presets[Slot(p)][0] == kStoredMark ? kStoredMark : 0;
        }
        return r;
    }
    case cmd::kCurrentPreset:
        return Reply{cmd::kCurrentPreset, {static_cast<uint8_t>(m_currentPreset)}};
    case cmd::kReadPresetName: {
        if (d.empty()) {
            return plain();
        }
        Reply r{cmd::kReadPresetName, BSTM(1 + layout::kPresetNameBytes, 0)};
        r.data[0] = d[0];
        // d[0] indexes m_presets directly. A value of kPresetCount or more still gets a reply: the
        // index byte followed by a zero-filled name.
        if (d[0] < kPresetCount) {
            const UnitImage& image = m_presets[d[0]];
            std::copy_n(image.begin() + layout::kPresetName, layout::kPresetNameBytes, r.data.begin() + 1);
        }
        return r;
    }
    case cmd::kReadImageChunk:
        if (d.empty()) {
            return plain();
        }
        return ReadImageChunk(cmd::kImageChunkReply, m_image, request);
    case cmd::kSelectPreset:
        // Values from 0 to kPresetCount are accepted. Anything that is not Valid, such as 0, makes
        // kReadPresetChunk serve the factory image.
        if (!d.empty() && d[0] <= kPresetCount) {
            m_selectedPreset = d[0];
        }
        return ack;
    case cmd::kReadPresetChunk:
        if (d.empty()) {
            return plain();
        }
        return ReadImageChunk(cmd::kReadPresetChunk,
                              Valid(m_selectedPreset) ? m_presets[Slot(m_selectedPreset)] : m_factory,
                              request);
    case cmd::kPresetName:
        // This renames only the live image. Data shorter than the name field is ignored but still
        // acknowledged.
        if (d.size() >= layout::kPresetNameBytes) {
            std::copy_n(d.begin(), layout::kPresetNameBytes, m_image.begin() + layout::kPresetName);
        }
        return ack;
    case cmd::kStore:
        if (!d.empty()) {
            Store(d[0]);
        }
        return ack;
    case cmd::kRecall:
        if (!d.empty()) {
            Recall(d[0]);
        }
        return ack;
    case cmd::kFactoryDefault:
        FactoryDefault();
        return ack;
    case cmd::kReadEeprom: {
        if (d.size() < 3) {
            return plain();
        }
        const size_t address = GetLe16(d, 0);
        // The count is capped at kMaxReadCount so the reply fits in one frame, and addresses past
        // the memory read as 0xFF. For example, address kMemoryBytes-2 with count 4 gives two
        // memory bytes and then FF FF.
        const size_t count = std::min<size_t>(d[2], kMaxReadCount);
        Reply r{cmd::kReadEeprom, BSTM(count, 0xFF)};
        for (size_t i = 0; i < count && address + i < kMemoryBytes; ++i) {
            r.data[i] = m_memory[address + i];
        }
        return r;
    }
    case cmd::kWriteEeprom: {
        if (d.size() < 3) {
            return plain();
        }
        const size_t address = GetLe16(d, 0);
        // The count is the smaller of the declared count and the bytes actually sent. Bytes that
        // would go past the end of memory are dropped.
        const size_t count = std::min<size_t>(d[2], d.size() - 3);
        for (size_t i = 0; i < count && address + i < kMemoryBytes; ++i) {
            m_memory[address + i] = d[3 + i];
        }
        return ack;
    }
    case cmd::kDownload:
        if (d.empty()) {
            return plain();
        }
        Download(d);
        // The reply echoes the chunk number even when Download ignored the chunk.
        return Reply{cmd::kDownload, {d[0]}};
    case cmd::kLevels:
        return Reply{cmd::kLevels, LevelData()};
    case cmd::kCopyChannel:
        if (d.size() >= 2) {
            CopyChannelSettings(m_image, d[0], d[1]);
        }
        return plain();
    case cmd::kMcuReset:
        m_sessionUnlocked = false;
        // Tests read the reset count through ResetCount. A reset also locks the session again.
        ++m_resets;
        return plain();
    default:
        // Any other command goes to ApplyValueCommand against the live image and is answered with
        // the plain reply.
        ApplyValueCommand(m_image, request);
        return plain();
    }
}

std::optional<SimProcessor::Reply> SimProcessor::ReadImageChunk(uint8_t code, const UnitImage& image,
                                                                const LCmd& request) const {
    // Process has already checked that the data is not empty.
    const uint8_t chunk = request.GetData()[0];
    Reply r{code, BSTM(1 + kChunkBytes, 0)};
    r.data[0] = chunk;
    const size_t first = kChunkBytes * chunk;
    // A chunk that reaches past the end of the image is padded with zeros.
    for (size_t i = 0; i < kChunkBytes && first + i < image.size(); ++i) {
        r.data[1 + i] = image[first + i];
    }
    return r;
}

BSTM SimProcessor::LevelData() const {
    // Each level goes as the upper three bytes of its single-precision bits, in the order
    // bits 23..16, 31..24, 15..8; the lowest mantissa byte is dropped.
    BSTM data;
    // Each level takes three bytes, and two activity bytes follow.
    data.reserve(kLevelCount * 3 + 2);
    for (float level : m_levels) {
        // For example, 1.0f has the bits 0x3F800000 and goes out as 0x80, 0x3F, 0x00.
        const auto bits = std::bit_cast<uint32_t>(level);
        data.push_back(static_cast<uint8_t>(bits >> 16));
        data.push_back(static_cast<uint8_t>(bits >> 24));
        data.push_back(static_cast<uint8_t>(bits >> 8));
    }
    // The activity mask follows the levels, low byte first.
    data.push_back(static_cast<uint8_t>(m_activity & 0xFF));
    data.push_back(static_cast<uint8_t>(m_activity >> 8));
    return data;
}

void SimProcessor::Recall(int preset) {
    if (preset == 0) {
        // Recall copies everything except bytes 0 and 1 of the live image. Preset 0 recalls the
        // factory image.
        std::copy(m_factory.begin() + 2, m_factory.end(), m_image.begin() + 2);
    } else if (Valid(preset) && m_presets[Slot(preset)][0] == kStoredMark) {
        const UnitImage& p = m_presets[Slot(preset)];
        std::copy(p.begin() + 2, p.end(), m_image.begin() + 2);
    } else {
        // An empty slot or an invalid number changes nothing, not even the current preset.
        return;
    }
    m_currentPreset = preset;
}

void SimProcessor::Store(int preset) {
    if (!Valid(preset)) {
        return;
    }
    UnitImage& p = m_presets[Slot(preset)];
    p = m_image;
    // The slot gets the stored mark and a 0 in its first two bytes. Recall skips those bytes, so
    // they never reach the live image.
    p[0] = kStoredMark;
    p[1] = 0;
    m_currentPreset = preset;
}

void SimProcessor::FactoryDefault() {
    m_image = m_factory;
    // A factory reset empties every slot by clearing byte 0 only; the rest of each slot keeps the
    // factory content.
    UnitImage empty = m_factory;
    empty[0] = 0;
    m_presets.fill(empty);
    m_currentPreset = 0;
}

void SimProcessor::Download(const std::vector<uint8_t>& d) {
    const uint8_t chunk = d[0];
    // A chunk is ignored unless it carries a full kChunkBytes of data, its number is below
    // kChunkCount and d[1] is below kPresetCount.
    if (d.size() < 2 + kChunkBytes || chunk >= kChunkCount || d[1] >= kPresetCount) {
        return;
    }
    // d[1] indexes m_downloads and m_presets directly. Chunks may arrive in any order, and the
    // slot is written only when the last-numbered chunk arrives, from whatever the buffer then
    // holds.
    auto& buffer = m_downloads[d[1]];
    std::copy_n(d.begin() + 2, kChunkBytes,
                buffer.begin() + static_cast<std::ptrdiff_t>(kChunkBytes * chunk));
    if (chunk + 1 == kChunkCount) {
        UnitImage& p = m_presets[d[1]];
        p.fill(0);
        std::copy_n(buffer.begin(), kDownloadedImageBytes, p.begin());
    }
}

bool SimProcessor::PasswordMatches(const std::vector<uint8_t>& d) const {
    if (!m_password) {
        return true;
    }
    // Both sides are normalised, so bytes after a zero byte do not matter. Process has already
    // checked that d holds 1 + kPasswordBytes bytes.
    return NormalisePassword(std::span(d).subspan(1, kPasswordBytes)) == *m_password;
}

std::vector<SimWrite> SimProcessor::Shape(const LCmd& request, const Reply& reply) {
    const uint8_t requestCode = request.GetCommand();
    // Faults apply when times is not zero and either no command filter is set or the filter names
    // this request. A positive times counts down and clears the faults at zero; a negative times
    // is never decremented.
    const bool faulty =
        m_faults.times != 0 && (!m_faults.onlyCommand || *m_faults.onlyCommand == requestCode);
    // f is a copy, so clearing m_faults below does not change this reply.
    const SimFaults f = faulty ? m_faults : SimFaults{};
    if (faulty && m_faults.times > 0 && --m_faults.times == 0) {
        m_faults = SimFaults{};
    }
    if (f.silent) {
        return {};
    }
    // Trickle mode replaces the reply completely. For example, trickleBytes 3 gives three one-byte
    // writes, each delayed by trickleEvery.
    if (f.trickleBytes > 0) {
        return std::vector<SimWrite>(static_cast<size_t>(f.trickleBytes),
                                     SimWrite{f.trickleEvery, {f.trickleByte}});
    }
    BSTM data = reply.data;
    if (f.replyNumber && !data.empty()) {
        data[0] = *f.replyNumber;
    }
    const BSTM frame = MakeReplyFrame(f.replyFromId.value_or(m_options.deviceId), reply.code, data);
    BSTM payload = f.garbagePrefix;
    payload.insert(payload.end(), frame.begin(), frame.end());
    if (f.joinTwoFrames) {
        // The joined payload is the reply followed by joinExtra, or the reply twice when joinExtra
        // is empty.
        const BSTM& extra = f.joinExtra.empty() ? frame : f.joinExtra;
        payload.insert(payload.end(), extra.begin(), extra.end());
    }
    // The slice count is at least 1 and at most the payload length, so no slice is empty.
    const size_t slices =
        std::clamp<size_t>(static_cast<size_t>(std::max(f.splitInto, 1)), 1, payload.size());
    std::vector<SimWrite> writes;
    // A copy held over from the previous reply goes out first, with no delay.
    if (!m_copyDue.empty()) {
        writes.push_back(SimWrite{std::chrono::milliseconds(0), m_copyDue});
        m_copyDue.clear();
    }
    // replyStart marks this reply's first write, after any held-over copy, so lateness applies to
    // the reply itself.
    const size_t replyStart = writes.size();
    // With twiceChance at 1 or more no random number is drawn, so the seeded sequence does not
    // move.
    const bool twice =
        f.answerTwice && (f.twiceChance >= 1.0 ||
                          std::uniform_real_distribution<double>(0.0, 1.0)(m_twiceRandom) < f.twiceChance);
    // copyAfterNextRequest puts the duplicate at the front of the next reply instead of sending it
    // now.
    const bool copyLater = twice && f.copyAfterNextRequest;
    if (copyLater) {
        m_copyDue = payload;
    }
    const int rounds = twice && !copyLater ? 2 : 1;
    const auto drawn = [this](std::chrono::milliseconds least, std::chrono::milliseconds spread) {
        if (spread.count() <= 0) {
            return least;
        }
        return least + std::chrono::milliseconds(std::uniform_int_distribution<long>(
                           0, static_cast<long>(spread.count()))(m_twiceRandom));
    };
    // Every noiseEvery-th reply carries noise: between the two copies when answering twice,
    // otherwise after the reply.
    const bool noisy = f.noiseEvery > 0 && ++m_repliesSinceNoise >= f.noiseEvery;
    if (noisy) {
        m_repliesSinceNoise = 0;
    }
    for (int round = 0; round < rounds; ++round) {
        if (round == 1 && noisy) {
            writes.push_back(SimWrite{std::chrono::milliseconds(0), f.noiseBytes});
        }
        size_t at = 0;
        for (size_t i = 0; i < slices; ++i) {
            // Near-equal slices; the first ones take the remainder.
            const size_t size = payload.size() / slices + (i < payload.size() % slices ? 1 : 0);
            SimWrite w;
            if (i > 0) {
                w.delay = f.gap;
            } else {
                // The first slice waits delay plus up to delaySpread. The duplicate's first slice
                // waits gap plus up to gapSpread, and every later slice waits gap.
                w.delay = round == 0 ? drawn(f.delay, f.delaySpread) : drawn(f.gap, f.gapSpread);
            }
            w.bytes.assign(payload.begin() + static_cast<std::ptrdiff_t>(at),
                           payload.begin() + static_cast<std::ptrdiff_t>(at + size));
            at += size;
            writes.push_back(std::move(w));
        }
    }
    if (noisy && rounds == 1) {
        writes.push_back(SimWrite{std::chrono::milliseconds(0), f.noiseBytes});
    }
    const bool lateNumber =
        !f.lateNumber || (!request.GetData().empty() && request.GetData().front() == *f.lateNumber);
    if (f.lateCommand == requestCode && lateNumber) {
        writes[replyStart].delay += f.lateBy;
        if (f.lateOnce) {
            // lateOnce clears lateCommand in m_faults only, so this reply is still late.
            m_faults.lateCommand.reset();
        }
    }
    std::chrono::milliseconds asideDelay{0};
    for (const BSTM& extra : f.unsolicitedAfter) {
        asideDelay += f.gap;
        // Aside frames carry cumulative delays and the aside flag; the others each wait gap. For
        // example, two extras with a gap of 5 ms get aside delays of 5 and 10 ms.
        writes.push_back(f.unsolicitedAside ? SimWrite{asideDelay, extra, true} : SimWrite{f.gap, extra});
    }
    return writes;
}

std::vector<BSTM> SimProcessor::ReceivedFrames() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<LCmd> SimProcessor::ReceivedCommands() const {
    std::lock_guard lock(m_mutex);
    std::vector<LCmd> commands;
    commands.reserve(m_log.size());
    for (const BSTM& f : m_log) {
        // Each logged frame is parsed again, including frames that failed framing.
        commands.emplace_back(f);
    }
    return commands;
}

size_t SimProcessor::ReceivedCount() const {
    std::lock_guard lock(m_mutex);
    return m_log.size();
}

bool SimProcessor::WaitForFrames(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_received.wait_for(lock, timeout, [&] { return m_log.size() >= count; });
}

void SimProcessor::ClearReceived() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
}

void SimProcessor::SetOutput(Output out) {
    std::lock_guard lock(m_mutex);
    m_output = std::move(out);
}

void SimProcessor::SetFrameObserver(FrameObserver observer) {
    std::lock_guard lock(m_mutex);
    m_observer = std::move(observer);
}

void SimProcessor::SetWriteObserver(FrameObserver observer) {
    std::lock_guard lock(m_mutex);
    m_writeObserver = std::move(observer);
}

void SimProcessor::NoteWritten(const BSTM& bytes) {
    FrameObserver observer;
    {
        std::lock_guard lock(m_mutex);
        observer = m_writeObserver;
    }
    if (observer) {
        observer(bytes);
    }
}

void SimProcessor::SendUnsolicited(uint8_t code, std::span<const uint8_t> data) {
    Output out;
    SimWrite w;
    {
        std::lock_guard lock(m_mutex);
        out = m_output;
        // Unsolicited frames skip Shape, so faults do not apply to them.
        w.bytes = MakeReplyFrame(m_options.deviceId, code, data);
    }
    if (out) {
        out(w);
    }
}

SimOptions SimProcessor::Options() const {
    std::lock_guard lock(m_mutex);
    return m_options;
}

void SimProcessor::SetOptions(const SimOptions& options) {
    std::lock_guard lock(m_mutex);
    m_options = options;
}

void SimProcessor::SetDeviceId(uint8_t id) {
    std::lock_guard lock(m_mutex);
    m_options.deviceId = id;
}

void SimProcessor::SetIdentity(std::string identity) {
    std::lock_guard lock(m_mutex);
    m_options.identity = std::move(identity);
}

void SimProcessor::SetPlainReply(PlainReply reply) {
    std::lock_guard lock(m_mutex);
    m_options.plainReply = reply;
}

SimFaults SimProcessor::Faults() const {
    std::lock_guard lock(m_mutex);
    return m_faults;
}

void SimProcessor::SetFaults(const SimFaults& faults) {
    std::lock_guard lock(m_mutex);
    m_faults = faults;
    m_copyDue.clear();
    // Reseeding makes the same faults produce the same random draws. A held-over copy and the
    // noise counter are also reset.
    m_twiceRandom.seed(faults.twiceSeed);
    m_repliesSinceNoise = 0;
}

void SimProcessor::ClearFaults() {
    std::lock_guard lock(m_mutex);
    // ClearFaults leaves the random source where it is.
    m_faults = SimFaults{};
    m_copyDue.clear();
    m_repliesSinceNoise = 0;
}

UnitImage SimProcessor::Image() const {
    std::lock_guard lock(m_mutex);
    return m_image;
}

void SimProcessor::LoadImage(const UnitImage& image) {
    std::lock_guard lock(m_mutex);
    m_image = image;
}

UnitImage SimProcessor::FactoryImage() const {
    std::lock_guard lock(m_mutex);
    return m_factory;
}

void SimProcessor::SetFactoryImage(const UnitImage& image) {
    std::lock_guard lock(m_mutex);
    m_factory = image;
}

UnitImage SimProcessor::PresetImage(int preset) const {
    std::lock_guard lock(m_mutex);
    // Invalid numbers, including 0, give the factory image.
    return Valid(preset) ? m_presets[Slot(preset)] : m_factory;
}

void SimProcessor::StorePreset(int preset, const UnitImage& image) {
    std::lock_guard lock(m_mutex);
    if (Valid(preset)) {
        UnitImage& p = m_presets[Slot(preset)];
        p = image;
        // The slot is marked stored whatever byte 0 of the given image was; byte 1 is kept as
        // given.
        p[0] = kStoredMark;
    }
}

void SimProcessor::ClearPreset(int preset) {
    std::lock_guard lock(m_mutex);
    if (Valid(preset)) {
        // Clearing only removes the mark, and the slot's content stays.
        m_presets[Slot(preset)][0] = 0;
    }
}

bool SimProcessor::IsPresetUsed(int preset) const {
    std::lock_guard lock(m_mutex);
    return Valid(preset) && m_presets[Slot(preset)][0] == kStoredMark;
}

SimProcessor::PresetName SimProcessor::GetPresetName(int preset) const {
    std::lock_guard lock(m_mutex);
    PresetName name{};
    const UnitImage& image = Valid(preset) ? m_presets[Slot(preset)] : m_factory;
    std::copy_n(image.begin() + layout::kPresetName, name.size(), name.begin());
    return name;
}

void SimProcessor::SetPresetName(int preset, std::string_view name) {
    std::lock_guard lock(m_mutex);
    if (!Valid(preset)) {
        return;
    }
    UnitImage& image = m_presets[Slot(preset)];
    for (size_t i = 0; i < layout::kPresetNameBytes; ++i) {
        // The name is cut at kPresetNameBytes or padded with blanks, and the stored mark is not
        // changed.
        image[layout::kPresetName + i] = i < name.size() ? static_cast<uint8_t>(name[i]) : ' ';
    }
}

int SimProcessor::CurrentPreset() const {
    std::lock_guard lock(m_mutex);
    return m_currentPreset;
}

void SimProcessor::SetCurrentPreset(int preset) {
    std::lock_guard lock(m_mutex);
    // Values from 0 (factory) to kPresetCount are accepted, and anything else is ignored.
    if (preset >= 0 && preset <= kPresetCount) {
        m_currentPreset = preset;
    }
}

int SimProcessor::SelectedPreset() const {
    std::lock_guard lock(m_mutex);
    return m_selectedPreset;
}

SimProcessor::DeviceInfoBytes SimProcessor::GetDeviceInfo() const {
    std::lock_guard lock(m_mutex);
    DeviceInfoBytes info{};
    // The device info is the first info.size() bytes of memory, starting with the model code and
    // the serial number.
    std::copy_n(m_memory.begin(), info.size(), info.begin());
    return info;
}

void SimProcessor::SetDeviceInfo(const DeviceInfoBytes& info) {
    std::lock_guard lock(m_mutex);
    std::copy(info.begin(), info.end(), m_memory.begin());
}

void SimProcessor::SetLockPassword(std::string_view password) {
    std::lock_guard lock(m_mutex);
    BSTM bytes(password.begin(), password.end());
    // A short password is padded with zeros and a long one is cut to kPasswordBytes. Setting a
    // password also locks the session.
    bytes.resize(kPasswordBytes, 0);
    m_password = NormalisePassword(bytes);
    m_sessionUnlocked = false;
}

void SimProcessor::ClearLock() {
    std::lock_guard lock(m_mutex);
    // The unlocked state is not reset here, but IsLocked is false whenever no password is set.
    m_password.reset();
}

std::optional<SimProcessor::Password> SimProcessor::LockPassword() const {
    std::lock_guard lock(m_mutex);
    return m_password;
}

bool SimProcessor::IsLocked() const {
    std::lock_guard lock(m_mutex);
    return m_password && !m_sessionUnlocked;
}

void SimProcessor::SetLevels(const std::array<float, kLevelCount>& levels, uint16_t activityMask) {
    std::lock_guard lock(m_mutex);
    m_levels = levels;
    m_activity = activityMask;
}

int SimProcessor::ResetCount() const {
    std::lock_guard lock(m_mutex);
    return m_resets;
}
