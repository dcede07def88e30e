#pragma once

#include "Records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One complete frame as bytes: the element of every link's request queue.
using BSTM = std::vector<uint8_t>;

// Frame layout constants shared by the command builder, the parser and the links.
namespace frame {
inline constexpr uint8_t kDle = 0x10;
inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEtx = 0x03;
// A frame's bytes: DLE STX source destination LEN command data.. DLE ETX xor.
inline constexpr size_t kSourceOffset = 2;
inline constexpr size_t kDestinationOffset = 3;
inline constexpr size_t kLenOffset = 4;
inline constexpr size_t kCommandOffset = 5;
inline constexpr size_t kDataOffset = 6;
inline constexpr size_t kOverhead = 8; // a frame is LEN + 8 bytes
inline constexpr size_t kMinSize = 9;  // LEN 1: a command byte and no data
inline constexpr size_t kMaxSize = 255 + kOverhead;
} // namespace frame

// A request or a parsed reply: address, command code and data bytes.
class LCmd {
public:
    LCmd() = default;
    LCmd(uint8_t address, uint8_t command);
    // Parses one received frame. A sequence that is not a frame yields an empty command whose
    // IsFramed() is false; nothing is read past the end of `frame`.
    explicit LCmd(std::span<const uint8_t> frame);
    virtual ~LCmd();

    LCmd(const LCmd&) = default;
    LCmd& operator=(const LCmd&) = default;
    LCmd(LCmd&&) = default;
    LCmd& operator=(LCmd&&) = default;

    uint8_t GetAddress() const { return m_address; }
    uint8_t GetCommand() const { return m_command; }
    const std::vector<uint8_t>& GetData() const { return m_data; }
    bool IsFramed() const { return m_framed; }

    // The CommandFrame of this command: 10 02 00 addr LEN cmd data.. 10 03 xor.
    BSTM ToBytes() const;

protected:
    void Set(uint8_t address, uint8_t command);
    void Add8(uint8_t value) { m_data.push_back(value); }
    void Add16(uint16_t value);
    void AddBytes(const uint8_t* bytes, size_t count);

private:
    uint8_t m_address = 0;
    uint8_t m_command = 0;
    std::vector<uint8_t> m_data;
    bool m_framed = false;
};

// Command codes of the requests and the replies the editor acts on. Which replies answer each
// request: ReplyRules.h.
namespace cmd {
inline constexpr uint8_t kAck = 0x01;
inline constexpr uint8_t kMcuReset = 0x04;
inline constexpr uint8_t kHello = 0x10;
inline constexpr uint8_t kFarewell = 0x11;
inline constexpr uint8_t kKeepAlive = 0x12;
inline constexpr uint8_t kIdentity = 0x13;
inline constexpr uint8_t kCurrentPreset = 0x14;
inline constexpr uint8_t kDelayUnit = 0x15;
inline constexpr uint8_t kReadEeprom = 0x19;
inline constexpr uint8_t kWriteEeprom = 0x1A;
inline constexpr uint8_t kRecall = 0x20;
inline constexpr uint8_t kStore = 0x21;
inline constexpr uint8_t kPresetFlags = 0x22;
inline constexpr uint8_t kFactoryDefault = 0x23;
inline constexpr uint8_t kSelectPreset = 0x24; // also the reply code of 0x27
inline constexpr uint8_t kImageChunkReply = 0x24;
inline constexpr uint8_t kDownload = 0x25;
inline constexpr uint8_t kPresetName = 0x26;
inline constexpr uint8_t kReadImageChunk = 0x27;
inline constexpr uint8_t kReadPresetChunk = 0x28;
inline constexpr uint8_t kReadPresetName = 0x29;
inline constexpr uint8_t kCopyChannel = 0x2A;
inline constexpr uint8_t kLockStatus = 0x2C;
inline constexpr uint8_t kPassSubmit = 0x2D;
inline constexpr uint8_t kSetLock = 0x2F;
inline constexpr uint8_t kComp = 0x30;
inline constexpr uint8_t kLowPass = 0x31;
inline constexpr uint8_t kHighPass = 0x32;
inline constexpr uint8_t kPeq = 0x33;
inline constexpr uint8_t kGain = 0x34;
inline constexpr uint8_t kMute = 0x35;
inline constexpr uint8_t kPolarity = 0x36;
inline constexpr uint8_t kDelay = 0x38;
inline constexpr uint8_t kWorkMode = 0x39;
inline constexpr uint8_t kMatrix = 0x3A;
inline constexpr uint8_t kLink = 0x3B;
inline constexpr uint8_t kEqBypass = 0x3C;
inline constexpr uint8_t kChannelName = 0x3D;
inline constexpr uint8_t kGate = 0x3E;
inline constexpr uint8_t kLimit = 0x3F;
inline constexpr uint8_t kLevels = 0x40;
inline constexpr uint8_t kMix = 0x41;
inline constexpr uint8_t kGeq = 0x48;
inline constexpr uint8_t kGeqBypass = 0x49;
} // namespace cmd

// The command classes: each fixes its code and the layout of its data.
class CM_MCS_CMD : public LCmd {
public:
    CM_MCS_CMD(uint8_t address, uint8_t command);
    CM_MCS_CMD(uint8_t address, uint8_t command, uint8_t data0);
    CM_MCS_CMD(uint8_t address, uint8_t command, uint8_t data0, uint8_t data1);
};

class CM_MCS_MCU_RESET : public LCmd {
public:
    explicit CM_MCS_MCU_RESET(uint8_t address);
};

class CM_MCS_DELAYUNIT : public LCmd {
public:
    CM_MCS_DELAYUNIT(uint8_t address, uint8_t delayUnit);
};

class CM_MCS_READ_EEPROM : public LCmd {
public:
    CM_MCS_READ_EEPROM(uint8_t address, uint16_t memoryAddress, uint8_t count);
};

class CM_MCS_WRITE_EEPROM : public LCmd {
public:
    // LEN is one byte: with the address and the count in front, at most 251 bytes fit. A larger
    // count is cut to this, and the count byte says so.
    static constexpr uint8_t kMaxBytes = 251;
    CM_MCS_WRITE_EEPROM(uint8_t address, uint16_t memoryAddress, uint8_t count, const uint8_t* bytes);
};

class CM_MCS_DOWNLOAD : public LCmd {
public:
    static constexpr size_t kChunkBytes = 50;
    // bytes: kChunkBytes image bytes of the chunk.
    CM_MCS_DOWNLOAD(uint8_t address, uint8_t chunk, uint8_t presetIndex, const uint8_t* bytes);
};

class CM_MCS_PRESETNAME : public LCmd {
public:
    static constexpr size_t kNameBytes = 14;
    CM_MCS_PRESETNAME(uint8_t address, const uint8_t* name);
};

class CM_MCS_PASS_SUBMIT : public LCmd {
public:
    static constexpr size_t kPasswordBytes = 4;
    CM_MCS_PASS_SUBMIT(uint8_t address, const uint8_t* password);
};

class CM_MCS_SET_LOCK : public LCmd {
public:
    static constexpr size_t kPasswordBytes = 4;
    CM_MCS_SET_LOCK(uint8_t address, const uint8_t* password);
};

class CM_MCS_COMP : public LCmd {
public:
    CM_MCS_COMP(uint8_t address, uint8_t ch, const CompParams& params);
};

class CM_MCS_LOW_PASS : public LCmd {
public:
    CM_MCS_LOW_PASS(uint8_t address, uint8_t ch, uint16_t freqCode, uint8_t slope);
};

class CM_MCS_HIGH_PASS : public LCmd {
public:
    CM_MCS_HIGH_PASS(uint8_t address, uint8_t ch, uint16_t freqCode, uint8_t slope);
};

class CM_MCS_PEQ : public LCmd {
public:
    CM_MCS_PEQ(uint8_t address, uint8_t ch, uint8_t band, const PeqBand& peq, uint8_t bypass);
};

class CM_MCS_GAIN : public LCmd {
public:
    CM_MCS_GAIN(uint8_t address, uint8_t ch, uint16_t gainCode);
};

class CM_MCS_MUTE : public LCmd {
public:
    CM_MCS_MUTE(uint8_t address, uint8_t ch, uint8_t on);
};

class CM_MCS_POLARITY : public LCmd {
public:
    CM_MCS_POLARITY(uint8_t address, uint8_t ch, uint16_t polarity);
};

class CM_MCS_DELAY : public LCmd {
public:
    CM_MCS_DELAY(uint8_t address, uint8_t ch, uint16_t samples);
};

class CM_MCS_WORK_MODE : public LCmd {
public:
    CM_MCS_WORK_MODE(uint8_t address, uint8_t mode, uint8_t sineStep);
};

class CM_MCS_MATRIX : public LCmd {
public:
    CM_MCS_MATRIX(uint8_t address, uint8_t outputCh, uint16_t routingMask);
};

class CM_MCS_CHANNEL_NAME : public LCmd {
public:
    static constexpr size_t kNameBytes = 8;
    CM_MCS_CHANNEL_NAME(uint8_t address, uint8_t ch, const uint8_t* name);
};

class CM_MCS_GATE : public LCmd {
public:
    CM_MCS_GATE(uint8_t address, uint8_t inputCh, const GateParams& params);
};

class CM_MCS_LIMIT : public LCmd {
public:
    CM_MCS_LIMIT(uint8_t address, uint8_t outputCh, const LimitParams& params);
};

class CM_MCS_MIX : public LCmd {
public:
    CM_MCS_MIX(uint8_t address, uint8_t outputCh, uint8_t input, uint16_t mixCode);
};

class CM_MCS_GEQ : public LCmd {
public:
    CM_MCS_GEQ(uint8_t address, uint8_t inputCh, uint8_t band, uint16_t gainCode);
};
