/*
 * Checks LCmd and its command classes against frames built by hand from the wire layout.
 * CommandCases pairs each class with the address, command code and data bytes it must carry; one
 * test compares the built frame and another parses it back. Further tests cover the longest
 * frames, marker bytes inside data and the default command. ParseCases is a table of well-formed
 * and broken frames for the parser.
 */
#include "model/LCmd.h"

#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The frame a request must produce, built from the layout directly: 10 02 00 addr LEN cmd data..
// 10 03 and the XOR of everything before it.
BSTM ExpectedFrame(uint8_t address, uint8_t command, const std::vector<uint8_t>& data) {
    // LEN counts the command byte plus the data, so a request without data has LEN 1. Byte 2 is
    // the source, which is 0 for the editor.
    BSTM f{0x10, 0x02, 0x00, address, static_cast<uint8_t>(data.size() + 1), command};
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(0x10);
    f.push_back(0x03);
    // The XOR runs over every byte from the first 0x10 through the closing 0x03: for the hello
    // frame, 10 02 00 01 01 10 10 03 gives 0x11.
    uint8_t x = 0;
    for (uint8_t b : f) {
        x ^= b;
    }
    f.push_back(x);
    return f;
}

std::vector<uint8_t> Counting(size_t n, uint8_t first) {
    std::vector<uint8_t> v(n);
    // Bytes count up from first and wrap past 0xFF: Counting(3, 0xA1) is A1 A2 A3.
    std::iota(v.begin(), v.end(), first);
    return v;
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(LCmd, HelloFrame) {
    const BSTM expected{0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
    EXPECT_EQ(CM_MCS_CMD(1, cmd::kHello).ToBytes(), expected);
}

TEST(LCmd, GainOfInAAtZeroDbFrame) {
    // Code 280 is 0x0118 and goes out low byte first, as 18 01, after channel 0.
    const BSTM expected{0x10, 0x02, 0x00, 0x01, 0x04, 0x34, 0x00, 0x18, 0x01, 0x10, 0x03, 0x29};
    EXPECT_EQ(CM_MCS_GAIN(1, 0, 280).ToBytes(), expected);
}

TEST(LCmd, LevelPollFrame) {
    const BSTM expected{0x10, 0x02, 0x00, 0x01, 0x01, 0x40, 0x10, 0x03, 0x41};
    EXPECT_EQ(CM_MCS_CMD(1, cmd::kLevels).ToBytes(), expected);
}

struct CommandCase {
    std::string name;
    LCmd command; // the command classes add no field, so a copy keeps everything
    uint8_t address;
    uint8_t code;
    std::vector<uint8_t> data;
};

std::vector<CommandCase> CommandCases() {
    const std::vector<uint8_t> info = Counting(17, 0xA1);
    const std::vector<uint8_t> chunk = Counting(CM_MCS_DOWNLOAD::kChunkBytes, 0x00);
    // The preset name is 14 bytes, padded with spaces.
    const std::vector<uint8_t> presetName = {'M', 'y', ' ', 'S', 'e', 't', ' ',
                                             ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    const std::vector<uint8_t> password = {'1', '2', '3', '4'};
    // The end markers 0x10 0x03 inside the name must be copied as plain data.
    const std::vector<uint8_t> channelName = {'S', 'u', 'b', 0x10, 0x03, 0, 0, 0};
    const CompParams comp{3, 49, 499, 6, 220};
    const GateParams gate{1, 99, 0x1234, 0xFFFF};
    const LimitParams limit{50, 500, 12, 0x0102};
    const PeqBand band{240, 291, 100, 8};

    // Two-byte values go out low byte first: 499 is F3 01 in Comp, 300 is 2C 01 in LowPass, 65280
    // is 00 FF in Delay and the EEPROM address 0x0201 is 01 02. Polarity sends 1 for any non-zero
    // value, Matrix sends only the low byte, and PassSubmit puts a 0 before the password.
    return {
        {"Farewell", CM_MCS_CMD(255, cmd::kFarewell), 255, 0x11, {}},
        {"KeepAlive", LCmd(1, cmd::kKeepAlive), 1, 0x12, {}},
        {"McuReset", CM_MCS_MCU_RESET(1), 1, 0x04, {}},
        {"Recall", CM_MCS_CMD(254, cmd::kRecall, 20), 254, 0x20, {20}},
        {"CopyChannel", CM_MCS_CMD(1, cmd::kCopyChannel, 2, 7), 1, 0x2A, {2, 7}},
        {"DelayUnit", CM_MCS_DELAYUNIT(1, 2), 1, 0x15, {2}},
        {"ReadEeprom", CM_MCS_READ_EEPROM(1, 0, 18), 1, 0x19, {0x00, 0x00, 18}},
        {"WriteEeprom", CM_MCS_WRITE_EEPROM(1, 0x0201, 17, info.data()), 1, 0x1A,
         Concat({0x01, 0x02, 17}, info)},
        {"Download", CM_MCS_DOWNLOAD(1, 18, 19, chunk.data()), 1, 0x25, Concat({18, 19}, chunk)},
        {"PresetName", CM_MCS_PRESETNAME(1, presetName.data()), 1, 0x26, presetName},
        {"PassSubmit", CM_MCS_PASS_SUBMIT(1, password.data()), 1, 0x2D, Concat({0x00}, password)},
        {"SetLock", CM_MCS_SET_LOCK(1, password.data()), 1, 0x2F, password},
        {"Comp", CM_MCS_COMP(1, 2, comp), 1, 0x30, {2, 3, 0, 49, 0, 0xF3, 0x01, 6, 0, 220, 0}},
        {"LowPass", CM_MCS_LOW_PASS(1, 3, 300, 5), 1, 0x31, {3, 0x2C, 0x01, 5}},
        {"HighPass", CM_MCS_HIGH_PASS(1, 0, 0x0110, 20), 1, 0x32, {0, 0x10, 0x01, 20}},
        {"Peq", CM_MCS_PEQ(1, 7, 8, band, 1), 1, 0x33, {7, 8, 240, 0, 0x23, 0x01, 100, 8, 1}},
        {"GainMax", CM_MCS_GAIN(1, 7, 400), 1, 0x34, {7, 0x90, 0x01}},
        {"MuteByteUnchanged", CM_MCS_MUTE(1, 3, 0x7F), 1, 0x35, {3, 0x7F}},
        {"PolarityNormal", CM_MCS_POLARITY(1, 2, 0), 1, 0x36, {2, 0}},
        {"PolarityAnyNonZeroIsOne", CM_MCS_POLARITY(1, 2, 0x0100), 1, 0x36, {2, 1}},
        {"Delay", CM_MCS_DELAY(1, 4, 65280), 1, 0x38, {4, 0x00, 0xFF}},
        {"WorkMode", CM_MCS_WORK_MODE(1, 3, 30), 1, 0x39, {3, 30}},
        {"MatrixLowByteOnly", CM_MCS_MATRIX(1, 5, 0x0302), 1, 0x3A, {5, 0x02}},
        {"ChannelName", CM_MCS_CHANNEL_NAME(1, 6, channelName.data()), 1, 0x3D, Concat({6}, channelName)},
        {"Gate", CM_MCS_GATE(1, 1, gate), 1, 0x3E, {1, 1, 0, 99, 0, 0x34, 0x12, 0xFF, 0xFF}},
        {"Limit", CM_MCS_LIMIT(1, 7, limit), 1, 0x3F, {7, 50, 0, 0xF4, 0x01, 12, 0, 0x02, 0x01}},
        {"Mix", CM_MCS_MIX(1, 2, 1, 280), 1, 0x41, {2, 1, 0x18, 0x01}},
        {"Geq", CM_MCS_GEQ(1, 0, 30, 240), 1, 0x48, {0, 30, 240, 0}},
    };
}

TEST(LCmd, EveryCommandClassFramesItsDataInWireOrder) {
    for (const CommandCase& c : CommandCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.command.GetAddress(), c.address);
        EXPECT_EQ(c.command.GetCommand(), c.code);
        EXPECT_EQ(c.command.GetData(), c.data);
        // Each case is checked two ways: through the accessors and as the full frame from
        // ExpectedFrame.
        EXPECT_EQ(c.command.ToBytes(), ExpectedFrame(c.address, c.code, c.data));
    }
}

TEST(LCmd, EveryFrameParsesBackToItsCommand) {
    for (const CommandCase& c : CommandCases()) {
        SCOPED_TRACE(c.name);
        const BSTM bytes = c.command.ToBytes();
        const LCmd parsed(bytes);
        ASSERT_TRUE(parsed.IsFramed());
        EXPECT_EQ(parsed.GetAddress(), 0); // the source byte: the editor sends from address 0
        EXPECT_EQ(parsed.GetCommand(), c.code);
        EXPECT_EQ(parsed.GetData(), c.data);
    }
}

// LEN 53 is the command byte, the two bytes 18 and 19 and one chunk, so kChunkBytes must be 50.
// The whole frame is LEN plus the fixed overhead of markers, source, destination, LEN and XOR.
TEST(LCmd, DownloadIsTheLongestRequestWithLen53) {
    const std::vector<uint8_t> chunk(CM_MCS_DOWNLOAD::kChunkBytes, 0x10);
    const BSTM f = CM_MCS_DOWNLOAD(1, 0, 0, chunk.data()).ToBytes();
    EXPECT_EQ(f[frame::kLenOffset], 53);
    EXPECT_EQ(f.size(), 53u + frame::kOverhead);
}

TEST(LCmd, DataBytes10And03AreSentUnchangedAndDoNotEndTheFrame) {
    // Gain code 0x0310 on channel 0x10: the data reads 10 10 03.
    const BSTM f = CM_MCS_GAIN(1, 0x10, 0x0310).ToBytes();
    // The frame is the plain layout with no escaping, and LEN alone tells the parser that 10 03
    // here is data.
    EXPECT_EQ(f, ExpectedFrame(1, 0x34, {0x10, 0x10, 0x03}));
    const LCmd parsed(f);
    ASSERT_TRUE(parsed.IsFramed());
    EXPECT_EQ(parsed.GetData(), (std::vector<uint8_t>{0x10, 0x10, 0x03}));
}

// LEN 255 leaves room for the command, two address bytes, the count and 251 data bytes. A count of
// 255 is therefore cut to kMaxBytes, and the frame stays parseable.
TEST(LCmd, WriteEepromCountIsCutSoThatLenStaysOneByte) {
    const std::vector<uint8_t> bytes = Counting(255, 0);
    const CM_MCS_WRITE_EEPROM c(1, 0, 255, bytes.data());
    const BSTM f = c.ToBytes();
    EXPECT_EQ(f[frame::kLenOffset], 255);
    EXPECT_EQ(f.size(), 255u + frame::kOverhead);
    EXPECT_EQ(c.GetData()[2], CM_MCS_WRITE_EEPROM::kMaxBytes);
    const LCmd parsed(f);
    ASSERT_TRUE(parsed.IsFramed());
    EXPECT_EQ(parsed.GetData(), c.GetData());
}

TEST(LCmd, DefaultCommandIsEmpty) {
    // A default LCmd is not framed and has address 0, command 0 and no data, the same values a
    // refused parse leaves.
    const LCmd c;
    EXPECT_EQ(c.GetAddress(), 0);
    EXPECT_EQ(c.GetCommand(), 0);
    EXPECT_TRUE(c.GetData().empty());
    EXPECT_FALSE(c.IsFramed());
}

struct ParseCase {
    std::string name;
    std::vector<uint8_t> bytes;
    bool framed;
    uint8_t address = 0;
    uint8_t command = 0;
    std::vector<uint8_t> data = {};
};

std::vector<ParseCase> ParseCases() {
    // The current preset (5) from device 3, then the same with a wrong XOR and another destination.
    const BSTM reply{0x10, 0x02, 0x03, 0x00, 0x02, 0x14, 0x05, 0x10, 0x03, 0x11};
    const BSTM wrongXor{0x10, 0x02, 0x03, 0x00, 0x02, 0x14, 0x05, 0x10, 0x03, 0xEE};
    const BSTM otherDestination{0x10, 0x02, 0x03, 0x77, 0x02, 0x14, 0x05, 0x10, 0x03, 0x66};

    // The parser goes by the 10 02 start, the 10 03 end and LEN alone. A wrong XOR or destination
    // is still framed, and 10 03 inside the data does not end the frame. LEN 0, a frame shorter
    // than nine bytes or a size other than LEN plus eight is refused, with all fields left empty.
    return {
        {"Reply", reply, true, 3, 0x14, {5}},
        {"WrongXorIsAccepted", wrongXor, true, 3, 0x14, {5}},
        {"DestinationByteIsIgnored", otherDestination, true, 3, 0x14, {5}},
        {"Len1HasNoData", {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x00}, true, 1, 0x10, {}},
        {"MarkersInsideData",
         {0x10, 0x02, 0x02, 0x00, 0x04, 0x24, 0x10, 0x03, 0x07, 0x10, 0x03, 0x00},
         true,
         2,
         0x24,
         {0x10, 0x03, 0x07}},
        {"Empty", {}, false},
        {"OneByte", {0x10}, false},
        {"EightBytes", {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03}, false},
        {"Len0", {0x10, 0x02, 0x01, 0x00, 0x00, 0x10, 0x03, 0x00}, false},
        {"Len0Padded", {0x10, 0x02, 0x01, 0x00, 0x00, 0x10, 0x10, 0x03, 0x00}, false},
        {"LenLongerThanFrame", {0x10, 0x02, 0x01, 0x00, 0x05, 0x10, 0x10, 0x03, 0x00}, false},
        {"LenShorterThanFrame", {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x00, 0x10, 0x03, 0x00}, false},
        {"LenMaxOnShortFrame", {0x10, 0x02, 0x01, 0x00, 0xFF, 0x10, 0x10, 0x03, 0x00}, false},
        {"WrongFirstMarker", {0x11, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x00}, false},
        {"WrongSecondMarker", {0x10, 0x03, 0x01, 0x00, 0x01, 0x10, 0x10, 0x03, 0x00}, false},
        {"WrongEndDle", {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x11, 0x03, 0x00}, false},
        {"WrongEndEtx", {0x10, 0x02, 0x01, 0x00, 0x01, 0x10, 0x10, 0x02, 0x00}, false},
    };
}

TEST(LCmd, ParsesFramesByMarkersAndLen) {
    for (const ParseCase& c : ParseCases()) {
        SCOPED_TRACE(c.name);
        // The span constructor is used so the parse sees exactly c.bytes, including the empty
        // case.
        const LCmd parsed(std::span<const uint8_t>(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(parsed.IsFramed(), c.framed);
        EXPECT_EQ(parsed.GetAddress(), c.address);
        EXPECT_EQ(parsed.GetCommand(), c.command);
        EXPECT_EQ(parsed.GetData(), c.data);
    }
}

TEST(LCmd, ParseReadsOnlyTheGivenBytes) {
    // The frame lacks its XOR byte: it is incomplete and must be refused without reading past the
    // end of its own allocation (which AddressSanitizer would report).
    const BSTM f = ExpectedFrame(0, 0x22, std::vector<uint8_t>(20, 0xFF));
    // cut ends at the closing 0x03, one byte short of a whole frame.
    const std::vector<uint8_t> cut(f.begin(), f.end() - 1);
    const LCmd parsed(cut);
    EXPECT_FALSE(parsed.IsFramed());
}

} // namespace
