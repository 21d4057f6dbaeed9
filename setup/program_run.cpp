/*
 * Starts an installed program only while HoldFoldersOn holds its folders and IsSafeToStart accepts
 * its folder and file, then waits for it and formats its exit code.
 */
#include "setup/program_run.h"

#include "platform/number_text.h"
#include "setup/path_rules.h"

namespace setup {

std::unique_ptr<platform::Process> StartInstalledProgram(platform::Platform& platform,
                                                         const platform::LaunchRequest& request,
                                                         std::wstring* refused) {
    refused->clear();
    const std::wstring& program = request.file;
    if (platform.GetFileAttributes(program) == platform::kInvalidAttributes)
        return nullptr;  // nothing to start
    const std::wstring folder = program.substr(0, program.find_last_of(L"\\/") + 1);
    std::wstring link;
    // The hold lives until the function returns, so the folders stay held through the safety check
    // and the launch.
    const std::unique_ptr<platform::FolderHold> hold = HoldFoldersOn(platform, program, &link);
    if (!hold) {
        *refused = link.empty() ? folder : link;
        return nullptr;
    }
    // IsSafeToStart writes the item that failed into *refused.
    if (!IsSafeToStart(platform, program, refused))
        return nullptr;
    return platform.Launch(request);
}

bool WaitForExitCode(platform::Process& process, uint32_t milliseconds, uint32_t* code) {
    return process.Wait(milliseconds) && process.ExitCode(code);
}

std::wstring HexCode(uint32_t code) {
    return L"0x" + platform::HexText(code, 8);
}

}  // namespace setup
