#include "ImageFeed.h"
#include "RecordingHost.h"
#include "model/DefaultImage.h"
#include "model/ImageLayout.h"
#include "model/ImageRanges.h"
#include "model/LUnitControl.h"
#include "model/PresetFiles.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kRecord = 928;
size_t RecordAt(size_t k) {
    return 34 + kRecord * k;
}

// The image the processor sends for a stored preset: its leading byte marks it as stored.
UnitImage StoredImage(uint8_t seed) {
    UnitImage image = InRangePattern(seed);
    image[0] = 0xFF;
    return image;
}

// A model after an upload that found the given presets stored.
class UnitFileTest : public ::testing::Test {
protected:
    void Upload(const std::vector<int>& presets) {
        Bytes info(18);
        for (size_t i = 0; i < info.size(); ++i) {
            info[i] = static_cast<uint8_t>(0xA0 + i);
        }
        m_model.StoreDeviceInfo(info);
        Bytes flags(20, 0);
        for (const int p : presets) {
            flags[static_cast<size_t>(p - 1)] = 0xFF;
            for (size_t c = 0; c < 19; ++c) {
                m_model.ReceivePresetChunk(p, ChunkReply(StoredImage(static_cast<uint8_t>(p)), c));
            }
        }
        m_model.ApplyPresetFlagsReply(flags);
    }

    RecordingHost m_host;
    LUnitControl m_model{m_host};
};

TEST_F(UnitFileTest, PresetsTwoAndFiveStoredGiveTheGoldenFile) {
    Upload({2, 5});
    const Bytes file = BuildUnitFile(m_model);

    ASSERT_EQ(file.size(), 18594u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 16), "****NarvoV020***");
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(file[16 + i], 0xA0 + i) << "device info byte " << i;
    }
    for (size_t k = 0; k < 20; ++k) {
        const size_t at = RecordAt(k);
        const int preset = static_cast<int>(k) + 1;
        if (preset == 2 || preset == 5) {
            const UnitImage image = StoredImage(static_cast<uint8_t>(preset));
            EXPECT_EQ(file[at], preset);
            EXPECT_EQ(file[at + 1], 0xFF);
            EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 1),
                            file.begin() + static_cast<std::ptrdiff_t>(at + 926)),
                      Bytes(image.begin(), image.begin() + 925))
                << "record " << preset;
        } else {
            EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(at),
                            file.begin() + static_cast<std::ptrdiff_t>(at + 926)),
                      Bytes(926, 0x64))
                << "record " << preset;
        }
        EXPECT_EQ(file[at + 926], 0x0D) << "record " << preset;
        EXPECT_EQ(file[at + 927], 0x0A) << "record " << preset;
    }
}

TEST_F(UnitFileTest, ParseGivesBackDeviceInfoAndRecords) {
    Upload({2, 5});
    const Bytes file = BuildUnitFile(m_model);
    const UnitFileRead read = ParseUnitFile(file);

    ASSERT_EQ(read.status, UnitFileStatus::Ok);
    EXPECT_EQ(read.badRecord, 0);
    EXPECT_EQ(read.deviceInfo, m_model.GetDeviceInfo());
    for (size_t k = 0; k < 20; ++k) {
        EXPECT_EQ(Bytes(read.records[k].begin(), read.records[k].end()),
                  Bytes(file.begin() + static_cast<std::ptrdiff_t>(RecordAt(k)),
                        file.begin() + static_cast<std::ptrdiff_t>(RecordAt(k) + kRecord)));
        EXPECT_EQ(IsStoredRecord(read.records[k]), k == 1 || k == 4) << "record " << k + 1;
    }
    EXPECT_EQ(StoredRecordCount(read.records), 2);
}

TEST_F(UnitFileTest, ShortestFileReadsItsMissingTailAsZero) {
    Upload({2, 5});
    Bytes file = BuildUnitFile(m_model);
    file.resize(18554);
    const UnitFileRead read = ParseUnitFile(file);

    ASSERT_EQ(read.status, UnitFileStatus::Ok);
    const PresetRecord& last = read.records[19];
    for (size_t i = 0; i < kRecord; ++i) {
        EXPECT_EQ(last[i], i < 888 ? 0x64 : 0) << "record 20 byte " << i;
    }
}

// The same holds when record 20 is stored: its missing image bytes (887 to 924: the end of
// Out6's record, the mute masks and band-bypass words, all in range at zero) read as zero and
// the record is downloaded, as an empty record 20 would be skipped.
TEST_F(UnitFileTest, ShortestFileWithPresetTwentyStoredReadsItsMissingTailAsZero) {
    Upload({2, 20});
    const Bytes whole = BuildUnitFile(m_model);
    Bytes file = whole;
    file.resize(18554);
    const UnitFileRead read = ParseUnitFile(file);

    ASSERT_EQ(read.status, UnitFileStatus::Ok);
    EXPECT_EQ(StoredRecordCount(read.records), 2);
    const PresetRecord& last = read.records[19];
    ASSERT_TRUE(IsStoredRecord(last));
    for (size_t i = 0; i < kRecord; ++i) {
        const uint8_t expected = i < 888 ? whole[RecordAt(19) + i] : 0;
        // The limiter threshold's low byte is held, its high byte is not.
        EXPECT_EQ(last[i], expected) << "record 20 byte " << i;
    }
    EXPECT_TRUE(read.mended.empty());
    EXPECT_FALSE(FindOutOfRange(std::span<const uint8_t>(last).subspan(1, 925), 0));
}

TEST_F(UnitFileTest, LongerFileUsesOnlyItsTwentyRecords) {
    Upload({20});
    Bytes file = BuildUnitFile(m_model);
    const Bytes written = file;
    file.insert(file.end(), 500, 0xEE);
    const UnitFileRead read = ParseUnitFile(file);

    ASSERT_EQ(read.status, UnitFileStatus::Ok);
    EXPECT_EQ(Bytes(read.records[19].begin(), read.records[19].end()),
              Bytes(written.end() - 928, written.end()));
}

TEST_F(UnitFileTest, RefusesFilesThatCouldHarmTheProcessor) {
    Upload({2, 5});
    const Bytes good = BuildUnitFile(m_model);

    // A stored preset 20 in a file cut at the given size.
    auto storedLastCutAt = [&](size_t size) {
        Bytes file = good;
        // Preset 2's record, moved to place 20.
        std::copy_n(good.begin() + static_cast<std::ptrdiff_t>(RecordAt(1)), kRecord,
                    file.begin() + static_cast<std::ptrdiff_t>(RecordAt(19)));
        file[RecordAt(19)] = 20;
        file.resize(size);
        return file;
    };
    auto withByte = [&](size_t offset, uint8_t value) {
        Bytes file = good;
        file[offset] = value;
        return file;
    };

    const struct {
        const char* name;
        Bytes file;
        UnitFileStatus expected;
        int badRecord;
    } cases[] = {
        {"as written", good, UnitFileStatus::Ok, 0},
        {"18553 bytes", Bytes(good.begin(), good.begin() + 18553), UnitFileStatus::TooShort, 0},
        {"empty", Bytes{}, UnitFileStatus::TooShort, 0},
        {"other identity", withByte(4, 'n'), UnitFileStatus::WrongIdentity, 0},
        {"record 2 numbered 3", withByte(RecordAt(1), 3), UnitFileStatus::BadPresetNumber, 2},
        {"record 5 numbered 0", withByte(RecordAt(4), 0), UnitFileStatus::BadPresetNumber, 5},
        {"record 5 numbered 21", withByte(RecordAt(4), 21), UnitFileStatus::BadPresetNumber, 5},
        {"record 5 numbered 0x64", withByte(RecordAt(4), 0x64), UnitFileStatus::BadPresetNumber, 5},
        {"unused record with any number", withByte(RecordAt(6), 99), UnitFileStatus::Ok, 0},
        // What a short file lacks reads as zero, stored or not (see below).
        {"stored record 20 in 18554 bytes", storedLastCutAt(18554), UnitFileStatus::Ok, 0},
        {"stored record 20 lacking image byte 924", storedLastCutAt(18591), UnitFileStatus::Ok, 0},
        {"stored record 20 lacking its CR LF", storedLastCutAt(18592), UnitFileStatus::Ok, 0},
        {"stored record 20 whole", storedLastCutAt(18594), UnitFileStatus::Ok, 0},
    };
    for (const auto& c : cases) {
        const UnitFileRead read = ParseUnitFile(c.file);
        EXPECT_EQ(read.status, c.expected) << c.name;
        EXPECT_EQ(read.badRecord, c.badRecord) << c.name;
        if (c.expected != UnitFileStatus::Ok) {
            // A refused file hands nothing on that a download could send.
            EXPECT_EQ(StoredRecordCount(read.records), 0) << c.name;
        }
    }
}

// Every ranged field a record carries, one past its maximum in stored preset 5 as the processor
// sent it: the uploaded file is taken for a download, names preset and field, and the download
// chunks carry the field brought into range (a number its maximum, a mask without the bit).
TEST_F(UnitFileTest, WhatWasUploadedOutOfRangeDownloadsInRangeAndIsNamed) {
    int fields = 0;
    for (const ImageField& f : ImageFields()) {
        if (f.offset < 1 || f.offset >= filefmt::kRecordImageBytes) {
            continue; // image byte 0 is the stored mark; bytes 925 on are not in the file
        }
        ++fields;
        RecordingHost host;
        LUnitControl model(host);
        UnitImage image = DefaultImage();
        image[0] = 0xFF;
        const unsigned outside = f.max + 1u;
        image[f.offset] = static_cast<uint8_t>(outside & 0xFF);
        if (f.width == 2) {
            image[f.offset + 1] = static_cast<uint8_t>(outside >> 8);
        }
        for (size_t c = 0; c < 19; ++c) {
            model.ReceivePresetChunk(5, ChunkReply(image, c));
        }
        Bytes flags(20, 0);
        flags[4] = 0xFF;
        model.ApplyPresetFlagsReply(flags);
        const Bytes file = BuildUnitFile(model);
        ASSERT_EQ(file.size(), 18594u);

        const UnitFileRead read = ParseUnitFile(file);
        ASSERT_EQ(read.status, UnitFileStatus::Ok) << f.name;
        ASSERT_EQ(read.mended.size(), 1u) << f.name;
        EXPECT_EQ(read.mended[0].preset, 5) << f.name;
        EXPECT_EQ(read.mended[0].fault.field, f.name);
        // The output EQ bypass mask's high byte is not in the file: its low byte alone is read.
        const bool whole = f.offset + f.width <= filefmt::kRecordImageBytes;
        EXPECT_EQ(read.mended[0].fault.value, whole ? outside : (outside & 0xFF)) << f.name;

        const unsigned inRange = f.bits ? 0 : f.max;
        const auto chunks = DownloadChunks(read.records, 5);
        // Slot byte i + 1 is image byte i; chunk c carries slot bytes 50c + 1 on.
        const auto sent = [&](size_t at) { return chunks[at / 50][at % 50]; };
        unsigned value = sent(f.offset);
        if (whole && f.width == 2) {
            value |= static_cast<unsigned>(sent(f.offset + 1)) << 8;
        }
        EXPECT_EQ(value, inRange) << f.name;
        EXPECT_FALSE(FindOutOfRange(std::span<const uint8_t>(read.records[4]).subspan(1, 925), 0)) << f.name;
    }
    EXPECT_GT(fields, 300);
}

// Only stored records are read for ranges: an unused record is never sent, whatever it holds.
TEST_F(UnitFileTest, RangesAreReadInStoredRecordsOnly) {
    Upload({2, 5});
    Bytes file = BuildUnitFile(m_model);
    const size_t at = RecordAt(6) + 2;
    std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(at), 900, 0xFF);
    const size_t delay = RecordAt(1) + 1 + layout::DelayOffset(0);
    file[delay] = 0x01;
    file[delay + 1] = 0xFF; // 65281
    const UnitFileRead read = ParseUnitFile(file);
    ASSERT_EQ(read.status, UnitFileStatus::Ok);
    ASSERT_EQ(read.mended.size(), 1u);
    EXPECT_EQ(read.mended[0].preset, 2);
    EXPECT_EQ(read.mended[0].fault.Describe(), "InA delay = 65281 (0 to 65280)");
    EXPECT_EQ(read.records[6][1 + layout::DelayOffset(0)], 0xFF) << "the unused record is left as it is";
}

TEST_F(UnitFileTest, DefaultSettingsStoredInEveryPresetAreAccepted) {
    Bytes flags(20, 0xFF);
    for (int p = 1; p <= 20; ++p) {
        UnitImage image = DefaultImage();
        image[0] = 0xFF;
        for (size_t c = 0; c < 19; ++c) {
            m_model.ReceivePresetChunk(p, ChunkReply(image, c));
        }
    }
    m_model.ApplyPresetFlagsReply(flags);
    const UnitFileRead read = ParseUnitFile(BuildUnitFile(m_model));
    EXPECT_EQ(read.status, UnitFileStatus::Ok);
    EXPECT_EQ(StoredRecordCount(read.records), 20);
}

TEST_F(UnitFileTest, DownloadChunksCarrySlotBytesOneTo950) {
    Upload({1, 2, 3, 20});
    const UnitFileRead read = ParseUnitFile(BuildUnitFile(m_model));
    ASSERT_EQ(read.status, UnitFileStatus::Ok);

    for (const int slot : {2, 20}) {
        const auto chunks = DownloadChunks(read.records, slot);
        const PresetRecord& record = read.records[static_cast<size_t>(slot - 1)];
        const UnitImage image = StoredImage(static_cast<uint8_t>(slot));

        Bytes sent;
        for (const auto& chunk : chunks) {
            sent.insert(sent.end(), chunk.begin(), chunk.end());
        }
        ASSERT_EQ(sent.size(), 950u);
        // Image bytes 0 to 924, CR LF, 18 zero bytes, then the next slot's first five bytes.
        EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 925), Bytes(image.begin(), image.begin() + 925));
        EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 927), Bytes(record.begin() + 1, record.end()));
        EXPECT_EQ(sent[925], 0x0D);
        EXPECT_EQ(sent[926], 0x0A);
        EXPECT_EQ(Bytes(sent.begin() + 927, sent.begin() + 945), Bytes(18, 0));
        const Bytes nextHead =
            slot == 20 ? Bytes(5, 0) : Bytes(read.records[2].begin(), read.records[2].begin() + 5);
        EXPECT_EQ(Bytes(sent.begin() + 945, sent.end()), nextHead) << "slot " << slot;
        EXPECT_EQ(chunks[0][0], 0xFF) << "chunk 0 opens with the stored mark";
    }
    // Slot 2's chunk 18 ends with record 3's number and its first image bytes.
    const auto tail = DownloadChunks(read.records, 2)[18];
    EXPECT_EQ(tail[45], 3);
    EXPECT_EQ(tail[46], 0xFF);

    for (const int slot : {0, 21}) {
        for (const auto& chunk : DownloadChunks(read.records, slot)) {
            EXPECT_EQ(Bytes(chunk.begin(), chunk.end()), Bytes(50, 0)) << "slot " << slot;
        }
    }
}

} // namespace
