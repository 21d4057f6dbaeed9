#pragma once

// Starting a program of the installation, waiting for it, and reading how it ended.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace setup {

// Starts the program that `request` names, only when it and its folder are no links and only
// administrators can change them (see IsSafeToStart); its folders stay held until it has
// started, so that neither can be swapped in between. Null when it was not started: *refused
// then names what was not safe, or is empty when the start itself failed.
std::unique_ptr<platform::Process> StartInstalledProgram(platform::Platform& platform,
                                                         const platform::LaunchRequest& request,
                                                         std::wstring* refused);

// Waits at most `milliseconds` for a started program; false when it did not end in time (it is
// left running) or its exit code cannot be read, else its exit code in *code.
bool WaitForExitCode(platform::Process& process, uint32_t milliseconds, uint32_t* code);

// An exit code as trace lines show it: "0x80010000".
std::wstring HexCode(uint32_t code);

}  // namespace setup
