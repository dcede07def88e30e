/*
 * Maps each record struct to and from its little-endian fields at a given offset. Reading and
 * writing take the fields in the same order, so a record read and written back at one place leaves
 * its bytes as they were. Each field goes through the checked Get and Put helpers on its own.
 */
#include "ImageCodec.h"

#include "ByteIo.h"

// Six bytes, as kPeqBandBytes: the gain word, the freq word, then the Q and type bytes.
PeqBand ReadPeqBand(std::span<const uint8_t> b, size_t o) {
    PeqBand r;
    r.gain = GetLe16(b, o);
    r.freq = GetLe16(b, o + 2);
    r.q = GetU8(b, o + 4);
    r.type = GetU8(b, o + 5);
    return r;
}

// Fields are checked one by one, so a record running past the end is written in part: a band at
// offset 924 of the 928-byte image gets gain and freq but loses Q and type, and reading it back
// gives 0 for those two.
void WritePeqBand(std::span<uint8_t> b, size_t o, const PeqBand& v) {
    PutLe16(b, o, v.gain);
    PutLe16(b, o + 2, v.freq);
    PutU8(b, o + 4, v.q);
    PutU8(b, o + 5, v.type);
}

CrossoverFilters ReadFilters(std::span<const uint8_t> b, size_t o) {
    CrossoverFilters r;
    r.hpFreq = GetLe16(b, o);
    r.lpFreq = GetLe16(b, o + 2);
    r.hpSlope = GetU8(b, o + 4);
    r.lpSlope = GetU8(b, o + 5);
    return r;
}

void WriteFilters(std::span<uint8_t> b, size_t o, const CrossoverFilters& v) {
    PutLe16(b, o, v.hpFreq);
    PutLe16(b, o + 2, v.lpFreq);
    PutU8(b, o + 4, v.hpSlope);
    PutU8(b, o + 5, v.lpSlope);
}

GateParams ReadGate(std::span<const uint8_t> b, size_t o) {
    GateParams r;
    r.attack = GetLe16(b, o);
    r.release = GetLe16(b, o + 2);
    r.hold = GetLe16(b, o + 4);
    r.threshold = GetLe16(b, o + 6);
    return r;
}

void WriteGate(std::span<uint8_t> b, size_t o, const GateParams& v) {
    PutLe16(b, o, v.attack);
    PutLe16(b, o + 2, v.release);
    PutLe16(b, o + 4, v.hold);
    PutLe16(b, o + 6, v.threshold);
}

CompParams ReadComp(std::span<const uint8_t> b, size_t o) {
    CompParams r;
    r.ratio = GetLe16(b, o);
    r.attack = GetLe16(b, o + 2);
    r.release = GetLe16(b, o + 4);
    r.knee = GetLe16(b, o + 6);
    r.threshold = GetLe16(b, o + 8);
    return r;
}

void WriteComp(std::span<uint8_t> b, size_t o, const CompParams& v) {
    PutLe16(b, o, v.ratio);
    PutLe16(b, o + 2, v.attack);
    PutLe16(b, o + 4, v.release);
    PutLe16(b, o + 6, v.knee);
    PutLe16(b, o + 8, v.threshold);
}

LimitParams ReadLimit(std::span<const uint8_t> b, size_t o) {
    LimitParams r;
    r.attack = GetLe16(b, o);
    r.release = GetLe16(b, o + 2);
    r.knee = GetLe16(b, o + 4);
    r.threshold = GetLe16(b, o + 6);
    return r;
}

void WriteLimit(std::span<uint8_t> b, size_t o, const LimitParams& v) {
    PutLe16(b, o, v.attack);
    PutLe16(b, o + 2, v.release);
    PutLe16(b, o + 4, v.knee);
    PutLe16(b, o + 6, v.threshold);
}
