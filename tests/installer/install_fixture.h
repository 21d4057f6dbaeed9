#pragma once

// A machine to install on: the in-memory Windows, a window-less view and the install state,
// with helpers to read back what the installation did.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/install_steps.h"
#include "platform/memory_platform.h"
#include "tests/installer/test_package.h"

namespace installer_test {

constexpr wchar_t kDefaultTarget[] = L"C:\\Program Files\\Nuvaro\\Nuvaro_Driver\\";
constexpr wchar_t kTempArchive[] = L"C:\\Users\\Tester\\AppData\\Local\\Temp\\Orbel_Download.zip";
constexpr wchar_t kRecordKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Nuvaro_Driver";

class InstallTest : public ::testing::Test {
protected:
    // Plays a Windows version and processor width, and initialises the dialog's state as its
    // window initialisation does.
    void Boot(uint16_t major, uint16_t minor, platform::Wow64Probe wow64) {
        machine.SetKernel32Version(major, minor);
        machine.SetWow64(wow64);
        steps.SetDefaultTargetFolder();
        steps.CheckSystem();
    }
    void UsePackage(const std::vector<Member>& members) {
        machine.SetResource(L"ZIP_RES", 111, PackageBytes(members));
    }

    // The debugger output: trace lines reduced to their message (their format checked on the
    // way), unformatted lines prefixed with "plain: ".
    std::vector<std::wstring> Messages() const;
    // Messages from the first trace line of the install sequence on.
    std::vector<std::wstring> RunMessages() const;

    // The launches as "file|parameters|verb|directory|show|waited".
    std::vector<std::wstring> LaunchLines() const;

    platform::ScopedMemoryPlatform scoped;
    platform::MemoryPlatform& machine = scoped.machine;
    setup::RecordingProgressView view;
    installer::InstallSteps steps{machine, view};
};

// The bytes of "SeupFileList.Data" for these paths.
std::string FileListBytes(const std::vector<std::wstring>& paths);

// REG_SZ data as the install record stores it.
std::vector<uint8_t> RegString(const std::wstring& text);
std::vector<uint8_t> RegDword(uint32_t value);

}  // namespace installer_test
