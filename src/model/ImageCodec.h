#pragma once

#include "Records.h"

#include <cstddef>
#include <cstdint>
#include <span>

// The records of the parameter image, read and written field by field in image order.
// Fields outside the buffer read as 0 and are not written.

PeqBand ReadPeqBand(std::span<const uint8_t> bytes, size_t offset);
void WritePeqBand(std::span<uint8_t> bytes, size_t offset, const PeqBand& band);

CrossoverFilters ReadFilters(std::span<const uint8_t> bytes, size_t offset);
void WriteFilters(std::span<uint8_t> bytes, size_t offset, const CrossoverFilters& filters);

GateParams ReadGate(std::span<const uint8_t> bytes, size_t offset);
void WriteGate(std::span<uint8_t> bytes, size_t offset, const GateParams& gate);

CompParams ReadComp(std::span<const uint8_t> bytes, size_t offset);
void WriteComp(std::span<uint8_t> bytes, size_t offset, const CompParams& comp);

LimitParams ReadLimit(std::span<const uint8_t> bytes, size_t offset);
void WriteLimit(std::span<uint8_t> bytes, size_t offset, const LimitParams& limit);
