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
// Its values, in the order the installer writes them. The first four make an unfinished record,
// written before the installation changes anything, that lets the uninstaller remove whatever is
// there; the completion values follow at the end of the run, "Version" last. The uninstaller
// deletes them in the opposite order, so that "UninstallString" goes last.
constexpr const wchar_t* kRecordBeginValueNames[] = {
    L"UninstallString",
    L"DisplayName",
    L"DisplayIcon",
    L"Publisher",
};
constexpr const wchar_t* kRecordCompletionValueNames[] = {
    L"EstimatedSize",
    L"DisplayVersion",
    L"Version",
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

// True when two file names are the same to Windows, which matches them without regard to ASCII
// case.
bool SameFileName(const std::wstring& a, const std::wstring& b);
// The programs an uninstall starts, by their names in the install folder: the uninstaller and
// DPInst. The installer writes them first, the uninstaller deletes them last.
bool IsNeededForRemoval(const std::wstring& name);

// The shortcut below the user's Programs folder ("Dirver" is the spelling both programs use).
constexpr wchar_t kShortcutFolderBelowPrograms[] = L"\\Nuvaro\\Nuvaro_Dirver\\";
constexpr wchar_t kShortcutName[] = L"UnInstall.lnk";

// How far the record says an installation got.
enum class RecordState {
    kNone,        // no record: nothing is installed
    kUnfinished,  // an installation that has not (or not yet) run to its end
    kComplete,    // "Version" is set: the installer ran to its end
};
RecordState ReadRecordState(platform::Platform& platform);

// The record's "Version" (its first four bytes read into a 64-byte buffer); 0 when there is no
// record with a version.
uint32_t ReadInstalledVersion(platform::Platform& platform);
// The record's "UninstallString" (read into a buffer of kMaxPath units); empty when it is
// missing or does not fit.
std::wstring ReadUninstallString(platform::Platform& platform);

}  // namespace setup
