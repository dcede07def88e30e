#pragma once

#include "model/ImageLayout.h"
#include "model/LCmd.h"

// How the simulated processor keeps its parameter image in step with the editor's commands.
// Values that the editor stores into a whole link group (gain, delay, polarity, mute, parametric
// and graphic bands, filters, gate, compressor, limiter) are stored into the same group here,
// found from the image's own link masks; routing, mix, names, link masks and the bypass masks go
// to the addressed channel alone.

// True when `code` is one of the value commands below.
bool IsValueCommand(uint8_t code);

// Stores the values of a value command into the image. A command whose data are shorter than its
// layout, or that names a channel or band out of range, changes nothing. Returns false when the
// code is not a value command.
bool ApplyValueCommand(UnitImage& image, const LCmd& command);

// The processor's side of a channel copy (0x2A): the same fields the editor copies locally, so a
// re-read after the copy shows what the editor expects. Channels of different sides, or out of
// range, change nothing and give false.
bool CopyChannelSettings(UnitImage& image, int source, int destination);
