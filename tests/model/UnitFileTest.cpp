#include "ImageFeed.h"
#include "RecordingHost.h"
#include "model/DefaultImage.h"
#include "model/ImageLayout.h"
#include "model/LUnitControl.h"
#include "model/PresetFiles.h"

#include <algorithm>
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
        {"stored record 20 in 18554 bytes", storedLastCutAt(18554), UnitFileStatus::IncompleteRecord, 20},
        {"stored record 20 lacking image byte 924", storedLastCutAt(18591), UnitFileStatus::IncompleteRecord,
         20},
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

// A stored record is refused for its first value out of range, wherever it lies in the record;
// the image bytes it does not carry are not looked at, nor are unused records.
TEST_F(UnitFileTest, RefusesAStoredRecordWithAValueOutOfRange) {
    Upload({2, 5});
    const Bytes good = BuildUnitFile(m_model);
    ASSERT_EQ(ParseUnitFile(good).status, UnitFileStatus::Ok);

    // Image offset `at` of record k (1 to 20) set to a 16-bit value, or a byte when `byte`.
    const auto with = [&](int k, size_t at, unsigned value, bool byte = false) {
        Bytes file = good;
        const size_t pos = RecordAt(static_cast<size_t>(k - 1)) + 1 + at;
        file[pos] = static_cast<uint8_t>(value & 0xFF);
        if (!byte) {
            file[pos + 1] = static_cast<uint8_t>(value >> 8);
        }
        return file;
    };
    const struct {
        const char* name;
        Bytes file;
        int badRecord; // 0: accepted
        const char* field;
    } cases[] = {
        {"out gain", with(5, layout::GainOffset(7), 401), 5, "Out6 gain = 401 (0 to 400)"},
        {"peq q", with(2, layout::PeqOffset(0, 0) + 4, 101, true), 2, "InA PEQ band 1 Q = 101 (0 to 100)"},
        {"link mask of the other side", with(2, layout::LinkMaskOffset(1), 4), 2,
         "InB link mask = 4 (0 to 3)"},
        {"test mode", with(5, layout::kTestMode, 4), 5, "test signal mode = 4 (0 to 3)"},
        {"sine step", with(5, layout::kSineStep, 31), 5, "sine step = 31 (0 to 30)"},
        {"delay unit", with(2, layout::kDelayUnit, 3), 2, "delay unit = 3 (0 to 2)"},
        {"output EQ bypass, low byte in the record", with(2, layout::kOutputEqBypass, 0x40, true), 2,
         "output EQ bypass mask = 64 (0 to 63)"},
        {"edges", with(2, layout::kSineStep, 30), 0, ""},
        {"unranged polarity", with(2, layout::PolarityOffset(3), 0xFFFF), 0, ""},
        {"unused record of 0xFF",
         [&] {
             Bytes file = good;
             std::fill_n(file.begin() + static_cast<std::ptrdiff_t>(RecordAt(6)) + 2, 900, 0xFF);
             return file;
         }(),
         0, ""},
    };
    for (const auto& c : cases) {
        const UnitFileRead read = ParseUnitFile(c.file);
        if (c.badRecord == 0) {
            EXPECT_EQ(read.status, UnitFileStatus::Ok) << c.name << ": " << read.badField;
            continue;
        }
        EXPECT_EQ(read.status, UnitFileStatus::OutOfRange) << c.name;
        EXPECT_EQ(read.badRecord, c.badRecord) << c.name;
        EXPECT_EQ(read.badField, c.field) << c.name;
        EXPECT_EQ(StoredRecordCount(read.records), 0) << c.name;
    }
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
    EXPECT_EQ(read.status, UnitFileStatus::Ok) << read.badField;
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
