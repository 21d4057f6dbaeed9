#pragma once

#include <cstdint>

namespace platform {

// Exit code of a Windows program that met a fatal runtime error (no memory, a container's length
// or range error): that of a failed installation.
constexpr uint32_t kFatalExitCode = 1603;

// Ends the process at once with kFatalExitCode, showing nothing.
[[noreturn]] void FatalExit();

}  // namespace platform
