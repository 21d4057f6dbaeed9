// The C++ runtime's dead ends for the Windows programs. Nothing in them catches an exception, so
// a failed allocation, a container's length or range error and std::terminate all end the
// process. The runtime's own versions would do it through abort(), whose "Runtime Error" box
// waits for a click even in a quiet run, and they pull the runtime's exception classes,
// formatting and symbol demangler into every program. These end the process at once, with no
// window, and with the exit code of a failed installation, so no caller reads a crash as success.
//
// Linked as an object into each program, so that these definitions come before the runtime's.

#include <windows.h>

#include "platform/fatal_exit.h"

namespace platform {

[[noreturn]] void FatalExit() {
    ::TerminateProcess(::GetCurrentProcess(), kFatalExitCode);
    // TerminateProcess does not return for the current process; should it fail, the process
    // still must not go on.
    for (;;)
        ::ExitProcess(kFatalExitCode);
}

}  // namespace platform

namespace __gnu_cxx {
void __verbose_terminate_handler() {
    platform::FatalExit();
}
}  // namespace __gnu_cxx

namespace std {
void __throw_bad_cast() {
    platform::FatalExit();
}
void __throw_bad_alloc() {
    platform::FatalExit();
}
void __throw_bad_typeid() {
    platform::FatalExit();
}
void __throw_bad_exception() {
    platform::FatalExit();
}
void __throw_bad_array_new_length() {
    platform::FatalExit();
}
void __throw_logic_error(const char*) {
    platform::FatalExit();
}
void __throw_range_error(const char*) {
    platform::FatalExit();
}
void __throw_domain_error(const char*) {
    platform::FatalExit();
}
void __throw_length_error(const char*) {
    platform::FatalExit();
}
void __throw_out_of_range(const char*) {
    platform::FatalExit();
}
void __throw_runtime_error(const char*) {
    platform::FatalExit();
}
void __throw_overflow_error(const char*) {
    platform::FatalExit();
}
void __throw_underflow_error(const char*) {
    platform::FatalExit();
}
void __throw_invalid_argument(const char*) {
    platform::FatalExit();
}
void __throw_out_of_range_fmt(const char*, ...) {
    platform::FatalExit();
}
}  // namespace std
