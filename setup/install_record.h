#pragma once

// The installation as both programs see it: the record in the list of installed programs, the
// file list and the Start-menu shortcut the installer leaves, and the rules for reading them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace setup {

// The longest path Windows' classic buffers hold, with its terminating zero.
constexpr size_t kMaxPath = 260;

constexpr wchar_t kVersionText[] = L"V2.6.6.2";

// The record under HKEY_LOCAL_MACHINE (without a registry-view flag: on 64-bit Windows both
// 32-bit programs see the 32-bit view).
constexpr wchar_t kRecordKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Nuvaro_Driver";
// Its values, in the order the installer writes them and the uninstaller deletes them.
constexpr const wchar_t* kRecordValueNames[] = {
    L"DisplayName", L"DisplayIcon",   L"UninstallString", L"DisplayVersion",
    L"Publisher",   L"EstimatedSize", L"Version",
};
constexpr wchar_t kProductName[] = L"Nuvaro_Driver";
constexpr wchar_t kPublisher[] = L"Nuvaro Communication Equipment Co. Ltd.";
constexpr unsigned kRecordVersion = 10;

// Files in the install folder. The record names the uninstaller "Uninstall.exe", the package and
// the shortcut "UnInstall.exe"; Windows file names match without regard to case, and existing
// records carry these spellings.
constexpr wchar_t kFileListName[] = L"SeupFileList.Data";
constexpr wchar_t kUninstallerName[] = L"UnInstall.exe";
constexpr wchar_t kRecordUninstallerName[] = L"Uninstall.exe";
constexpr wchar_t kIconName[] = L"Nuvaro_Driver.ico";
// DPInst for 64-bit and for 32-bit Windows, as both programs start them.
constexpr wchar_t kDpinst64Name[] = L"Dpinst_x64.exe";
constexpr wchar_t kDpinst32Name[] = L"Dpinst_x86.exe";

// The shortcut below the user's Programs folder ("Dirver" is the spelling both programs use).
constexpr wchar_t kShortcutFolderBelowPrograms[] = L"\\Nuvaro\\Nuvaro_Dirver\\";
constexpr wchar_t kShortcutName[] = L"UnInstall.lnk";

// The record's "Version" (its first four bytes read into a 64-byte buffer); 0 when there is no
// record with a version.
uint32_t ReadInstalledVersion(platform::Platform& platform);
// The record's "UninstallString" (read into a buffer of kMaxPath units); empty when it is
// missing or does not fit.
std::wstring ReadUninstallString(platform::Platform& platform);

}  // namespace setup
