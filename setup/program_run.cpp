#include "setup/program_run.h"

#include "platform/number_text.h"

namespace setup {

bool WaitForExitCode(platform::Process& process, uint32_t milliseconds, uint32_t* code) {
    return process.Wait(milliseconds) && process.ExitCode(code);
}

std::wstring HexCode(uint32_t code) {
    return L"0x" + platform::HexText(code, 8);
}

}  // namespace setup
