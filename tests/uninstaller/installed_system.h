#pragma once

// A machine in memory as the installer leaves it: the install record, the extracted package with
// its file list, and the Start-menu shortcut.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_platform.h"
#include "uninstaller/uninstaller.h"

namespace uninstaller {

inline const std::wstring kFolder = L"C:\\Program Files\\Nuvaro Driver\\";
inline const std::wstring kPrograms =
    L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
inline const std::wstring kShortcutFolder = kPrograms + L"\\Nuvaro\\Nuvaro_Dirver\\";

// The list file's bytes: each path and its terminator, then the empty entry when `ended`.
inline std::string FileListBytes(const std::vector<std::wstring>& paths, bool ended = true) {
    std::wstring text;
    for (const std::wstring& path : paths)
        text += path + L'\0';
    if (ended)
        text += L'\0';
    std::vector<uint8_t> bytes = platform::ToUtf16Le(text);
    return std::string(bytes.begin(), bytes.end());
}

inline std::vector<uint8_t> Utf16z(const std::wstring& text) {
    return platform::ToUtf16Le(text + L'\0');
}

// The seven values of the install record, as the installer writes them for kFolder.
inline void WriteInstallRecord(platform::MemoryPlatform& machine) {
    auto sz = [&](const wchar_t* name, const std::wstring& text) {
        machine.SetRegistryValue(kRecordKey, name, platform::kRegSz, Utf16z(text));
    };
    sz(L"DisplayName", L"Nuvaro_Driver");
    sz(L"DisplayIcon", kFolder + L"Nuvaro_Driver.ico");
    sz(L"UninstallString", kFolder + L"Uninstall.exe");
    sz(L"DisplayVersion", L"V2.6.6.2");
    sz(L"Publisher", L"Nuvaro Communication Equipment Co. Ltd.");
    machine.SetRegistryValue(kRecordKey, L"EstimatedSize", platform::kRegDword, {0x46, 0x56, 0, 0});
    machine.SetRegistryValue(kRecordKey, L"Version", platform::kRegDword, {10, 0, 0, 0});
}

class InstalledSystem : public ::testing::Test {
protected:
    // Package members as the installer lists them: folders before their contents.
    std::vector<std::wstring> members = {
        L"dpinst_x64.exe",
        L"dpinst_x86.exe",
        L"General/",
        L"General/amd64/",
        L"General/amd64/Kv_ADB.inf",
        L"General/i386/",
        L"General/i386/Kv_ADB.inf",
        L"Win7/",
        L"Win7/i386/",
        L"Win7/i386/Kv_wwan.inf",
        L"XP_2K/",
        L"XP_2K/i386/",
        L"XP_2K/i386/Kv_net.inf",
        L"KV_USBFlag.reg",
        L"UnInstall.exe",
    };

    void SetUp() override {
        std::vector<std::wstring> listed;
        for (const std::wstring& member : members) {
            listed.push_back(kFolder + member);
            if (member.back() == L'/') {
                machine.AddFolder(kFolder + member);
            } else {
                machine.AddFile(kFolder + member, "x");
            }
        }
        machine.AddFile(kFolder + L"SeupFileList.Data", FileListBytes(listed));
        machine.AddFile(kShortcutFolder + L"UnInstall.lnk", "link");
        WriteRecord();
    }

    void WriteRecord() { WriteInstallRecord(machine); }

    // The messages of the trace lines, checking that each is an "UnInstallDlg" trace line.
    std::vector<std::wstring> Traces() const {
        std::vector<std::wstring> messages;
        const std::wstring prefix = L"DebugInfo in UnInstallDlg,on line ";
        for (const std::wstring& line : machine.DebugLines()) {
            EXPECT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
            size_t colon = line.find(L": ");
            messages.push_back(colon == std::wstring::npos ? line : line.substr(colon + 2));
        }
        return messages;
    }

    // (program, INF path) of every DPInst run.
    std::vector<std::pair<std::wstring, std::wstring>> DpinstRuns() const {
        std::vector<std::pair<std::wstring, std::wstring>> runs;
        const std::wstring head = L" /Q /D /u \"";
        for (const auto& launch : machine.Launches()) {
            const std::wstring& parameters = launch.request.parameters;
            EXPECT_EQ(parameters.compare(0, head.size(), head), 0) << parameters;
            EXPECT_EQ(parameters.back(), L'"');
            runs.emplace_back(launch.request.file,
                              parameters.substr(head.size(), parameters.size() - head.size() - 1));
        }
        return runs;
    }

    platform::MemoryPlatform machine;
    setup::RecordingProgressView view;
    CUnInstaller uninstaller{machine, view};
};

}  // namespace uninstaller
