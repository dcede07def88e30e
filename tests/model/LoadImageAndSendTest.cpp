/*
 * Tests LUnitControl::LoadImageAndSend, which takes a preset body of image bytes 2 to 915, stores
 * it into the model's image and queues one command per value through the host. The default image
 * is checked for the count, per-code tally and order of its 229 frames. A pattern image shows
 * which image bytes each command's data comes from, a short body checks refusal, and a serialized
 * image checks the round trip. Image bytes outside the body keep whatever the model held before
 * loading.
 */
#include "ImageFeed.h"
#include "RecordingHost.h"
#include "model/DefaultImage.h"
#include "model/LUnitControl.h"

#include <map>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Takes 914 bytes: image offsets 2 up to, but not including, 916.
Bytes BodyOf(const UnitImage& image) {
    return Bytes(image.begin() + 2, image.begin() + 916);
}

// (command, channel) in the order a preset file is sent; the preset name has no channel.
std::vector<std::pair<uint8_t, int>> ExpectedOrder() {
    // The name frame has no channel byte, so it is recorded with channel -1, matching the
    // recording loop in the test.
    std::vector<std::pair<uint8_t, int>> order{{0x26, -1}};
    for (int ch = 0; ch < 2; ++ch) {
        order.push_back({0x3D, ch});
        order.push_back({0x3E, ch});
        for (int band = 0; band < 31; ++band) {
            order.push_back({0x48, ch});
        }
        for (uint8_t code : {0x32, 0x31, 0x34, 0x36, 0x38, 0x3B}) {
            order.push_back({code, ch});
        }
    }
    for (int ch = 2; ch < 8; ++ch) {
        for (uint8_t code : {0x3D, 0x3A, 0x41, 0x41, 0x32, 0x31, 0x30, 0x3F, 0x34, 0x36, 0x38, 0x3B}) {
            order.push_back({code, ch});
        }
    }
    for (int ch = 0; ch < 8; ++ch) {
        order.push_back({0x35, ch});
    }
    for (int ch = 0; ch < 8; ++ch) {
        for (int band = 0; band < (ch < 2 ? 8 : 9); ++band) {
            order.push_back({0x33, ch});
        }
    }
    return order;
}

TEST(LoadImageAndSend, DefaultImageSends229FramesInFileOrder) {
    RecordingHost host;
    LUnitControl model(host);
    ASSERT_TRUE(model.LoadImageAndSend(BodyOf(DefaultImage())));
    // One name frame, 39 frames per input, 12 per output, 8 mute frames and 70 band frames (8 per
    // input, 9 per output) add up to 1 + 78 + 72 + 8 + 70 = 229.
    ASSERT_EQ(host.sent.size(), 229u);

    std::map<uint8_t, int> perCode;
    std::vector<std::pair<uint8_t, int>> order;
    for (const auto& s : host.sent) {
        // Every loaded frame is queued with append set, unlike a group setter's single command.
        EXPECT_TRUE(s.append);
        const uint8_t code = s.command.GetCommand();
        ++perCode[code];
        order.push_back({code, code == 0x26 ? -1 : s.command.GetData().at(0)});
    }
    const std::map<uint8_t, int> wantPerCode = {
        {0x26, 1}, {0x3D, 8}, {0x3E, 2}, {0x48, 62}, {0x32, 8}, {0x31, 8}, {0x34, 8}, {0x36, 8},
        {0x38, 8}, {0x3B, 8}, {0x3A, 6}, {0x41, 12}, {0x30, 6}, {0x3F, 6}, {0x35, 8}, {0x33, 70},
    };
    EXPECT_EQ(perCode, wantPerCode);
    EXPECT_EQ(order, ExpectedOrder());

    // The first frame carries the preset name as text; the last is the 0x33 frame for channel 7
    // (Out6), band 8, which closes the band section.
    const Bytes first = {0x10, 0x02, 0x00, 0x01, 0x0F, 0x26, 'D', 'e', 'f',  'a',  'u', 'l',
                         't',  ' ',  'P',  'r',  'e',  's',  'e', 't', 0x10, 0x03, 0x67};
    const Bytes last = {0x10, 0x02, 0x00, 0x01, 0x0A, 0x33, 0x07, 0x08, 0x78,
                        0x00, 0x1D, 0x01, 0x23, 0x00, 0x00, 0x10, 0x03, 0x71};
    EXPECT_EQ(host.sent.front().command.ToBytes(), first);
    EXPECT_EQ(host.sent.back().command.ToBytes(), last);
    // Loading the default body into a fresh model leaves the whole image equal to the default.
    EXPECT_EQ(model.GetImage(), DefaultImage());
}

TEST(LoadImageAndSend, StoresTheBodyAndSendsItsValues) {
    RecordingHost host;
    host.uiUpdating = true; // a loaded file is sent all the same
    LUnitControl model(host);
    // Test-signal words and bypass masks, which the file does not carry.
    FeedImage(model, PatternImage(5));
    // This snapshot holds the bytes the body does not reach, which must survive the load.
    const UnitImage before = model.GetImage();

    UnitImage source = PatternImage();
    source[150] = 0; // InA polarity word 0x0200: sent as 1
    source[151] = 2;
    source[898] = 0x05; // Out1 and Out3 muted
    source[899] = 0x00;
    source[900 + 2 * 3] = 0x00; // Out2: band 8 bypassed only
    source[901 + 2 * 3] = 0x01;
    Bytes body = BodyOf(source);
    body.push_back(0xEE); // a file's body holds two bytes more than are read
    body.push_back(0xEE);
    ASSERT_TRUE(model.LoadImageAndSend(body));

    for (size_t i = 0; i < kImageSize; ++i) {
        const bool fromBody = i >= 2 && i < 916;
        ASSERT_EQ(model.GetImage()[i], fromBody ? source[i] : before[i]) << i;
    }

    // Returns the data of the nth matching frame, counting from 0, or empty data if none matches.
    // nth only counts down once both the code and the channel match.
    auto find = [&](uint8_t code, uint8_t ch, size_t nth = 0) -> Bytes {
        for (const auto& s : host.sent) {
            if (s.command.GetCommand() == code && s.command.GetData().at(0) == ch && nth-- == 0) {
                return s.command.GetData();
            }
        }
        return {};
    };
    EXPECT_EQ(find(0x36, 0), (Bytes{0, 1}));
    // Byte 894 is the low byte of Out6's link word.
    EXPECT_EQ(find(0x3B, 7), (Bytes{7, source[894]}));
    EXPECT_EQ(find(0x34, 5), (Bytes{5, source[688], source[689]}));
    // nth 1 picks channel 6's second 0x41 frame, whose second byte is 1.
    EXPECT_EQ(find(0x41, 6, 1), (Bytes{6, 1, source[708], source[709]}));
    EXPECT_EQ(find(0x3A, 2), (Bytes{2, source[304]}));
    EXPECT_EQ(find(0x48, 1, 30), (Bytes{1, 30, source[232], source[233]}));
    Bytes gate{1};
    gate.insert(gate.end(), source.begin() + 164, source.begin() + 172); // InB gate record
    EXPECT_EQ(find(0x3E, 1), gate);
    EXPECT_EQ(find(0x30, 3), (Bytes{3, source[470], source[471], source[472], source[473], source[474],
                                    source[475], source[476], source[477], source[478], source[479]}));
    // The output mute mask 0x05 sets bits 0 and 2, so Out1 (2) and Out3 (4) get 1 and the other
    // outputs get 0.
    for (uint8_t ch = 2; ch < 8; ++ch) {
        EXPECT_EQ(find(0x35, ch), (Bytes{ch, static_cast<uint8_t>(ch == 2 || ch == 4 ? 1 : 0)})) << int(ch);
    }
    // Out2's bypass word at 906 is 0x0100, which is bit 8 alone, so only the band-8 frame ends in
    // 1.
    for (uint8_t band = 0; band < 9; ++band) {
        EXPECT_EQ(find(0x33, 3, band).back(), band == 8 ? 1 : 0) << int(band);
    }
    // The six band bytes from offset 464 come before the bypass flag.
    EXPECT_EQ(find(0x33, 3, 8),
              (Bytes{3, 8, source[464], source[465], source[466], source[467], source[468], source[469], 1}));
    EXPECT_TRUE(host.curveMarks.empty());
}

TEST(LoadImageAndSend, ShortBodyIsRefused) {
    RecordingHost host;
    LUnitControl model(host);
    // A body of 913 bytes, one fewer than the 914 that are read, is refused before anything is
    // sent or stored.
    EXPECT_FALSE(model.LoadImageAndSend(Bytes(913, 0x55)));
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(model.GetImage(), DefaultImage());
}

TEST(LoadImageAndSend, SerializedImageLoadsBackUnchanged) {
    RecordingHost host;
    LUnitControl saved(host);
    FeedImage(saved, PatternImage(3));
    const Bytes file = saved.SerializeImage();

    LUnitControl loaded(host);
    // The loop drops the 16 bytes before the body and loads the rest of SerializeImage's output as
    // a body.
    ASSERT_TRUE(loaded.LoadImageAndSend(Bytes(file.begin() + 16, file.end())));
    EXPECT_TRUE(std::equal(loaded.GetImage().begin() + 2, loaded.GetImage().begin() + 916,
                           saved.GetImage().begin() + 2));
    // Bytes from 916 on stay at the default the fresh model started with.
    EXPECT_TRUE(
        std::equal(loaded.GetImage().begin() + 916, loaded.GetImage().end(), DefaultImage().begin() + 916));
}

} // namespace
