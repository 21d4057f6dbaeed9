#pragma once

// Waiting for a program that a step started, and reading how it ended.

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace setup {

// Waits at most `milliseconds` for a started program; false when it did not end in time (it is
// left running) or its exit code cannot be read, else its exit code in *code.
bool WaitForExitCode(platform::Process& process, uint32_t milliseconds, uint32_t* code);

// An exit code as trace lines show it: "0x80010000".
std::wstring HexCode(uint32_t code);

}  // namespace setup
