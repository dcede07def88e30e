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
// A whole frame whose data holds the bytes of another.
const BSTM kHoldsLen1 = Cat({{0x10, 0x02, 0x01, 0x00, 0x0B, 0x24}, kLen1, {0x00, 0x10, 0x03, 0x42}});

BSTM Head(const BSTM& bytes, size_t count) {
    return BSTM(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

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
        // The frame ends by LEN; the XOR byte is not examined, the trailer is.
        FramingCase{"AnyXorByteIsTaken",
                    kSerialCheck,
                    Cat({Head(kLen3, 10), {0x00}}),
                    {Cat({Head(kLen3, 10), {0x00}})}},
        FramingCase{
            "WrongTrailerIsNoFrame", kSerialCheck, {0x10, 0x02, 0, 0, 3, 0x34, 1, 2, 0xEE, 0xEE, 0xEE}, {}},
        FramingCase{"Len1ChecksFromNineBytes", kUsbCheck, kLen1, {kLen1}},
        FramingCase{"Len0IsNoFrameOnSerial", kSerialCheck, Cat({kLen0, kLen3}), {kLen3}},
        // LEN 0 never passes a check that starts at 9 bytes: the frame is dropped at its own end
        // and the next one is found.
        FramingCase{"Len0DroppedOnUsbAndNet", kUsbCheck, Cat({kLen0, kLen3}), {kLen3}},
        FramingCase{"TruncatedFrameWaits", kSerialCheck, BSTM(kLen3.begin(), kLen3.end() - 1), {}},
        // Noise that begins a frame reads the answer after it as its rest: the answer is found
        // again inside what fails.
        FramingCase{"NoiseStartThenAnswerSerial", kSerialCheck, Cat({{0x10, 0x02}, kLen3}), {kLen3}},
        FramingCase{"NoiseStartThenAnswerUsb", kUsbCheck, Cat({{0x10, 0x02}, kLen1, kLen3}), {kLen1, kLen3}},
        FramingCase{"NoiseStartWithLenThenAnswer", kUsbCheck, Cat({{0x10, 0x02, 0x03}, kLen3}), {kLen3}},
        FramingCase{"CutFrameThenWholeOne", kUsbCheck, Cat({Head(kLen3, 7), kLen1, kLen3}), {kLen1, kLen3}},
        // A whole frame is taken whole, whatever its data holds.
        FramingCase{
            "AFrameHoldingAFrameIsTakenWhole", kUsbCheck, Cat({kHoldsLen1, kLen3}), {kHoldsLen1, kLen3}}),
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

// The link tells by the places of a frame's 0x02 and last byte whether it began before a request
// went out and when it arrived; a frame found again inside a failed one keeps its own places.
TEST(ReplyFramer, AFrameFoundAgainKeepsItsPlaceInTheStream) {
    ReplyFramer framer(kSerialCheck);
    const std::vector<BSTM> frames = FrameAll(framer, Cat({{0x55, 0x10, 0x02}, kLen3}));
    ASSERT_EQ(frames, std::vector<BSTM>{kLen3});
    EXPECT_EQ(framer.StartAt(), 4u);
    EXPECT_EQ(framer.LastByteAt(), 13u);
    EXPECT_EQ(framer.Taken(), 14u);
}

// Noise that began a frame with a long LEN would hold the answer behind it until its end: given up
// (at the time-out), its bytes are framed again and the answer is found.
TEST(ReplyFramer, AnAbandonedFrameGivesUpTheWholeFrameInside) {
    ReplyFramer framer(kUsbCheck);
    EXPECT_TRUE(FrameAll(framer, Cat({{0x10, 0x02, 0x01, 0x00, 0x40}, kLen3})).empty());
    ASSERT_TRUE(framer.Abandon());
    ASSERT_TRUE(framer.Resume());
    EXPECT_EQ(framer.Frame(), kLen3);
    EXPECT_EQ(framer.StartAt(), 6u);
    EXPECT_FALSE(framer.Resume());
    EXPECT_FALSE(framer.Abandon()) << "nothing begun";
    EXPECT_EQ(framer.Pending(), 0u);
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
