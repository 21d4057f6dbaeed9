#include "platform/start_environment.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

std::wstring Block(const std::vector<std::wstring>& variables) {
    std::wstring block;
    for (const std::wstring& variable : variables)
        block += variable + L'\0';
    return block + L'\0';
}

// What the user's part of the environment set (search path, temp folders, the Windows folder's
// names) gives way to the machine's; everything else passes unchanged.
TEST(StartEnvironmentTest, TheMachinesFoldersReplaceTheUsers) {
    const std::vector<std::wstring> current = {
        L"=C:=C:\\Setup",
        L"NUVARO_SETUP_LOCK_HOLDER=1234",
        L"PATH=C:\\Users\\u\\AppData\\Local\\Microsoft\\WindowsApps;C:\\Windows\\system32",
        L"STANDIN_LOG=C:\\logs\\dpinst.log",
        L"SystemRoot=C:\\Users\\u\\fake",
        L"Temp=C:\\Users\\u\\AppData\\Local\\Temp",
        L"tmp=C:\\Users\\u\\AppData\\Local\\Temp",
        L"WINDIR=C:\\Users\\u\\fake",
    };
    EXPECT_EQ(StartEnvironment(Block(current).c_str(), L"C:\\Windows",
                               L"%SystemRoot%\\system32;%SYSTEMROOT%;%windir%\\System32\\Wbem;"
                               L"%ProgramFiles%\\Tool;;C:\\Vendor\\bin"),
              Block({
                  L"=C:=C:\\Setup",
                  L"NUVARO_SETUP_LOCK_HOLDER=1234",
                  L"Path=C:\\Windows\\system32;C:\\Windows;C:\\Windows\\System32\\Wbem;"
                  L"C:\\Vendor\\bin",
                  L"STANDIN_LOG=C:\\logs\\dpinst.log",
                  L"SystemRoot=C:\\Windows",
                  L"TEMP=C:\\Windows\\Temp",
                  L"TMP=C:\\Windows\\Temp",
                  L"windir=C:\\Windows",
              }));
    // Without a machine path: the Windows folder's own.
    EXPECT_EQ(std::wstring(StartEnvironment(nullptr, L"D:\\WINNT", L"").c_str()),
              L"Path=D:\\WINNT\\system32;D:\\WINNT;D:\\WINNT\\System32\\Wbem");
}

}  // namespace
}  // namespace platform
