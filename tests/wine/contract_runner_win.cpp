// contract_runner: the platform contract against the Win32 platform, each case in a folder
// C:\TavrixContract\<case>\ and a key HKLM\SOFTWARE\TavrixContract\<case> of its own, which the
// caller removes before. Prints "PASS name", "FAIL name: line N: condition" or "SKIP name: why"
// (a case whose behaviour Wine does not show, under Wine) and exits with 1 when a case failed.
//
//   contract_runner N    ends with exit code N (the program the cases start)

#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/win32_platform.h"
#include "tests/platform/platform_contract.h"

int wmain(int argc, wchar_t** argv) {
    if (argc == 2)
        return static_cast<int>(std::wcstoul(argv[1], nullptr, 10));
    platform::Win32Platform win32;
    const bool under_wine = platform::RunsUnderWine();
    int failed = 0;
    for (const contract::Case& contract_case : contract::Cases()) {
        if (contract_case.wine_differs && under_wine) {
            std::printf("SKIP %s: %s\n", contract_case.name, contract_case.wine_differs);
            continue;
        }
        const std::string name = contract_case.name;
        const std::wstring wide_name(name.begin(), name.end());
        contract::Scratch scratch{win32, L"C:\\TavrixContract\\" + wide_name + L"\\",
                                  L"SOFTWARE\\TavrixContract\\" + wide_name,
                                  win32.ModuleFileName()};
        contract::Report report;
        if (win32.CreateDirectoryTree(scratch.folder) != 0)
            report.Expect(false, "the scratch folder is made", __LINE__);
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
