#pragma once

#include "model/LCmd.h"

#include <cstdint>
#include <span>

// The one place where the simulated processor frames what it sends: the frame layout of every
// request, but with its own device ID as the source (byte 2) and the editor, 0, as the
// destination (byte 3). Data beyond the 254 bytes that one LEN byte can announce are cut off.
BSTM MakeReplyFrame(uint8_t source, uint8_t code, std::span<const uint8_t> data);
