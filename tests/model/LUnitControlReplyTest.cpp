/*
 * Feeds the processor's replies into an LUnitControl and checks the status each reply gets and
 * what it stores. Image and preset chunks collect in a buffer and are taken only when chunk 18,
 * the last of 19, arrives with exactly 50 data bytes. Short replies keep the bytes they brought,
 * and replies outside the buffer or too long are ignored. Preset names are reported to the
 * RecordingHost, and the tests read its rows back.
 */
#include "ImageFeed.h"
#include "RecordingHost.h"
#include "model/DefaultImage.h"
#include "model/LUnitControl.h"

#include <algorithm>
#include <span>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Filled(uint8_t first, size_t count, uint8_t value) {
    // The first byte is the chunk or index byte, as in ChunkReply: Filled(5, 10, 0xEE) is 5
    // followed by ten 0xEE.
    Bytes b{first};
    b.insert(b.end(), count, value);
    return b;
}

class Replies : public ::testing::Test {
protected:
    RecordingHost host;
    // host is declared before model, so it is constructed first and outlives it.
    LUnitControl model{host};
    // Every value in range: the layout is what these tests look at.
    UnitImage image = InRangePattern();
};

// Values out of range are brought into range as the image is taken, and the model says which.
TEST_F(Replies, LastChunkBringsTheImageIntoRange) {
    UnitImage sent = PatternImage();
    FeedImage(model, sent);
    EXPECT_FALSE(FindOutOfRange(model.GetImage(), 0));
    EXPECT_FALSE(model.MendedOnArrival().empty());
    // Bytes 0 and 1 are left out of the comparison because the leading word is not taken from a
    // chunk reply.
    BringIntoRange(std::span(sent).subspan(2), 2);
    EXPECT_TRUE(std::equal(sent.begin() + 2, sent.end(), model.GetImage().begin() + 2));

    // A second, in-range image empties MendedOnArrival, so the list covers the latest image only;
    // byte 900 shows the new image replaced the old one.
    FeedImage(model, InRangePattern(4));
    EXPECT_TRUE(model.MendedOnArrival().empty());
    EXPECT_EQ(model.GetImage()[900], InRangePattern(4)[900]);
}

TEST_F(Replies, LastChunkCommitsAllButTheLeadingWord) {
    // Non-zero leading bytes make the zeros expected below show that the leading word was not
    // copied.
    ASSERT_NE(image[0], 0);
    ASSERT_NE(image[1], 0);
    for (size_t c = 0; c < 18; ++c) {
        EXPECT_EQ(model.ReceiveCurrentChunk(ChunkReply(image, c)), ReplyStatus::Applied);
    }
    EXPECT_EQ(model.GetImage(), DefaultImage()) << "nothing is taken before the last chunk";
    EXPECT_EQ(model.ReceiveCurrentChunk(ChunkReply(image, 18)), ReplyStatus::Applied);
    UnitImage expected = image;
    expected[0] = 0;
    expected[1] = 0;
    EXPECT_EQ(model.GetImage(), expected);
}

TEST_F(Replies, ChunksOutsideTheBufferAreIgnored) {
    for (size_t c = 0; c < 18; ++c) {
        model.ReceiveCurrentChunk(ChunkReply(image, c));
    }
    // Index 19 and index 255 lie past chunks 0 to 18, 51 data bytes are one too many, and an empty
    // reply has no index. Each is ignored, and chunk 18 afterwards still commits the buffer as it
    // was.
    EXPECT_EQ(model.ReceiveCurrentChunk(Filled(19, 50, 0xEE)), ReplyStatus::Ignored);
    EXPECT_EQ(model.ReceiveCurrentChunk(Filled(255, 50, 0xEE)), ReplyStatus::Ignored);
    EXPECT_EQ(model.ReceiveCurrentChunk(Filled(17, 51, 0xEE)), ReplyStatus::Ignored);
    EXPECT_EQ(model.ReceiveCurrentChunk(Filled(18, 51, 0xEE)), ReplyStatus::Ignored);
    EXPECT_EQ(model.ReceiveCurrentChunk(Bytes{}), ReplyStatus::Ignored);
    EXPECT_EQ(model.GetImage(), DefaultImage());
    model.ReceiveCurrentChunk(ChunkReply(image, 18));
    EXPECT_TRUE(std::equal(image.begin() + 2, image.end(), model.GetImage().begin() + 2));
}

TEST_F(Replies, ShortChunkKeepsTheBytesItBrought) {
    for (size_t c = 0; c < 19; ++c) {
        if (c == 18) {
            // The short chunk 5 comes after the whole one, just before chunk 18, and its ten bytes
            // land at 5 × 50 = 250 to 259.
            EXPECT_EQ(model.ReceiveCurrentChunk(Filled(5, 10, 0xEE)), ReplyStatus::Short);
        }
        model.ReceiveCurrentChunk(ChunkReply(image, c));
    }
    // Chunk 5 arrived whole before the short one: its first ten bytes are replaced (and then
    // brought into range, as every image is).
    UnitImage expected = image;
    std::fill_n(expected.begin() + 250, 10, 0xEE);
    // The non-empty result shows the 0xEE bytes put some field out of range, so the expectation
    // goes through the same mending as the model.
    EXPECT_FALSE(BringIntoRange(std::span(expected).subspan(2), 2).empty());
    for (size_t i = 2; i < image.size(); ++i) {
        ASSERT_EQ(model.GetImage()[i], expected[i]) << i;
    }
}

TEST_F(Replies, ShortLastChunkDoesNotCommit) {
    for (size_t c = 0; c < 18; ++c) {
        model.ReceiveCurrentChunk(ChunkReply(image, c));
    }
    Bytes last = ChunkReply(image, 18);
    // 40 bytes is the index byte and 39 data bytes.
    last.resize(40);
    EXPECT_EQ(model.ReceiveCurrentChunk(last), ReplyStatus::Short);
    EXPECT_EQ(model.GetImage(), DefaultImage());
}

// Only a chunk of exactly 50 bytes is whole: one byte less leaves the byte of an earlier image
// in the buffer, so the last chunk commits nothing unless it is whole.
TEST_F(Replies, OnlyAChunkOfFiftyBytesIsWhole) {
    const struct {
        size_t bytes;
        ReplyStatus status;
    } rows[] = {{50, ReplyStatus::Applied},
                {49, ReplyStatus::Short},
                {1, ReplyStatus::Short},
                {0, ReplyStatus::Short},
                {51, ReplyStatus::Ignored}};
    for (const auto& row : rows) {
        // A fresh model and host for each row keep one row's commit out of the next row.
        RecordingHost rowHost;
        LUnitControl fresh(rowHost);
        for (size_t c = 0; c < 18; ++c) {
            ASSERT_EQ(fresh.ReceiveCurrentChunk(ChunkReply(image, c)), ReplyStatus::Applied);
            ASSERT_EQ(fresh.ReceivePresetChunk(2, ChunkReply(image, c)), ReplyStatus::Applied);
        }
        const Bytes last = Filled(18, row.bytes, 0xEE);
        EXPECT_EQ(fresh.ReceiveCurrentChunk(last), row.status) << row.bytes;
        EXPECT_EQ(fresh.ReceivePresetChunk(2, last), row.status) << row.bytes;
        const bool committed = row.status == ReplyStatus::Applied;
        EXPECT_EQ(fresh.GetImage() != DefaultImage(), committed) << row.bytes;
        // A committed preset starts with its own number, 2; an uncommitted one still holds 0.
        EXPECT_EQ(fresh.GetStoredPreset(2)[0], committed ? 2 : 0) << row.bytes;
    }
}

TEST_F(Replies, PresetChunksFillTheStoredPreset) {
    for (size_t c = 0; c < 18; ++c) {
        EXPECT_EQ(model.ReceivePresetChunk(3, ChunkReply(image, c)), ReplyStatus::Applied);
    }
    EXPECT_EQ(model.GetStoredPreset(3)[0], 0) << "filled only by the last chunk";
    // Preset numbers 0 and 21 are ignored, and the later commit shows they left the buffered
    // chunks for preset 3 alone.
    EXPECT_EQ(model.ReceivePresetChunk(0, ChunkReply(PatternImage(9), 17)), ReplyStatus::Ignored);
    EXPECT_EQ(model.ReceivePresetChunk(21, ChunkReply(PatternImage(9), 17)), ReplyStatus::Ignored);
    EXPECT_EQ(model.ReceivePresetChunk(3, ChunkReply(image, 18)), ReplyStatus::Applied);

    const auto& preset = model.GetStoredPreset(3);
    EXPECT_EQ(preset[0], 3);
    EXPECT_TRUE(std::equal(preset.begin() + 1, preset.end(), image.begin())) << "image bytes 0 to 925";
    EXPECT_EQ(model.GetStoredPreset(4), LUnitControl::StoredPreset{});
    // A preset commit leaves the current image at its default.
    EXPECT_EQ(model.GetImage(), DefaultImage());
}

TEST_F(Replies, DeviceInfo) {
    Bytes info(18);
    for (size_t i = 0; i < info.size(); ++i) {
        info[i] = static_cast<uint8_t>(0xA0 + i);
    }
    EXPECT_EQ(model.StoreDeviceInfo(info), ReplyStatus::Applied);
    EXPECT_TRUE(std::equal(info.begin(), info.end(), model.GetDeviceInfo().begin()));

    // 19 bytes are one too many and are ignored. 5 bytes are short but still overwrite the first
    // five, so byte 5 keeps 0xA5.
    EXPECT_EQ(model.StoreDeviceInfo(Bytes(19, 0x11)), ReplyStatus::Ignored);
    EXPECT_TRUE(std::equal(info.begin(), info.end(), model.GetDeviceInfo().begin()));

    EXPECT_EQ(model.StoreDeviceInfo(Bytes(5, 0x22)), ReplyStatus::Short);
    EXPECT_EQ(model.GetDeviceInfo()[4], 0x22);
    EXPECT_EQ(model.GetDeviceInfo()[5], 0xA5);
}

TEST_F(Replies, PresetFlags) {
    Bytes flags(20, 0x00);
    flags[0] = 0xFF;
    flags[1] = 0xFE;
    flags[19] = 0xFF;
    // 0xFF marks presets 0 and 19 as used, while 0xFE reads as unused, like 0x00.
    EXPECT_EQ(model.ApplyPresetFlagsReply(flags), ReplyStatus::Applied);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(model.IsPresetUsed(k), k == 0 || k == 19) << k;
    }
    // A two-byte reply is short: it sets flags 0 and 1 and leaves the rest as they were.
    EXPECT_EQ(model.ApplyPresetFlagsReply(Bytes{0x00, 0xFF}), ReplyStatus::Short);
    EXPECT_FALSE(model.IsPresetUsed(0));
    EXPECT_TRUE(model.IsPresetUsed(1));
    EXPECT_TRUE(model.IsPresetUsed(19)) << "flags after the missing byte keep their value";
    // A 25-byte reply is applied, yet IsPresetUsed(20) stays false even though that byte is 0xFF.
    EXPECT_EQ(model.ApplyPresetFlagsReply(Bytes(25, 0xFF)), ReplyStatus::Applied);
    EXPECT_TRUE(model.IsPresetUsed(19));
    EXPECT_FALSE(model.IsPresetUsed(20));
}

TEST_F(Replies, CurrentPresetName) {
    const std::string_view name = "My Preset 0123";
    EXPECT_EQ(model.ApplyCurrentNameReply({reinterpret_cast<const uint8_t*>(name.data()), name.size()}),
              ReplyStatus::Applied);
    const auto stored = model.GetPresetName();
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(stored.data()), 14), name);
    // stored was taken before this reply and is not fetched again, yet it shows the new bytes; the
    // short reply replaced only the first two characters.
    EXPECT_EQ(model.ApplyCurrentNameReply(Bytes{'X', 'Y'}), ReplyStatus::Short);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(stored.data()), 14), "XY Preset 0123");
}

std::string_view Text(const PresetNameBytes& name) {
    return {reinterpret_cast<const char*>(name.data()), name.size()};
}

TEST_F(Replies, PresetNameGoesIntoBothListsWithZerosAsBlanks) {
    // Byte 0 is not part of the name. The 14 name bytes follow it, and each 0 among them becomes a
    // blank.
    Bytes reply = {4, 'L', 'i', 'v', 'e', 0, 'A'};
    reply.resize(15, 0);
    EXPECT_EQ(model.ApplyPresetNameReply(5, reply), ReplyStatus::Applied);
    ASSERT_EQ(host.nameRows.size(), 2u);
    EXPECT_EQ(host.nameRows[0].list, PresetList::Recall);
    EXPECT_EQ(host.nameRows[0].row, 5);
    EXPECT_EQ(host.nameRows[1].list, PresetList::Store);
    // Preset 5 is row 5 of the recall list and row 4 of the store list, whose rows start at 0.
    EXPECT_EQ(host.nameRows[1].row, 4);
    EXPECT_EQ(Text(host.nameRows[0].name), "Live A        ");
    EXPECT_EQ(Text(host.nameRows[1].name), "Live A        ");

    host.Clear();
    EXPECT_EQ(model.ApplyPresetNameReply(20, Bytes(15, 0)), ReplyStatus::Applied);
    ASSERT_EQ(host.nameRows.size(), 2u);
    // Preset 20 is store row 19, and an all-zero name becomes 14 blanks.
    EXPECT_EQ(host.nameRows[1].row, 19);
    EXPECT_EQ(Text(host.nameRows[0].name), std::string(14, ' '));
}

TEST_F(Replies, PresetNameOutsideTheListsOrShortChangesNoRow) {
    EXPECT_EQ(model.ApplyPresetNameReply(21, Bytes(15, 'a')), ReplyStatus::Ignored);
    EXPECT_EQ(model.ApplyPresetNameReply(0, Bytes(15, 'a')), ReplyStatus::Ignored);
    // 14 bytes are one short of the 15 a name reply needs.
    EXPECT_EQ(model.ApplyPresetNameReply(3, Bytes(14, 'a')), ReplyStatus::Short);
    EXPECT_TRUE(host.nameRows.empty());
}

TEST_F(Replies, ResetPresetNamesFillsBothLists) {
    model.ResetPresetNames();
    // There are 40 rows, 20 per list: store rows 0 to 19 and recall rows 1 to 20, in order and
    // each named Default Preset.
    ASSERT_EQ(host.nameRows.size(), 40u);
    std::vector<int> recall, store;
    for (const auto& r : host.nameRows) {
        EXPECT_EQ(Text(r.name), "Default Preset");
        (r.list == PresetList::Recall ? recall : store).push_back(r.row);
    }
    std::vector<int> want(20);
    for (int i = 0; i < 20; ++i) {
        want[static_cast<size_t>(i)] = i;
    }
    EXPECT_EQ(store, want);
    for (int& r : want) {
        ++r;
    }
    EXPECT_EQ(recall, want);
}

} // namespace
