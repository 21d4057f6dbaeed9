// contract_runner: the platform contract against the Win32 platform, each case in a folder
// C:\TavrixContract\<case>\ (and %TEMP%\TavrixContract\<case>\ for what users may change) and
// a key HKLM\SOFTWARE\TavrixContract\<case> of its own, which the caller removes before. Prints
// "PASS name", "FAIL name: line N: condition" or "SKIP name: why" (a case whose behaviour Wine
// does not show, under Wine) and exits with 1 when a case failed.
//
//   contract_runner N    ends with exit code N (the program the cases start)

#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

#include "platform/win32_platform.h"
#include "tests/platform/platform_contract.h"

namespace {

// What another process would do, done from this one: sharing and a mutex's owner count per
// handle and per thread, not per process.
class Win32Elsewhere : public contract::Elsewhere {
public:
    std::shared_ptr<void> OpenWithoutSharing(const std::wstring& path) override {
        HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return nullptr;
        return std::shared_ptr<void>(handle, ::CloseHandle);
    }
    std::shared_ptr<void> HoldSetupLock() override {
        auto holder = std::make_shared<Holder>();
        holder->thread = ::CreateThread(nullptr, 0, HoldLock, holder.get(), 0, nullptr);
        if (!holder->thread)
            return nullptr;
        ::WaitForSingleObject(holder->taken, INFINITE);
        const bool held = holder->held;
        std::shared_ptr<void> token(holder.get(), [holder](void*) {
            ::SetEvent(holder->release);
            ::WaitForSingleObject(holder->thread, INFINITE);
            for (HANDLE handle : {holder->thread, holder->taken, holder->release})
                ::CloseHandle(handle);
        });
        return held ? token : nullptr;
    }
    bool MakeJunction(const std::wstring&, const std::wstring&) override { return false; }

private:
    struct Holder {
        HANDLE taken = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE thread = nullptr;
        bool held = false;
    };

    // The holder's thread; it ends still owning the mutex, which is then abandoned.
    static DWORD WINAPI HoldLock(void* context) {
        auto* holder = static_cast<Holder*>(context);
        HANDLE mutex = ::CreateMutexW(nullptr, TRUE, L"Global\\Nuvaro_Driver_Setup");
        holder->held = mutex && ::GetLastError() != ERROR_ALREADY_EXISTS;
        ::SetEvent(holder->taken);
        ::WaitForSingleObject(holder->release, INFINITE);
        if (mutex)
            ::CloseHandle(mutex);
        return 0;
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2)
        return static_cast<int>(std::wcstoul(argv[1], nullptr, 10));
    platform::Win32Platform win32;
    Win32Elsewhere elsewhere;
    const bool under_wine = platform::RunsUnderWine();
    int failed = 0;
    for (const contract::Case& contract_case : contract::Cases()) {
        if (contract_case.wine_differs && under_wine) {
            std::printf("SKIP %s: %s\n", contract_case.name, contract_case.wine_differs);
            continue;
        }
        const std::string name = contract_case.name;
        const std::wstring wide_name(name.begin(), name.end());
        contract::Scratch scratch{win32,
                                  elsewhere,
                                  L"C:\\TavrixContract\\" + wide_name + L"\\",
                                  win32.TempPath() + L"TavrixContract\\" + wide_name + L"\\",
                                  L"SOFTWARE\\TavrixContract\\" + wide_name,
                                  win32.ModuleFileName()};
        contract::Report report;
        if (win32.CreateDirectoryTree(scratch.folder) != 0 ||
            win32.CreateDirectoryTree(scratch.users_folder) != 0)
            report.Expect(false, "the scratch folders are made", __LINE__);
        else
            contract_case.run(scratch, report);
        if (report.failures().empty())
            std::printf("PASS %s\n", contract_case.name);
        for (const std::string& failure : report.failures())
            std::printf("FAIL %s: %s\n", contract_case.name, failure.c_str());
        failed += report.failures().empty() ? 0 : 1;
    }
    std::fflush(stdout);
    return failed ? 1 : 0;
}
