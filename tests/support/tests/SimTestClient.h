#pragma once

#include "model/LCmd.h"
#include "support/SimProcessor.h"

#include <chrono>
#include <optional>
#include <vector>

// Device 1's hello request as it goes on the wire.
inline const BSTM kHello = CM_MCS_CMD(1, cmd::kHello).ToBytes();

// What a request sent straight into a simulator brings back.
std::vector<SimWrite> WritesFor(SimProcessor& sim, const LCmd& request);
// The reply frames in those writes, cut by LEN as the editor cuts them.
std::vector<BSTM> ReplyFramesFor(SimProcessor& sim, const LCmd& request);
// The one reply expected; an unframed LCmd when there was none or more than one.
LCmd ReplyFor(SimProcessor& sim, const LCmd& request);

// A raw client on a stream: whole writes, and one reply frame read within a time-out (bytes
// before 10 02 are skipped).
bool WriteAll(int fd, const BSTM& bytes);
std::optional<BSTM> ReadFrame(int fd, std::chrono::milliseconds timeout);
