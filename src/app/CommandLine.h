#pragma once

#include <cstdio>
#include <optional>

// The command line, read before the application object exists, so that it answers on the
// terminal without a display: --help and --version print and end with 0; any other argument is
// refused with a short usage and 2. Nothing: no argument, the editor starts.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out = stdout,
                                     std::FILE* err = stderr);
