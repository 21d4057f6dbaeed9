#pragma once

// The fixed names the installer writes and runs: registry key, version, folder and file names,
// command lines. The uninstaller reads the same record and list, so these must not drift.

namespace installer {

// Unit name that every trace line of the installer's dialog carries.
constexpr char kTraceUnit[] = "OrbelInstallDlg";

constexpr wchar_t kVersionText[] = L"V2.6.6.2";

// The semaphore that marks the running installer, and the property its dialog window carries.
constexpr wchar_t kSingleInstanceName[] = L"OrbelInstallDlg";

// Install record under HKEY_LOCAL_MACHINE.
constexpr wchar_t kUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Nuvaro_Driver";
constexpr wchar_t kProductName[] = L"Nuvaro_Driver";
constexpr wchar_t kPublisher[] = L"Nuvaro Communication Equipment Co. Ltd.";
constexpr unsigned kRecordVersion = 10;

// Resource of the driver package.
constexpr wchar_t kPackageResourceType[] = L"ZIP_RES";
constexpr int kPackageResourceId = 111;

// Files in the target folder.
constexpr wchar_t kFileListName[] = L"SeupFileList.Data";
constexpr wchar_t kIconName[] = L"Nuvaro_Driver.ico";
// The record spells the uninstaller "Uninstall.exe", the shortcut "UnInstall.exe"; Windows file
// names match without regard to case, and existing records carry these spellings.
constexpr wchar_t kRecordUninstallerName[] = L"Uninstall.exe";
constexpr wchar_t kShortcutTargetName[] = L"UnInstall.exe";

// Default install folder below Program Files, and the folder appended to a chosen folder that
// is not empty.
constexpr wchar_t kDefaultFolderBelowProgramFiles[] = L"\\Nuvaro\\Nuvaro_Driver\\";
constexpr wchar_t kOwnFolderName[] = L"Nuvaro_Driver\\";

// Start-menu shortcut below the user's Programs folder ("Dirver" is the spelling the
// uninstaller removes).
constexpr wchar_t kShortcutFolderBelowPrograms[] = L"\\Nuvaro\\Nuvaro_Dirver\\";
constexpr wchar_t kShortcutName[] = L"UnInstall.lnk";

// Command-line tails.
constexpr wchar_t kQuietUninstallParameters[] = L" /q";
constexpr wchar_t kPrerequisiteParameters[] = L" /quiet /norestart ";

// Waits, in milliseconds.
constexpr unsigned kOldUninstallerWaitMs = 240000;
constexpr unsigned kAfterOldUninstallerMs = 1000;
constexpr unsigned kInstallerProgramWaitMs = 120000;
constexpr unsigned kBeforeXpDriversMs = 1000;

// Window size the sequence asks for at its start.
constexpr int kInstallWindowWidth = 552;
constexpr int kInstallWindowHeight = 347;

// Pages of "FunctionTab".
constexpr int kSetupPage = 0;
constexpr int kProgressPage = 1;
constexpr int kFinishPage = 2;

}  // namespace installer
