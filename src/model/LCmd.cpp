/*
 * Builds outgoing command frames and parses received ones. LCmd holds an address, a command code
 * and the data bytes; each derived constructor calls Set with its fixed code and then appends its
 * fields in wire order through Add8, Add16 and AddBytes, so the order of those calls is the byte
 * layout. ToBytes wraps the fields in the DLE STX … DLE ETX frame with a LEN byte and a trailing
 * XOR. The span constructor works the other way, taking address, code and data out of a received
 * frame after checking only its size, LEN and delimiters.
 */
#include "LCmd.h"

LCmd::LCmd(uint8_t address, uint8_t command) : m_address(address), m_command(command) {}

LCmd::LCmd(std::span<const uint8_t> f) {
    // Frames are delimited by LEN alone; the XOR byte and the destination byte are not examined,
    // processors in the field send both carelessly.
    if (f.size() < frame::kMinSize) {
        return;
    }
    const size_t len = f[frame::kLenOffset];
    // LEN counts the command byte plus the data, so the whole frame must be exactly LEN + 8 bytes:
    // LEN 3 means 11 bytes. Any other size leaves the command empty and unframed.
    if (len == 0 || len + frame::kOverhead != f.size()) {
        return;
    }
    const size_t n = f.size();
    // The last byte is the XOR, so the closing DLE ETX sits at n-3 and n-2.
    if (f[0] != frame::kDle || f[1] != frame::kStx || f[n - 3] != frame::kDle || f[n - 2] != frame::kEtx) {
        return;
    }
    // For a reply the address taken is the byte at the source offset, not the destination byte.
    m_address = f[frame::kSourceOffset];
    m_command = f[frame::kCommandOffset];
    const auto data = f.begin() + static_cast<std::ptrdiff_t>(frame::kDataOffset);
    // LEN includes the command byte, so only LEN - 1 data bytes follow; LEN 1 gives empty data.
    m_data.assign(data, data + static_cast<std::ptrdiff_t>(len - 1));
    // This is reached only when every check above passed; any early return keeps the default state
    // with IsFramed() false.
    m_framed = true;
}

LCmd::~LCmd() = default;

BSTM LCmd::ToBytes() const {
    BSTM out;
    out.reserve(m_data.size() + frame::kMinSize);
    out.push_back(frame::kDle);
    out.push_back(frame::kStx);
    // Outgoing frames carry 0 as the source, and the unit address goes in the destination
    // position.
    out.push_back(0x00);
    out.push_back(m_address);
    // LEN is one byte, so the data must stay within 254 bytes for the count to be right.
    out.push_back(static_cast<uint8_t>(m_data.size() + 1));
    out.push_back(m_command);
    out.insert(out.end(), m_data.begin(), m_data.end());
    out.push_back(frame::kDle);
    out.push_back(frame::kEtx);
    uint8_t x = 0;
    // The XOR covers every byte before it, the delimiters included. For address 1, command 0x12
    // and no data, the bytes 10 02 00 01 01 12 10 03 XOR to 0x13.
    for (uint8_t b : out) {
        x ^= b;
    }
    out.push_back(x);
    return out;
}

void LCmd::Set(uint8_t address, uint8_t command) {
    m_address = address;
    m_command = command;
}

void LCmd::Add16(uint16_t value) {
    // Low byte first: 0x1234 goes out as 34 12.
    m_data.push_back(static_cast<uint8_t>(value & 0xFF));
    m_data.push_back(static_cast<uint8_t>(value >> 8));
}

void LCmd::AddBytes(const uint8_t* bytes, size_t count) {
    m_data.insert(m_data.end(), bytes, bytes + count);
}

CM_MCS_CMD::CM_MCS_CMD(uint8_t address, uint8_t command) {
    Set(address, command);
}

CM_MCS_CMD::CM_MCS_CMD(uint8_t address, uint8_t command, uint8_t data0) {
    Set(address, command);
    Add8(data0);
}

CM_MCS_CMD::CM_MCS_CMD(uint8_t address, uint8_t command, uint8_t data0, uint8_t data1) {
    Set(address, command);
    Add8(data0);
    Add8(data1);
}

CM_MCS_MCU_RESET::CM_MCS_MCU_RESET(uint8_t address) {
    Set(address, cmd::kMcuReset);
}

CM_MCS_DELAYUNIT::CM_MCS_DELAYUNIT(uint8_t address, uint8_t delayUnit) {
    Set(address, cmd::kDelayUnit);
    Add8(delayUnit);
}

CM_MCS_READ_EEPROM::CM_MCS_READ_EEPROM(uint8_t address, uint16_t memoryAddress, uint8_t count) {
    Set(address, cmd::kReadEeprom);
    Add16(memoryAddress);
    Add8(count);
}

CM_MCS_WRITE_EEPROM::CM_MCS_WRITE_EEPROM(uint8_t address, uint16_t memoryAddress, uint8_t count,
                                         const uint8_t* bytes) {
    Set(address, cmd::kWriteEeprom);
    // A count of 255 is cut to 251. LEN is then 2 + 1 + 251 + 1 = 255, and `bytes` must hold at
    // least n bytes.
    const uint8_t n = count < kMaxBytes ? count : kMaxBytes;
    Add16(memoryAddress);
    Add8(n);
    AddBytes(bytes, n);
}

CM_MCS_DOWNLOAD::CM_MCS_DOWNLOAD(uint8_t address, uint8_t chunk, uint8_t presetIndex, const uint8_t* bytes) {
    Set(address, cmd::kDownload);
    Add8(chunk);
    Add8(presetIndex);
    // Exactly kChunkBytes (50) bytes are always read from `bytes`, whatever they contain, so LEN
    // is 53.
    AddBytes(bytes, kChunkBytes);
}

CM_MCS_PRESETNAME::CM_MCS_PRESETNAME(uint8_t address, const uint8_t* name) {
    Set(address, cmd::kPresetName);
    // All kNameBytes are copied; a zero byte does not end the name early.
    AddBytes(name, kNameBytes);
}

CM_MCS_PASS_SUBMIT::CM_MCS_PASS_SUBMIT(uint8_t address, const uint8_t* password) {
    Set(address, cmd::kPassSubmit);
    Add8(0); // kind: always 0
    AddBytes(password, kPasswordBytes);
}

CM_MCS_SET_LOCK::CM_MCS_SET_LOCK(uint8_t address, const uint8_t* password) {
    Set(address, cmd::kSetLock);
    AddBytes(password, kPasswordBytes);
}

CM_MCS_COMP::CM_MCS_COMP(uint8_t address, uint8_t ch, const CompParams& p) {
    Set(address, cmd::kComp);
    Add8(ch);
    Add16(p.ratio);
    Add16(p.attack);
    Add16(p.release);
    Add16(p.knee);
    Add16(p.threshold);
}

CM_MCS_LOW_PASS::CM_MCS_LOW_PASS(uint8_t address, uint8_t ch, uint16_t freqCode, uint8_t slope) {
    Set(address, cmd::kLowPass);
    Add8(ch);
    Add16(freqCode);
    Add8(slope);
}

CM_MCS_HIGH_PASS::CM_MCS_HIGH_PASS(uint8_t address, uint8_t ch, uint16_t freqCode, uint8_t slope) {
    Set(address, cmd::kHighPass);
    Add8(ch);
    Add16(freqCode);
    Add8(slope);
}

CM_MCS_PEQ::CM_MCS_PEQ(uint8_t address, uint8_t ch, uint8_t band, const PeqBand& peq, uint8_t bypass) {
    Set(address, cmd::kPeq);
    Add8(ch);
    Add8(band);
    Add16(peq.gain);
    Add16(peq.freq);
    Add8(peq.q);
    Add8(peq.type);
    Add8(bypass);
}

CM_MCS_GAIN::CM_MCS_GAIN(uint8_t address, uint8_t ch, uint16_t gainCode) {
    Set(address, cmd::kGain);
    Add8(ch);
    Add16(gainCode);
}

CM_MCS_MUTE::CM_MCS_MUTE(uint8_t address, uint8_t ch, uint8_t on) {
    Set(address, cmd::kMute);
    Add8(ch);
    Add8(on); // sent unchanged
}

CM_MCS_POLARITY::CM_MCS_POLARITY(uint8_t address, uint8_t ch, uint16_t polarity) {
    Set(address, cmd::kPolarity);
    Add8(ch);
    // Any nonzero polarity is sent as 1.
    Add8(polarity != 0 ? 1 : 0);
}

CM_MCS_DELAY::CM_MCS_DELAY(uint8_t address, uint8_t ch, uint16_t samples) {
    Set(address, cmd::kDelay);
    Add8(ch);
    Add16(samples);
}

CM_MCS_WORK_MODE::CM_MCS_WORK_MODE(uint8_t address, uint8_t mode, uint8_t sineStep) {
    Set(address, cmd::kWorkMode);
    Add8(mode);
    Add8(sineStep);
}

CM_MCS_MATRIX::CM_MCS_MATRIX(uint8_t address, uint8_t outputCh, uint16_t routingMask) {
    Set(address, cmd::kMatrix);
    Add8(outputCh);
    // Only the low 8 bits of the routing mask fit the single data byte; higher bits are dropped.
    Add8(static_cast<uint8_t>(routingMask & 0xFF));
}

CM_MCS_CHANNEL_NAME::CM_MCS_CHANNEL_NAME(uint8_t address, uint8_t ch, const uint8_t* name) {
    Set(address, cmd::kChannelName);
    Add8(ch);
    AddBytes(name, kNameBytes);
}

CM_MCS_GATE::CM_MCS_GATE(uint8_t address, uint8_t inputCh, const GateParams& p) {
    Set(address, cmd::kGate);
    Add8(inputCh);
    Add16(p.attack);
    Add16(p.release);
    Add16(p.hold);
    Add16(p.threshold);
}

CM_MCS_LIMIT::CM_MCS_LIMIT(uint8_t address, uint8_t outputCh, const LimitParams& p) {
    Set(address, cmd::kLimit);
    Add8(outputCh);
    Add16(p.attack);
    Add16(p.release);
    Add16(p.knee);
    Add16(p.threshold);
}

CM_MCS_MIX::CM_MCS_MIX(uint8_t address, uint8_t outputCh, uint8_t input, uint16_t mixCode) {
    Set(address, cmd::kMix);
    Add8(outputCh);
    Add8(input);
    Add16(mixCode);
}

CM_MCS_GEQ::CM_MCS_GEQ(uint8_t address, uint8_t inputCh, uint8_t band, uint16_t gainCode) {
    Set(address, cmd::kGeq);
    Add8(inputCh);
    Add8(band);
    Add16(gainCode);
}
