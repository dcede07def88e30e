#include "link/ReplyFramer.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr size_t kSerialCheck = 5;
constexpr size_t kUsbCheck = 9;

std::vector<BSTM> FrameAll(ReplyFramer& framer, const BSTM& bytes) {
    std::vector<BSTM> frames;
    for (uint8_t b : bytes) {
        if (framer.Push(b)) {
            frames.push_back(framer.Frame());
        }
    }
    return frames;
}

BSTM Cat(std::initializer_list<BSTM> parts) {
    BSTM out;
    for (const BSTM& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

const BSTM kLen3 = {0x10, 0x02, 0x01, 0x00, 0x03, 0x34, 0xAA, 0xBB, 0x10, 0x03, 0x99};
const BSTM kLen1 = {0x10, 0x02, 0x01, 0x00, 0x01, 0x12, 0x10, 0x03, 0x07};
const BSTM kLen0 = {0x10, 0x02, 0x01, 0x00, 0x00, 0x10, 0x03, 0x55};

struct FramingCase {
    std::string name;
    size_t checkFrom;
    BSTM input;
    std::vector<BSTM> frames;
};

void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

class Framing : public testing::TestWithParam<FramingCase> {};

TEST_P(Framing, DeliversFramesByLength) {
    ReplyFramer framer(GetParam().checkFrom);
    EXPECT_EQ(FrameAll(framer, GetParam().input), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Framing,
    testing::Values(
        FramingCase{"GarbageBeforeStartIsDropped", kSerialCheck, Cat({{0xAA, 0x10, 0x33}, kLen3}), {kLen3}},
        FramingCase{"DleDleStxStartsAtSecondDle", kSerialCheck, Cat({{0x10}, kLen3}), {kLen3}},
        FramingCase{"JoinedFramesBothDelivered", kUsbCheck, Cat({kLen3, kLen1}), {kLen3, kLen1}},
        // Completion by LEN alone: trailer and XOR are not examined.
        FramingCase{"WrongTrailerStillCompletes",
                    kSerialCheck,
                    {0x10, 0x02, 0, 0, 3, 0x34, 1, 2, 0xEE, 0xEE, 0xEE},
                    {{0x10, 0x02, 0, 0, 3, 0x34, 1, 2, 0xEE, 0xEE, 0xEE}}},
        FramingCase{"Len1ChecksFromNineBytes", kUsbCheck, kLen1, {kLen1}},
        FramingCase{"Len0CompletesOnSerial", kSerialCheck, kLen0, {kLen0}},
        // LEN 0 never passes a check that starts at 9 bytes: the frame is dropped at its own end
        // and the next one is found.
        FramingCase{"Len0DroppedOnUsbAndNet", kUsbCheck, Cat({kLen0, kLen3}), {kLen3}},
        FramingCase{"TruncatedFrameWaits", kSerialCheck, BSTM(kLen3.begin(), kLen3.end() - 1), {}}),
    [](const testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

TEST(ReplyFramer, SplitFrameCompletesWithItsLastByte) {
    ReplyFramer framer(kUsbCheck);
    for (size_t i = 0; i + 1 < kLen3.size(); ++i) {
        ASSERT_FALSE(framer.Push(kLen3[i])) << "byte " << i;
    }
    ASSERT_TRUE(framer.Push(kLen3.back()));
    EXPECT_EQ(framer.Frame(), kLen3);
    EXPECT_EQ(framer.Pending(), 0u);
}

// A frame has begun from its 0x10 0x02 until it is complete, dropped or reset; a lone 0x10 is no
// frame yet. The link tells by this whether a reply began before a request was written.
TEST(ReplyFramer, AFrameIsBegunFromItsStartUntilCompleteOrDropped) {
    ReplyFramer framer(kUsbCheck);
    const auto push = [&framer](const BSTM& bytes) {
        for (uint8_t b : bytes) {
            framer.Push(b);
        }
        return framer.FrameBegun();
    };
    EXPECT_FALSE(framer.FrameBegun());
    EXPECT_FALSE(push({0x10}));
    EXPECT_FALSE(push({0x10, 0x55})); // the 0x10 stays, and still no frame
    EXPECT_TRUE(push({0x02}));
    EXPECT_TRUE(push(BSTM(kLen3.begin() + 2, kLen3.end() - 1)));
    EXPECT_FALSE(push({kLen3.back()})) << "complete";
    EXPECT_TRUE(push(BSTM(kLen0.begin(), kLen0.begin() + 5)));
    EXPECT_FALSE(push(BSTM(kLen0.begin() + 5, kLen0.end()))) << "LEN 0 dropped at its own end";
    EXPECT_TRUE(push({0x10, 0x02}));
    framer.Reset();
    EXPECT_FALSE(framer.FrameBegun());
}

TEST(ReplyFramer, NeverHoldsMoreThanTheLongestFrame) {
    ReplyFramer framer(kUsbCheck);
    BSTM bytes = {0x10, 0x02, 0x00, 0x00, 0xFF};
    bytes.resize(5000, 0x10);
    size_t largest = 0;
    for (uint8_t b : bytes) {
        framer.Push(b);
        largest = std::max(largest, framer.Pending());
    }
    EXPECT_LE(largest, frame::kMaxSize);
    // Zero-length frames one after another never make it grow either.
    BSTM zeros;
    for (int i = 0; i < 500; ++i) {
        zeros.insert(zeros.end(), kLen0.begin(), kLen0.end());
    }
    ReplyFramer usb(kUsbCheck);
    EXPECT_TRUE(FrameAll(usb, zeros).empty());
    EXPECT_LT(usb.Pending(), frame::kOverhead);
}

} // namespace
