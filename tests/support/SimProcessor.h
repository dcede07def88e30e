#pragma once

#include "model/ImageLayout.h"
#include "model/LCmd.h"
#include "support/SimFrameAssembler.h"
#include "support/SimTypes.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A simulated Narvo processor: the peer that the editor talks to in tests. It knows no transport:
// bytes come in through Receive and its replies leave as SimWrites through an output function, so
// a pty, a TCP socket or an in-process HID device can carry it. All members are thread-safe; the
// output and observer functions are called without the internal lock held, and must not call
// Receive themselves.
//
// Behaviour, for each request code (requests to other destinations are answered too, see
// SimOptions::answerAnyDestination):
//  0x10 hello          -> 0x10, no data. Starts a new session: a locked processor is locked again
//                         (and its first lock status reply comes SimOptions::lateLockAnswer late).
//  0x13 identity       -> 0x13 with the identity text.
//  0x2C lock status    -> 0x2C [0, 0, 0, 0, 0, locked]: locked = a password is set and this session
//                         has not given it. The password itself is never sent.
//  0x2D password       -> 0x2D [0, verdict]: 1 when no password is set or the 4 bytes match, else
//                         0; a match unlocks the session. Bytes after a zero byte are not compared
//                         (the editor leaves them undefined for short passwords).
//  0x2F set lock       -> plain reply; the password applies from the next session on.
//  0x22 preset flags   -> 0x22 with 20 bytes, 0xFF for a stored preset, else 0.
//  0x14 current preset -> 0x14 [n], 0 the factory preset F00.
//  0x29 [n]            -> 0x29 [n, 14 name bytes of preset n + 1]; zeros for n above 19.
//  0x27 [c]            -> 0x24 [c, 50 bytes of the current image from 50 c]; zeros past its end.
//  0x24 [p]            -> 0x01; selects preset p (0 the factory image) for 0x28; p > 20 ignored.
//  0x28 [c]            -> 0x28 [c, 50 bytes of the selected preset's image].
//  0x26 [14 bytes]     -> 0x01; the current image's preset name.
//  0x21 [p]            -> 0x01; p 1..20: stores the current image as preset p (its leading word
//                         becomes 0x00FF, the mark of a stored preset) and makes p current.
//  0x20 [p]            -> 0x01; p 0: the factory image; p 1..20 stored: that preset's image
//                         (bytes 2 to 927; the leading word stays); makes p current. An empty or
//                         unknown preset changes nothing.
//  0x23 factory        -> 0x01; the current image and every user preset return to the factory
//                         image, no preset is stored, the current preset is F00. The lock stays.
//  0x19 [a, a, n]      -> 0x19 with n bytes of memory from address a; DeviceInfo is memory 0..17;
//                         addresses past the 256-byte memory read 0xFF.
//  0x1A [a, a, n, ..]  -> 0x01; writes the bytes given (at most n) into memory.
//  0x25 [c, i, 50]     -> 0x25 [c]; chunk c of preset i + 1. Chunk 18 completes the preset: image
//                         bytes 0 to 924 come from the chunks (the unit file holds no more), bytes
//                         925 to 927 become 0 rather than the CR LF that follow them in the file;
//                         the preset counts as stored when its byte 0 is 0xFF.
//  0x40 levels         -> 0x40 with the 12 level values (3 bytes each) and the activity mask.
//  0x2A [s, d]         -> plain reply; copies channel s onto d (SimValueCommands.h).
//  value commands      -> plain reply; stored into the image (SimValueCommands.h).
//  0x04 reset          -> plain reply; the session is locked again; counted by ResetCount().
//  0x11, 0x12, others  -> plain reply (acknowledge, echo, echo with the request's data, or none).
// A request whose data are shorter than its layout changes nothing and gets the plain reply.
// A locked processor still carries out every request: only the lock status and the verdict
// speak of the lock, and the editor asks for nothing else before the unlock.
// A received frame whose trailer is wrong is recorded but neither applied nor answered.
class SimProcessor {
public:
    using Output = std::function<void(const SimWrite&)>;
    using FrameObserver = std::function<void(const BSTM&)>;

    static constexpr int kPresetCount = 20;
    static constexpr int kChunkCount = 19;
    static constexpr size_t kChunkBytes = 50;
    static constexpr size_t kDeviceInfoBytes = 18;
    static constexpr size_t kMemoryBytes = 256;
    static constexpr size_t kPasswordBytes = 4;
    static constexpr size_t kLevelCount = 12;

    using DeviceInfoBytes = std::array<uint8_t, kDeviceInfoBytes>;
    using Password = std::array<uint8_t, kPasswordBytes>;
    using PresetName = std::array<uint8_t, layout::kPresetNameBytes>;

    // Starts with the editor's default image as its factory image and current image, no stored
    // preset, F00 current, no lock and a plausible DeviceInfo.
    explicit SimProcessor(SimOptions options = {});

    // Bytes from the transport; replies go to the output set with SetOutput.
    void Receive(std::span<const uint8_t> bytes);
    // The same, with the replies to these bytes sent to `out` (a runner serving one connection).
    void Receive(std::span<const uint8_t> bytes, const Output& out);
    void SetOutput(Output out);
    // Called with every frame received, in order (for a request log of a separate process).
    void SetFrameObserver(FrameObserver observer);
    // Called by a runner with the bytes of each write it made to its transport, once written.
    void SetWriteObserver(FrameObserver observer);
    void NoteWritten(const BSTM& bytes);
    // A frame the processor sends on its own, to the SetOutput output, without faults.
    void SendUnsolicited(uint8_t code, std::span<const uint8_t> data);

    // The record of every frame received since the start or ClearReceived.
    std::vector<BSTM> ReceivedFrames() const;
    std::vector<LCmd> ReceivedCommands() const;
    size_t ReceivedCount() const;
    // Waits until at least `count` frames have been received; false on time-out.
    bool WaitForFrames(size_t count, std::chrono::milliseconds timeout) const;
    void ClearReceived();

    SimOptions Options() const;
    void SetOptions(const SimOptions& options);
    void SetDeviceId(uint8_t id);
    void SetIdentity(std::string identity);
    void SetPlainReply(PlainReply reply);

    SimFaults Faults() const;
    void SetFaults(const SimFaults& faults);
    void ClearFaults();

    UnitImage Image() const;
    void LoadImage(const UnitImage& image);
    UnitImage FactoryImage() const;
    void SetFactoryImage(const UnitImage& image);

    // Presets are numbered 1 to 20; other numbers are ignored (and read as the factory image).
    UnitImage PresetImage(int preset) const;
    // Stores `image` as preset p and marks it stored.
    void StorePreset(int preset, const UnitImage& image);
    void ClearPreset(int preset);
    bool IsPresetUsed(int preset) const;
    PresetName GetPresetName(int preset) const;
    // The name, cut to 14 bytes and padded with blanks, into preset p's image.
    void SetPresetName(int preset, std::string_view name);
    int CurrentPreset() const;
    void SetCurrentPreset(int preset);
    int SelectedPreset() const;

    DeviceInfoBytes GetDeviceInfo() const;
    void SetDeviceInfo(const DeviceInfoBytes& info);

    // Up to 4 bytes; shorter passwords end with a zero byte, as the editor sends them.
    void SetLockPassword(std::string_view password);
    void ClearLock();
    std::optional<Password> LockPassword() const;
    // What the lock status reply reports now.
    bool IsLocked() const;

    void SetLevels(const std::array<float, kLevelCount>& levels, uint16_t activityMask);
    int ResetCount() const;

private:
    struct Reply {
        uint8_t code = 0;
        BSTM data;
    };

    std::optional<Reply> Process(const LCmd& request);
    std::optional<Reply> PlainReplyFor(const LCmd& request) const;
    std::optional<Reply> ReadImageChunk(uint8_t code, const UnitImage& image, const LCmd& request) const;
    BSTM LevelData() const;
    void Recall(int preset);
    void Store(int preset);
    void FactoryDefault();
    void Download(const std::vector<uint8_t>& data);
    bool PasswordMatches(const std::vector<uint8_t>& data) const;
    std::vector<SimWrite> Shape(const LCmd& request, const Reply& reply);
    void ReceiveLocked(std::span<const uint8_t> bytes, std::vector<BSTM>& frames,
                       std::vector<SimWrite>& writes);
    static void Deliver(const FrameObserver& observer, const std::vector<BSTM>& frames, const Output& out,
                        const std::vector<SimWrite>& writes);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_received;
    SimOptions m_options;
    SimFaults m_faults;
    Output m_output;
    FrameObserver m_observer;
    SimFrameAssembler m_assembler;
    std::vector<BSTM> m_log;

    UnitImage m_image{};
    UnitImage m_factory{};
    std::array<UnitImage, kPresetCount> m_presets{};
    std::array<std::array<uint8_t, kChunkCount * kChunkBytes>, kPresetCount> m_downloads{};
    int m_currentPreset = 0;
    int m_selectedPreset = 0;
    std::array<uint8_t, kMemoryBytes> m_memory{};
    std::optional<Password> m_password;
    bool m_sessionUnlocked = false;
    std::array<float, kLevelCount> m_levels{};
    uint16_t m_activity = 0;
    int m_resets = 0;
    // The copy of the last reply, due ahead of the next one (SimFaults::copyAfterNextRequest).
    BSTM m_copyDue;
    // Draws which replies go out twice (SimFaults::twiceChance), and the spread delays and gaps.
    std::minstd_rand m_twiceRandom;
    FrameObserver m_writeObserver;
    // The late lock answer (SimOptions::lateLockAnswer) is still to come in this session.
    bool m_lateLockDue = false;
    // Replies written since the last line noise (SimFaults::noiseEvery).
    int m_repliesSinceNoise = 0;
};
