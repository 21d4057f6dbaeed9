#include "setup/program_run.h"

#include <cwchar>

namespace setup {

bool WaitForExitCode(platform::Process& process, uint32_t milliseconds, uint32_t* code) {
    return process.Wait(milliseconds) && process.ExitCode(code);
}

std::wstring HexCode(uint32_t code) {
    wchar_t text[16];
    std::swprintf(text, sizeof(text) / sizeof(text[0]), L"0x%08X", static_cast<unsigned>(code));
    return text;
}

}  // namespace setup
