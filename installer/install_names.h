#pragma once

// The fixed names only the installer uses: folder names, resources, command lines, waits. What
// the uninstaller reads too (record, file list, shortcut) is in setup/install_record.h.

#include "setup/install_record.h"

namespace installer {

using setup::kFileListName;
using setup::kProductName;
using setup::kPublisher;
using setup::kRecordKey;
using setup::kRecordUninstallerName;
using setup::kRecordVersion;
using setup::kShortcutFolderBelowPrograms;
using setup::kShortcutName;
using setup::kVersionText;

// Unit name that every trace line of the installer's dialog carries.
constexpr char kTraceUnit[] = "OrbelInstallDlg";

// The semaphore that marks the running installer, and the property its dialog window carries.
constexpr wchar_t kSingleInstanceName[] = L"OrbelInstallDlg";

// Resource of the driver package.
constexpr wchar_t kPackageResourceType[] = L"ZIP_RES";
constexpr int kPackageResourceId = 111;
// The "ZIP_RES" resource of the dialog's skin (numbered so in skins/CMakeLists.txt).
constexpr int kSkinResourceId = 109;

// Default install folder below Program Files, and the folder appended to a chosen folder that
// is not empty.
constexpr wchar_t kDefaultFolderBelowProgramFiles[] = L"\\Nuvaro\\Nuvaro_Driver\\";
constexpr wchar_t kOwnFolderName[] = L"Nuvaro_Driver\\";

// What "/?" shows.
constexpr wchar_t kUsageText[] =
    L"Tavrix.exe [/q] [/norestart] [/log FILE] [/a]\n\n"
    L"/q, /quiet, /s, /silent: install without a window; the exit code tells how it ended (0 "
    L"done, 3010 restart needed, 1603 failed, 1618 another installation or removal is running, "
    L"1639 unknown argument).\n"
    L"/log FILE: append a log of the run to FILE.\n"
    L"/a: open the dialog only when the drivers are not installed yet.";

// Command-line tails.
constexpr wchar_t kQuietUninstallParameters[] = L" /q";
constexpr wchar_t kPrerequisiteParameters[] = L" /quiet /norestart ";

// Waits, in milliseconds.
constexpr unsigned kAfterOldUninstallerMs = 1000;
constexpr unsigned kInstallerProgramWaitMs = 120000;
constexpr unsigned kBeforeXpDriversMs = 1000;

// Window size the sequence asks for at its start, and the dialog's with its options hidden.
constexpr int kInstallWindowWidth = 552;
constexpr int kInstallWindowHeight = 347;

// Pages of "FunctionTab".
constexpr int kSetupPage = 0;
constexpr int kProgressPage = 1;
constexpr int kFinishPage = 2;

}  // namespace installer
