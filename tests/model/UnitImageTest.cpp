/*
 * Checks the unit's default parameter image byte by byte against a rebuild of its own. It also
 * checks that the control model starts from that image and returns to it on LoadDefaults, and
 * tests the little-endian helpers in ByteIo. The rebuild writes words low byte first at fixed
 * offsets: the preset name at 2, two 140-byte input blocks at 16 and 156, and six 100-byte output
 * blocks from 296. The last output block ends at 896, and everything after it stays zero.
 */
#include "RecordingHost.h"
#include "model/ByteIo.h"
#include "model/DefaultImage.h"
#include "model/LUnitControl.h"

#include <string_view>

#include <gtest/gtest.h>

namespace {

// The default image rebuilt from the record tables with plain offsets, independent of the
// model's layout constants.
UnitImage ExpectedDefaultImage() {
    UnitImage img{};
    // Stores v low byte first, so 280 lands as 0x18 then 0x01.
    auto put16 = [&](size_t o, uint16_t v) {
        img[o] = static_cast<uint8_t>(v & 0xFF);
        img[o + 1] = static_cast<uint8_t>(v >> 8);
    };
    // Copies only the characters of t. The bytes after a short name stay zero from the
    // value-initialised image, which gives the zero padding the spot rows check.
    auto text = [&](size_t o, std::string_view t) {
        for (size_t i = 0; i < t.size(); ++i) {
            img[o + i] = static_cast<uint8_t>(t[i]);
        }
    };
    text(2, "Default Preset");
    const uint16_t inFreq[8] = {41, 71, 101, 140, 170, 200, 240, 270};
    for (size_t ch = 0; ch < 2; ++ch) {
        // b is 16 for InA and 156 for InB, so InB's last word sits at 156 + 138 = 294.
        const size_t b = 16 + 140 * ch;
        text(b, ch == 0 ? "InA" : "InB");
        put16(b + 8, 0);
        put16(b + 10, 99);
        put16(b + 12, 99);
        put16(b + 14, 0);
        for (size_t band = 0; band < 31; ++band) {
            // Writes 31 words at b+16 through b+76, all 120.
            put16(b + 16 + 2 * band, 120);
        }
        for (size_t band = 0; band < 8; ++band) {
            // Writes eight 6-byte records from b+78: a word of 120, a frequency code word, a byte
            // of 35 and one byte left zero. For InA, band 7 starts at 16 + 78 + 42 = 136.
            put16(b + 78 + 6 * band, 120);
            put16(b + 80 + 6 * band, inFreq[band]);
            img[b + 82 + 6 * band] = 35;
        }
        put16(b + 128, 300);
        put16(b + 132, 280);
        // 1 for InA and 2 for InB.
        put16(b + 138, static_cast<uint16_t>(1 << ch));
    }
    const uint16_t outFreq[9] = {31, 63, 95, 127, 158, 190, 222, 253, 285};
    for (size_t j = 0; j < 6; ++j) {
        // Out1 starts at 296 and Out6 at 796.
        const size_t b = 296 + 100 * j;
        // The array is NUL-terminated, so text() takes four characters, e.g. "Out3" for j = 2.
        const char name[5] = {'O', 'u', 't', static_cast<char>('1' + j), 0};
        text(b, name);
        // Out1, Out3 and Out5 get 1, the others 2. Out2's word at 396 + 8 = 404 holds 2.
        put16(b + 8, j % 2 == 0 ? 1 : 2);
        put16(b + 10, 280);
        put16(b + 12, 280);
        put16(b + 16, 300);
        for (size_t band = 0; band < 9; ++band) {
            put16(b + 20 + 6 * band, 120);
            // Out6 band 4 frequency sits at 796 + 22 + 24 = 842 and holds 158.
            put16(b + 22 + 6 * band, outFreq[band]);
            img[b + 24 + 6 * band] = 35;
        }
        put16(b + 76, 49);
        put16(b + 78, 499);
        put16(b + 82, 220);
        put16(b + 84, 49);
        put16(b + 86, 499);
        put16(b + 90, 220);
        put16(b + 92, 280);
        // Out j+1 gets bit j, so Out6's word at 894 holds 32.
        put16(b + 98, static_cast<uint16_t>(1 << j));
    }
    return img;
}

TEST(DefaultImage, SpotBytesAtTheirOffsets) {
    struct Row {
        size_t offset;
        uint8_t value;
    };
    const Row rows[] = {
        {0, 0},      {1, 0},                                             // leading word
        {2, 'D'},    {9, ' '},    {15, 't'},                             // preset name
        {16, 'I'},   {18, 'A'},   {19, 0},     {23, 0},                  // InA name, zero padded
        {24, 0},     {26, 99},    {28, 99},    {30, 0},                  // InA gate
        {32, 120},   {33, 0},     {92, 120},   {93, 0},                  // InA GEQ bands 0 and 30
        {94, 120},   {96, 41},    {98, 35},    {99, 0},                  // InA PEQ band 0
        {136, 120},  {138, 0x0E}, {139, 0x01}, {140, 35},                // InA PEQ band 7: freq 270
        {142, 0},    {144, 0x2C}, {145, 0x01}, {146, 0},    {147, 0},    // InA filters
        {148, 0x18}, {149, 0x01}, {150, 0},    {152, 0},    {154, 1},    // gain 280, polarity, delay, link
        {158, 'B'},  {294, 2},    {295, 0},                              // InB name, link
        {296, 'O'},  {299, '1'},  {300, 0},    {304, 1},                 // Out1 name, routing
        {306, 0x18}, {307, 0x01}, {308, 0x18}, {309, 0x01},              // Out1 mix InA, InB
        {312, 0x2C}, {313, 0x01},                                        // Out1 low-pass 300
        {316, 120},  {318, 31},   {320, 35},   {366, 0x1D}, {367, 0x01}, // Out1 PEQ 0 and 8 (285)
        {370, 0},    {372, 49},   {374, 0xF3}, {375, 0x01}, {378, 220},  // Out1 comp
        {380, 49},   {382, 0xF3}, {384, 0},    {386, 220},               // Out1 limit
        {388, 0x18}, {389, 0x01}, {394, 1},                              // Out1 gain, link
        {404, 2},    {494, 2},    {594, 4},    {694, 8},    {794, 16},   // routing Out2, links Out2..Out5
        {799, '6'},  {804, 2},    {842, 158},  {894, 32},   {895, 0},    // Out6
        {896, 0},    {900, 0},    {916, 0},    {920, 0},    {926, 0},    {927, 0},
    };
    const UnitImage& image = DefaultImage();
    for (const Row& row : rows) {
        EXPECT_EQ(image[row.offset], row.value) << "offset " << row.offset;
    }
}

TEST(DefaultImage, EveryByteMatchesTheRecordTables) {
    const UnitImage expected = ExpectedDefaultImage();
    const UnitImage& image = DefaultImage();
    // ASSERT stops at the first differing byte, so one shifted field does not flood the output
    // with hundreds of failures.
    for (size_t i = 0; i < image.size(); ++i) {
        ASSERT_EQ(image[i], expected[i]) << "offset " << i;
    }
}

TEST(DefaultImage, ModelStartsWithItAndLoadDefaultsRestoresIt) {
    RecordingHost host;
    LUnitControl model(host);
    // The image must already equal the defaults right after construction, before any setter runs.
    EXPECT_EQ(model.GetImage(), DefaultImage());
    model.SetGain(0, 5);
    model.SetDelayUnit(2);
    // Whatever the two setters changed, LoadDefaults must bring the whole image back.
    model.LoadDefaults();
    EXPECT_EQ(model.GetImage(), DefaultImage());
}

TEST(ByteIo, LittleEndianAndBounds) {
    std::array<uint8_t, 4> buf{0x34, 0x12, 0xCD, 0xAB};
    // Low byte first: 0x34, 0x12 reads as 0x1234.
    EXPECT_EQ(GetLe16(buf, 0), 0x1234);
    EXPECT_EQ(GetLe16(buf, 2), 0xABCD);
    // Offset 3 has no second byte in a 4-byte buffer, so ReadLe16 gives an empty optional and
    // GetLe16 falls back to 0.
    EXPECT_FALSE(ReadLe16(buf, 3).has_value());
    EXPECT_EQ(GetLe16(buf, 3), 0);
    EXPECT_EQ(GetLe16(buf, SIZE_MAX), 0);
    // The refused write changes nothing: byte 3 is still 0xAB after the next write.
    EXPECT_FALSE(PutLe16(buf, 3, 0xFFFF));
    EXPECT_TRUE(PutLe16(buf, 1, 0xBEEF));
    EXPECT_EQ(buf, (std::array<uint8_t, 4>{0x34, 0xEF, 0xBE, 0xAB}));
    // The first buffer and offset are the source and the second the destination, as the
    // overlapping copy below shows. Here two bytes from offset 2 fit, but two bytes at offset 3 do
    // not, so the copy is refused.
    EXPECT_FALSE(CopyBytes(buf, 2, buf, 3, 2));
    EXPECT_FALSE(CopyBytes(buf, SIZE_MAX, buf, 0, 2));
    // Behaves like memmove: the old bytes 0..2 (0x34, 0xEF, 0xBE) land at 1..3 instead of
    // re-reading bytes already overwritten.
    EXPECT_TRUE(CopyBytes(buf, 0, buf, 1, 3)); // overlapping
    EXPECT_EQ(buf, (std::array<uint8_t, 4>{0x34, 0x34, 0xEF, 0xBE}));
}

} // namespace
