#pragma once

#include "model/Channels.h"
#include "model/Records.h"

#include <cstdint>
#include <span>

class Plot;

// The curve builders: they turn a channel's equaliser and crossover settings into sections of its
// Plot and draw the channel total. They take plain values; reading them from the parameter model
// or the controls is the caller's part.

// Builds the high-pass total (section base) or the low-pass total (section base + 1) from the
// design of the CrossoverSlope code, with sub-sections base + 3 .. base + 7 as scratch, and places
// its marker ("HPF" or "LPF") at the corner on the 0 dB line. Draws no channel total. A slope code
// outside 0..20 builds the bypass design.
void DrawCrossoverCurve(Plot& plot, bool isHighPass, int slope, double freq, int base);

// The high-pass (low-pass) filter of channel ch from its crossover settings, then the channel total
// in the channel's colour. Nothing is copied to the screen.
void DrawHighPassCurve(Plot& plot, int ch, const CrossoverFilters& filters);
void DrawLowPassCurve(Plot& plot, int ch, const CrossoverFilters& filters);

// The graphic-equaliser curve of panel g (10 InA, 11 InB) from the 31 band gains (EqGainCode),
// then the total, and the page is copied to the screen.
void DrawGeqCurve(Plot& plot, int g, std::span<const uint16_t, kGeqBands> gainCodes);

// The parametric curve of channel ch: one section and one circle marker per band (8 on an input,
// 9 on an output), then the channel total. Bit r of bypassMask bypasses band r: its section is
// flat, its marker stays at the band's gain. A PeqType outside 0..8 draws flat; a QIndex above 100
// takes the largest Q.
void DrawPeqCurve(Plot& plot, int ch, std::span<const PeqBand> bands, uint32_t bypassMask);
