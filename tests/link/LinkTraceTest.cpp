/*
 * Checks link_trace. MaskSecrets must zero the password bytes and the XOR byte of unlock and lock
 * frames, mask a verdict reply and a frame cut short, and leave other frames byte for byte.
 * FormatTraceLine must start each line with the kind and direction.
 */
#include "link/LinkTrace.h"

#include <gtest/gtest.h>

namespace {

// ASCII digits print as 31 32 33 34 in hex, which gives the formatted line a string it must not
// contain.
const uint8_t kPassword[4] = {'1', '2', '3', '4'};

TEST(LinkTrace, MasksThePasswordOfUnlockAndLock) {
    for (const BSTM& wire :
         {CM_MCS_PASS_SUBMIT(1, kPassword).ToBytes(), CM_MCS_SET_LOCK(1, kPassword).ToBytes()}) {
        const BSTM masked = link_trace::MaskSecrets(wire);
        ASSERT_EQ(masked.size(), wire.size());
        // Header, LEN, command and trailer stay; every data byte and the XOR byte go.
        EXPECT_EQ(BSTM(masked.begin(), masked.begin() + 6), BSTM(wire.begin(), wire.begin() + 6));
        // The loop stops before the last three bytes, the trailer and XOR byte. For an 11-byte
        // frame i runs 6 and 7.
        for (size_t i = 6; i + 3 < wire.size(); ++i) {
            EXPECT_EQ(masked[i], 0) << "byte " << i;
        }
        // DLE 0x10 and ETX 0x03 survive masking, while the byte after them is zeroed.
        EXPECT_EQ(masked[wire.size() - 3], 0x10);
        EXPECT_EQ(masked[wire.size() - 2], 0x03);
        EXPECT_EQ(masked.back(), 0);
        const std::string line = link_trace::FormatTraceLine(LinkKind::Serial, LinkTraceDir::Write, masked);
        EXPECT_EQ(line.find("31 32 33 34"), std::string::npos);
        // Masked bytes print as asterisks rather than their zero value.
        EXPECT_NE(line.find("** ** ** **"), std::string::npos) << line;
    }
}

TEST(LinkTrace, MasksTheVerdictReplyAndCutFrames) {
    const BSTM reply = {0x10, 0x02, 0x01, 0x00, 0x03, 0x2D, 0x00, 0x01, 0x10, 0x03, 0x2F};
    // The range runs from 6 to 8 and covers the data bytes 0x00 0x01 up to the DLE at index 8.
    EXPECT_EQ(link_trace::SecretRange(reply), (std::pair<size_t, size_t>{6, 8}));
    // Two password bytes follow the six-byte head, with no trailer, and they are still masked.
    const BSTM cut = {0x10, 0x02, 0x00, 0x01, 0x06, 0x2F, '1', '2'};
    const BSTM masked = link_trace::MaskSecrets(cut);
    EXPECT_EQ(masked[6], 0);
    EXPECT_EQ(masked[7], 0);
}

TEST(LinkTrace, OtherFramesAreUnchanged) {
    const BSTM gain = CM_MCS_GAIN(1, 0, 280).ToBytes();
    EXPECT_EQ(link_trace::MaskSecrets(gain), gain);
    // A single byte, too short to be a frame, comes back as it was.
    EXPECT_EQ(link_trace::MaskSecrets(BSTM{0x2D}), BSTM{0x2D});
}

TEST(LinkTrace, LinePrefixesByKindAndDirection) {
    const BSTM hello = LCmd(1, cmd::kHello).ToBytes();
    // Each byte prints as two hex digits followed by a space, the last one included.
    EXPECT_EQ(link_trace::FormatTraceLine(LinkKind::Serial, LinkTraceDir::Write, hello),
              "COM W 10 02 00 01 01 10 10 03 11 ");
    EXPECT_EQ(link_trace::FormatTraceLine(LinkKind::Serial, LinkTraceDir::Read, hello).substr(0, 6),
              "COM R ");
    // USB lines put 00 and an extra space before the frame bytes.
    EXPECT_EQ(link_trace::FormatTraceLine(LinkKind::Usb, LinkTraceDir::Write, hello).substr(0, 13),
              "USB W 00  10 ");
    EXPECT_EQ(link_trace::FormatTraceLine(LinkKind::Usb, LinkTraceDir::Read, hello).substr(0, 10),
              "USB R 00  ");
    EXPECT_EQ(link_trace::FormatTraceLine(LinkKind::Net, LinkTraceDir::Write, hello).substr(0, 6), "NET W ");
    EXPECT_EQ(link_trace::FormatTraceLine(LinkKind::Net, LinkTraceDir::Read, hello).substr(0, 6), "NET R ");
}

} // namespace
