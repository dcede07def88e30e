// The typed values of each family at the digits where their rounding turns: every decimal that
// rounds differently, and the ends of each family's range.
#include "editors/channel/TypedEntryRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One row holds the text as typed and the position that ReadTypedEntry must return for it.
struct Boundary {
    std::string typed;
    int position; // the control's position the text gives
};

// A control that stands far from every row's result, so that each row is an accepted change.
constexpr EntryControl kFarAway{-100000, 100000, 99999};

// Reads each text with the given kind, control and delay unit. Every row must come back Accepted
// at its position, and a failure names the text.
void ExpectPositions(EntryKind kind, const std::vector<Boundary>& rows, int delayUnit = 0,
                     EntryControl control = kFarAway) {
    for (const Boundary& row : rows) {
        const EntryVerdict verdict = ReadTypedEntry(kind, row.typed, control, delayUnit);
        EXPECT_EQ(verdict.kind, EntryVerdict::Kind::Accepted) << "'" << row.typed << "'";
        EXPECT_EQ(verdict.position, row.position) << "'" << row.typed << "'";
    }
}

// Threshold positions are half-decibel steps: +5.5 dB is 11 and -5.5 dB is -11.
TEST(TypedEntryRounding, ThresholdsTakeTheHalfDecibelTowardZeroFromTheFirstDecimal) {
    // Only the first decimal is read, and a 5 or more there adds half a decibel away from zero. So
    // 5.49 reads as 5.4 and gives 10. Positions stop at -180 and 40, so 20.5 and -90.5 clamp.
    ExpectPositions(EntryKind::Threshold, {
                                              {"5.0", 10},
                                              {"5.1", 10},
                                              {"5.2", 10},
                                              {"5.3", 10},
                                              {"5.4", 10},
                                              {"5.5", 11},
                                              {"5.6", 11},
                                              {"5.7", 11},
                                              {"5.8", 11},
                                              {"5.9", 11},
                                              {"-5.0", -10},
                                              {"-5.1", -10},
                                              {"-5.2", -10},
                                              {"-5.3", -10},
                                              {"-5.4", -10},
                                              {"-5.5", -11},
                                              {"-5.6", -11},
                                              {"-5.7", -11},
                                              {"-5.8", -11},
                                              {"-5.9", -11},
                                              // Only the first decimal counts.
                                              {"5.49", 10},
                                              {"5.55", 11},
                                              {"5.99", 11},
                                              {"-0.4", 0},
                                              {"-0.5", -1},
                                              // The ends: -90 and +20 dB.
                                              {"19.9", 39},
                                              {"20", 40},
                                              {"20.5", 40},
                                              {"-89.5", -179},
                                              {"-90", -180},
                                              {"-90.5", -180},
                                          });
}

TEST(TypedEntryRounding, KneesTakeTheWholeDecibelBelow) {
    ExpectPositions(EntryKind::Knee, {
                                         {"5.0", 5},
                                         {"5.1", 5},
                                         {"5.4", 5},
                                         {"5.5", 5},
                                         {"5.6", 5},
                                         {"5.9", 5},
                                         {"0.9", 0},
                                         {"-0.5", 0},
                                         {"-3", 0},
                                         {"11.9", 11},
                                         {"12", 12},
                                         {"12.9", 12},
                                         {"13", 12},
                                     });
}

// Down to -20 dB, one position is a tenth of a decibel, so -5.99 gives -59. Below that, each half
// decibel is one more step: -30.0 is -200 - 20 = -220, and -60 is -280, the lowest position, where
// -75 also clamps. Positive values clamp to 0.
TEST(TypedEntryRounding, MixLevelsTakeTenthsAboveMinus20AndHalfDecibelsBelow) {
    ExpectPositions(EntryKind::Mix, {
                                        // Tenths: the second decimal is dropped.
                                        {"-5.0", -50},
                                        {"-5.1", -51},
                                        {"-5.4", -54},
                                        {"-5.5", -55},
                                        {"-5.6", -56},
                                        {"-5.9", -59},
                                        {"-5.05", -50},
                                        {"-5.99", -59},
                                        {"-19.9", -199},
                                        {"-20", -200},
                                        // Below -20 dB the first decimal turns at 5, toward -20 dB.
                                        {"-20.1", -200},
                                        {"-20.4", -200},
                                        {"-20.5", -201},
                                        {"-20.9", -201},
                                        {"-30.0", -220},
                                        {"-30.1", -220},
                                        {"-30.2", -220},
                                        {"-30.3", -220},
                                        {"-30.4", -220},
                                        {"-30.5", -221},
                                        {"-30.6", -221},
                                        {"-30.7", -221},
                                        {"-30.8", -221},
                                        {"-30.9", -221},
                                        {"-21", -202},
                                        // The ends: -60 and 0 dB.
                                        {"-59.5", -279},
                                        {"-60", -280},
                                        {"-60.5", -280},
                                        {"-75", -280},
                                        {"0.4", 0},
                                        {"12", 0},
                                    });
}

// A time position is the millisecond value minus one, kept within the control's 0 to 998. So 2
// gives 1, 0 and 1 both give 0, and 1000 gives 998.
TEST(TypedEntryRounding, TimesAreWholeMillisecondsOneAboveThePosition) {
    const EntryControl attack{0, 998, 500};
    ExpectPositions(EntryKind::Time,
                    {{"0", 0}, {"1", 0}, {"2", 1}, {"998", 997}, {"999", 998}, {"1000", 998}}, 0, attack);
    // 501 ms gives position 500, which is the value attack holds, so the verdict is Unchanged
    // rather than Accepted.
    EXPECT_EQ(ReadTypedEntry(EntryKind::Time, "501", attack, 0).kind, EntryVerdict::Kind::Unchanged);
    // Times take whole milliseconds only, so a decimal point is refused even when a zero follows
    // it.
    EXPECT_EQ(ReadTypedEntry(EntryKind::Time, "5.0", attack, 0).kind, EntryVerdict::Kind::Refused);
}

TEST(TypedEntryRounding, RatiosTakeTheNextRatioAtLeastAsStrong) {
    // The control stands at 99, away from every row's result between 0 and 15, so each row is an
    // accepted change.
    const EntryControl ratio{0, 15, 99};
    ExpectPositions(EntryKind::Ratio,
                    {
                        {"0", 0},      {"1", 0},     {"1.05", 1},     {"1.1", 1},  {"1.2", 2},   {"1.3", 2},
                        {"1.4", 3},    {"1.5", 3},   {"1.6", 4},      {"1.7", 4},  {"1.8", 5},   {"2", 5},
                        {"2.1", 6},    {"2.5", 6},   {"2.6", 7},      {"3", 7},    {"3.1", 8},   {"3.5", 8},
                        {"3.6", 9},    {"4", 9},     {"4.1", 10},     {"5", 10},   {"5.1", 11},  {"6", 11},
                        {"6.1", 12},   {"8", 12},    {"8.1", 13},     {"10", 13},  {"10.1", 14}, {"20", 14},
                        {"20.01", 15}, {"1:20", 14}, {"1:20.01", 15}, {"500", 15},
                    },
                    0, ratio);
}

// Delay positions are whole samples, cut down from the typed value times the samples in one unit.
// At 96 a millisecond, 1.5 ms gives 144, and 1.0416 × 96 = 99.99 gives 99 while 1.0417 × 96 =
// 100.003 gives 100. 680 ms is 65280, the end of the range.
TEST(TypedEntryRounding, DelaysTakeTheWholeSampleBelowInEachUnit) {
    const EntryControl delay{0, 65280, 1};
    // 96 samples a millisecond: one sample is 0.0104166... ms.
    ExpectPositions(EntryKind::Delay,
                    {{"0", 0},
                     {"0.0104", 0},
                     {"0.0105", 1},
                     {"1.0416", 99},
                     {"1.0417", 100},
                     {"1.5", 144},
                     {"680", 65280},
                     {"680.01", 65280}},
                    0, delay);
    // In unit 1, a typed 1 gives 279, and the step to 280 comes between 1.0018 and 1.0019. In unit
    // 2, a typed 1 gives 85.
    ExpectPositions(EntryKind::Delay, {{"1", 279}, {"1.0018", 279}, {"1.0019", 280}}, 1, delay);
    ExpectPositions(EntryKind::Delay, {{"1", 85}, {"1.0095", 85}, {"1.0096", 86}}, 2, delay);
}

} // namespace
