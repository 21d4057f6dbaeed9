// platform_probe COMMAND [ARGS...]: drives the Win32 platform under Wine for the scripts beside
// it. Each command prints what it found as UTF-8 lines ("FAIL: ..." for a broken expectation)
// and exits with the number of failures, or with a value the script asks for.

#include "tests/wine/platform_probe.h"

#include "platform/win32_handle.h"

#include <cstdio>
#include <cwchar>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

using platform::Win32Platform;
using Args = ProbeArgs;

namespace {

// Counts failed Checks in this process; most commands return it as their exit code.
int g_failures = 0;

// Each line is converted to UTF-8 and flushed at once, so output stays in order next to a child
// probe's output.
void Print(const std::wstring& text) {
    std::string line = platform::ToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

// Only failures are printed; what names the expectation that broke.
void Check(bool ok, const std::wstring& what) {
    if (ok)
        return;
    Print(L"FAIL: " + what);
    ++g_failures;
}

// Gives commands outside this unnamed namespace the same count that Check raises.
int ProbeFailures() {
    return g_failures;
}

namespace {

// REG_SZ data is UTF-16LE followed by a two-byte zero terminator, e.g. "ab" becomes 61 00 62 00 00
// 00, six bytes. The query checks compare against this same form.
std::vector<uint8_t> Utf16Value(const std::wstring& text) {
    std::vector<uint8_t> data = platform::ToUtf16Le(text);
    data.push_back(0);
    data.push_back(0);
    return data;
}

// The Win32Platform's own Launch and wait.
bool LaunchAndWait(Win32Platform& win32, const std::wstring& file, const std::wstring& params,
                   const std::wstring& directory, uint32_t wait = 60000) {
    // The child is started hidden. The result is false when Launch gives no process or Wait
    // reports that it did not end within wait milliseconds.
    platform::LaunchRequest request;
    request.file = file;
    request.parameters = params;
    request.directory = directory;
    request.show = platform::kSwHide;
    std::unique_ptr<platform::Process> process = win32.Launch(request);
    return process && process->Wait(wait);
}

// registry: set, query, overflow, missing value, delete; leaves "Probe" behind for the script.
int Registry(Win32Platform& win32, const Args&) {
    const std::wstring subkey = L"SOFTWARE\\TavrixProbe";
    std::unique_ptr<platform::RegistryKey> key;
    // key is reused across opens; each open replaces whatever it held.
    Check(win32.OpenMachineKey(L"SOFTWARE\\TavrixProbeMissing", platform::RegistryAccess::kRead,
                               &key) == platform::kErrorFileNotFound,
          L"missing key opens");
    Check(win32.CreateMachineKey(subkey) == 0, L"create key");
    Check(win32.OpenMachineKey(subkey, platform::RegistryAccess::kWrite, &key) == 0 && key,
          L"open for writing");
    if (!key)
        return g_failures;
    // The non-ASCII path checks that non-Latin text round-trips through the registry.
    const std::wstring text = L"C:\\Program Files\\Nuvaro\\安装\\UnInstall.exe";
    Check(key->SetValue(L"Text", platform::kRegSz, Utf16Value(text)) == 0, L"set REG_SZ");
    // The four bytes are the DWORD 0x0201, little-endian.
    Check(key->SetValue(L"Number", platform::kRegDword, {0x01, 0x02, 0x00, 0x00}) == 0,
          L"set REG_DWORD");
    Check(key->SetValue(L"Probe", platform::kRegSz, Utf16Value(L"left behind")) == 0, L"set Probe");
    std::vector<uint8_t> data;
    uint32_t type = 0;
    // A key opened for writing alone must refuse a query with access denied; 64 is the byte limit
    // for the answer.
    Check(key->QueryValue(L"Probe", 64, &data, &type) == platform::kErrorAccessDenied,
          L"query through a key opened for writing alone");
    // After the query, Probe is set again through the same handle, proving a read-write key does
    // both. It stays behind for the script.
    Check(win32.OpenMachineKey(subkey, platform::RegistryAccess::kReadWrite, &key) == 0 && key &&
              key->QueryValue(L"Probe", 64, &data, &type) == 0 &&
              key->SetValue(L"Probe", platform::kRegSz, Utf16Value(L"left behind")) == 0,
          L"query and set through a key opened for both");

    Check(win32.OpenMachineKey(subkey, platform::RegistryAccess::kRead, &key) == 0 && key,
          L"open for reading");
    Check(key->QueryValue(L"Text", 520, &data, &type) == 0 && type == platform::kRegSz &&
              data == Utf16Value(text),
          L"query REG_SZ");
    Check(key->QueryValue(L"Number", 64, &data, &type) == 0 && type == platform::kRegDword &&
              data == std::vector<uint8_t>{0x01, 0x02, 0x00, 0x00},
          L"query REG_DWORD");
    // 8 bytes cannot hold the text, so ERROR_MORE_DATA is expected with data left empty. A limit
    // of 0 below must fail the same way.
    Check(key->QueryValue(L"Text", 8, &data, &type) == platform::kErrorMoreData && data.empty(),
          L"too small a buffer gives ERROR_MORE_DATA");
    Check(key->QueryValue(L"Text", 0, &data, &type) == platform::kErrorMoreData,
          L"no buffer gives ERROR_MORE_DATA");
    Check(key->QueryValue(L"Nothing", 64, &data, &type) == platform::kErrorFileNotFound,
          L"missing value");
    // Any nonzero result counts as the refusal.
    Check(key->DeleteValue(L"Text") != 0, L"delete through a read-only key");

    Check(win32.OpenMachineKey(subkey, platform::RegistryAccess::kWrite, &key) == 0 && key,
          L"reopen for writing");
    Check(key->DeleteValue(L"Text") == 0, L"delete value");
    // A second delete of the same value must report file not found.
    Check(key->DeleteValue(L"Text") == platform::kErrorFileNotFound, L"delete it again");
    Check(key->DeleteValue(L"Number") == 0, L"delete number");
    Check(win32.OpenMachineKey(subkey, platform::RegistryAccess::kRead, &key) == 0 &&
              key->QueryValue(L"Text", 520, &data, &type) == platform::kErrorFileNotFound,
          L"deleted value is gone");
    return g_failures;
}

// link TARGET LINK: creates the shell link and reads its target back.
int Link(Win32Platform& win32, const Args& args) {
    // 100 marks bad usage across commands, apart from failure counts.
    if (args.size() != 2)
        return 100;
    // CreateShellLink is expected to answer 1. ResolveLink then reads the link back and must
    // return 0.
    Check(win32.CreateShellLink(args[0], args[1]) == 1, L"CreateShellLink");
    win32.NotifyItemCreated();
    Check(ResolveLink(win32, {args[1]}) == 0, L"link cannot be loaded");
    return g_failures;
}

// shell delete|copy FROM [TO]: the shell's file operation with the callers' flags.
int ShellCommand(Win32Platform& win32, const Args& args) {
    // Both branches pass flags that keep the shell from asking or showing errors; the delete also
    // allows undo.
    if (args.size() == 2 && args[0] == L"delete") {
        int result =
            win32.ShellFileOperation(platform::ShellOperation::kDelete, args[1], L"",
                                     platform::kFofSilent | platform::kFofNoConfirmation |
                                         platform::kFofAllowUndo | platform::kFofNoErrorUi);
        // The raw result is printed for the script, and only 0 gives exit code 0.
        Print(L"result=" + std::to_wstring(result));
        return result == 0 ? 0 : 1;
    }
    if (args.size() == 3 && args[0] == L"copy") {
        int result = win32.ShellFileOperation(
            platform::ShellOperation::kCopy, args[1], args[2],
            platform::kFofSilent | platform::kFofNoConfirmation | platform::kFofNoErrorUi);
        Print(L"result=" + std::to_wstring(result));
        return result == 0 ? 0 : 1;
    }
    return 100;
}

// delete-self: the running program moves its own file to the trash, as a quiet uninstall
// started from the install folder does.
int DeleteSelf(Win32Platform& win32, const Args&) {
    // The running executable deletes itself, then its attributes must read as invalid to show the
    // file is gone.
    std::wstring self = win32.ModuleFileName();
    int result = win32.ShellFileOperation(platform::ShellOperation::kDelete, self, L"",
                                          platform::kFofSilent | platform::kFofNoConfirmation |
                                              platform::kFofAllowUndo | platform::kFofNoErrorUi);
    Check(result == 0, L"own file deleted, result " + std::to_wstring(result));
    Check(win32.GetFileAttributes(self) == platform::kInvalidAttributes, L"own file gone");
    return ProbeFailures();
}

// shell-guards DIR: paths that must not reach the shell (empty, too long, several in one).
int ShellGuards(Win32Platform& win32, const Args& args) {
    if (args.size() != 1)
        return 100;
    const std::wstring dir = args[0];
    const uint32_t flags =
        platform::kFofSilent | platform::kFofNoConfirmation | platform::kFofNoErrorUi;
    // The victim file exists before the refused operations, so the final check shows none of them
    // reached it.
    std::wstring victim = dir + L"\\victim.txt";
    uint32_t written = 0;
    win32
        .OpenFile(victim, platform::FileAccess::kWrite, 0, platform::FileDisposition::kCreateAlways,
                  platform::kAttrNormal)
        ->Write("x", 1, &written);
    Check(win32.ShellFileOperation(platform::ShellOperation::kDelete, L"", L"", flags) != 0,
          L"empty source refused");
    // A zero inside the path would split it into two entries, none.txt and the victim, in the
    // shell's zero-separated list.
    std::wstring two = dir + L"\\none.txt" + std::wstring(1, L'\0') + victim;
    Check(win32.ShellFileOperation(platform::ShellOperation::kDelete, two, L"", flags) != 0,
          L"embedded zero refused");
    // The path is dir, a backslash and 300 minus dir's length of 'a', e.g. a dir of 10 characters
    // gives 10 + 1 + 290 = 301 characters.
    std::wstring long_path = dir + L"\\" + std::wstring(300 - dir.size(), L'a');
    Check(win32.ShellFileOperation(platform::ShellOperation::kCopy, victim, long_path, flags) != 0,
          L"long destination refused");
    Check(win32.GetFileAttributes(victim) != platform::kInvalidAttributes, L"victim survives");
    return g_failures;
}

// launch FILE DIR PARAMS [WAIT_MS]: CreateProcessW and a wait (a minute by default).
int Launch(Win32Platform& win32, const Args& args) {
    if (args.size() != 3 && args.size() != 4)
        return 100;
    // The order is FILE DIR PARAMS, so args[2] is passed as the parameters and args[1] as the
    // directory. WAIT_MS is read as decimal.
    uint32_t wait = args.size() == 4 ? std::wcstoul(args[3].c_str(), nullptr, 10) : 60000;
    bool ended = LaunchAndWait(win32, args[0], args[2], args[1], wait);
    Print(ended ? L"ended" : L"not ended");
    return ended ? 0 : 1;
}

// relaunch FILE PARAMS: a launch that is not waited for, then ExitProcess(7) at once.
int Relaunch(Win32Platform& win32, const Args& args) {
    if (args.size() != 2)
        return 100;
    platform::LaunchRequest request;
    request.file = args[0];
    request.parameters = args[1];
    // The launched process is not kept. ExitProcess(7) follows at once, and exit code 7 shows the
    // launch returned.
    win32.Launch(request);
    win32.ExitProcess(7);
    return 0;  // not reached: the exit code 7 tells
}

// semaphore NAME: holds the named semaphore and runs a second probe that must find it taken.
int Semaphore(Win32Platform& win32, const Args& args) {
    if (args.size() != 1)
        return 100;
    // Initial and maximum count are both 1. GetLastError is read right after the create, before
    // any other call can change it.
    platform::UniqueHandleNull held(::CreateSemaphoreW(nullptr, 1, 1, args[0].c_str()));
    Check(held && ::GetLastError() != ERROR_ALREADY_EXISTS, L"first instance");
    // The module path is quoted so spaces survive. CreateProcessW needs a writable command line,
    // hence &command[0].
    std::wstring command = L"\"" + win32.ModuleFileName() + L"\" semaphore-second " + args[0];
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started = {};
    Check(::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &started) != FALSE,
          L"second instance started");
    platform::UniqueHandleNull process(started.hProcess);
    platform::UniqueHandleNull thread(started.hThread);
    // code starts at 1, so a failed start counts as failure. A wait that times out leaves the
    // process still active, and its code is then not 0 either.
    DWORD code = 1;
    if (process) {
        ::WaitForSingleObject(process.get(), 60000);
        ::GetExitCodeProcess(process.get(), &code);
    }
    Check(code == 0, L"second instance sees ERROR_ALREADY_EXISTS");
    return g_failures;
}

int SemaphoreSecond(Win32Platform&, const Args& args) {
    if (args.size() != 1)
        return 100;
    platform::UniqueHandleNull second(::CreateSemaphoreW(nullptr, 1, 1, args[0].c_str()));
    // Exit code 0 only when the semaphore already existed, which is what the first instance
    // checks.
    bool exists = ::GetLastError() == ERROR_ALREADY_EXISTS;
    Print(exists ? L"second: already exists" : L"second: first");
    return exists ? 0 : 1;
}

// trace TEXT...: one debugger string per argument. trace-child EXIT: debugger strings from this
// program and from a child probe (Chinese text and a trace line among them); exits with EXIT.
int Trace(Win32Platform& win32, const Args& args) {
    for (const std::wstring& text : args)
        win32.DebugOutput(text);
    return 0;
}

int TraceFixed(Win32Platform& win32, const Args&) {
    // This is the child's fixed output for trace-child: one plain debugger string and one through
    // TraceDebugInfo with a source name and a number.
    win32.DebugOutput(L"安装完成!");
    platform::TraceDebugInfo(win32, "UnInstallDlg", 12, L"删除临时文件!");
    return 0;
}

int TraceChild(Win32Platform& win32, const Args& args) {
    if (args.size() != 1)
        return 100;
    // The parent's strings bracket the child's, so a debugger log shows their order.
    win32.DebugOutput(L"parent before");
    Check(LaunchAndWait(win32, win32.ModuleFileName(), L"trace-fixed", L""), L"child ran");
    win32.DebugOutput(L"parent after");
    // Returns 100 when the child did not run; otherwise it returns the requested exit code, read
    // as decimal.
    return ProbeFailures() ? 100 : std::wcstol(args[0].c_str(), nullptr, 10);
}

// exceptions: a first-chance exception that the program handles itself, then a crash.
LONG CALLBACK ContinueAfterProbeException(EXCEPTION_POINTERS* info) {
    // Only the probe's own code is handled, and execution resumes after RaiseException. Every
    // other exception, such as the null write that follows, continues the search and ends the
    // process.
    if (info->ExceptionRecord->ExceptionCode != 0xE0000001)
        return EXCEPTION_CONTINUE_SEARCH;
    ::OutputDebugStringW(L"exception handled by the program");
    return EXCEPTION_CONTINUE_EXECUTION;
}

// The first argument of 1 puts the handler at the front of the chain. The raise passes flags 0, so
// it is continuable.
int Exceptions(Win32Platform& win32, const Args&) {
    ::AddVectoredExceptionHandler(1, ContinueAfterProbeException);
    ::RaiseException(0xE0000001, 0, 0, nullptr);
    win32.DebugOutput(L"running on");
    // volatile keeps the write from being dropped.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    win32.DebugOutput(L"not reached");
    return 0;
}

// fatal length|range|alloc|terminate: one of the C++ runtime's dead ends, as the programs have
// them; the probe should never get past it.
int Fatal(Win32Platform&, const Args& args) {
    // length asks reserve for more than max_size. range calls at on an empty vector, so any index
    // is out of range. alloc reserves max_size chars. No exception is caught here, and an unknown
    // or absent word returns 0.
    std::wstring what = args.empty() ? L"" : args[0];
    if (what == L"length") {
        std::wstring text;
        text.reserve(text.max_size() + 1);
    } else if (what == L"range") {
        std::vector<int> none;
        return none.at(args.size());
    } else if (what == L"alloc") {
        std::vector<char> too_much;
        too_much.reserve(too_much.max_size());
    } else if (what == L"terminate") {
        std::terminate();
    }
    return 0;
}

// system: the facts the installer's classification reads.
int System(Win32Platform& win32, const Args&) {
    // The names are indexed by ProbeWow64's value in this order.
    const wchar_t* names[] = {L"no-function", L"call-failed", L"not-wow64", L"wow64"};
    Print(L"wow64=" + std::wstring(names[static_cast<int>(win32.ProbeWow64())]));
    std::wstring system;
    Check(win32.GetSpecialFolder(platform::SpecialFolder::kSystem, &system), L"system folder");
    uint32_t version = 0;
    Check(win32.FileVersionMS(system + L"\\kernel32.dll", &version), L"kernel32 version");
    // The high word is printed as the major number and the low word as the minor, e.g. 0x000A0000
    // prints "10.0".
    Print(L"kernel32=" + std::to_wstring(version >> 16) + L"." + std::to_wstring(version & 0xFFFF));
    Check(!win32.FileVersionMS(system + L"\\no-such.dll", &version), L"missing file version");
    std::wstring folder;
    Check(win32.GetSpecialFolder(platform::SpecialFolder::kProgramFiles, &folder), L"programs");
    Print(L"programfiles=" + folder);
    Check(win32.GetSpecialFolder(platform::SpecialFolder::kPrograms, &folder), L"start menu");
    Print(L"programs=" + folder);
    Check(win32.GetSpecialFolder(platform::SpecialFolder::kCommonPrograms, &folder),
          L"every user's start menu");
    Print(L"commonprograms=" + folder);
    Check(win32.GetSpecialFolder(platform::SpecialFolder::kWindows, &folder), L"windows");
    Print(L"windows=" + folder);
    Print(L"system=" + system);
    Print(L"temp=" + win32.TempPath());
    Print(L"module=" + win32.ModuleFileName());
    // The ANSI code page is printed alongside the folders.
    Print(L"acp=" + std::to_wstring(::GetACP()));
    return g_failures;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The platform is made current before any command runs; some commands in the map come from
    // other files.
    static Win32Platform win32;
    platform::SetCurrent(&win32);
    const std::map<std::wstring, std::function<int(Win32Platform&, const Args&)>> commands = {
        {L"registry", Registry},
        {L"link", Link},
        {L"shell", ShellCommand},
        {L"shell-guards", ShellGuards},
        {L"delete-self", DeleteSelf},
        {L"launch", Launch},
        {L"relaunch", Relaunch},
        {L"semaphore", Semaphore},
        {L"semaphore-second", SemaphoreSecond},
        {L"trace", Trace},
        {L"trace-child", TraceChild},
        {L"trace-fixed", TraceFixed},
        {L"exceptions", Exceptions},
        {L"fatal", Fatal},
        {L"system", System},
        {L"files", FileChecks},
        {L"resource", ResourceChecks},
        {L"window", WindowCheck},
        {L"program-resources", ProgramResources},
        {L"attributes", AttributeCheck},
        {L"resolve", ResolveLink},
    };
    // A missing or unknown command prints usage to stderr and returns 100.
    if (argc < 2 || !commands.count(argv[1])) {
        std::fputs("usage: platform_probe COMMAND [ARGS...]\n", stderr);
        return 100;
    }
    // Args holds the arguments after the command name, from argv + 2 to argv + argc.
    return commands.at(argv[1])(win32, Args(argv + 2, argv + argc));
}
