#include "tools/cmdline/command_line.h"

#include <gtest/gtest.h>

namespace {

using cmdline::CommandLineTail;
using cmdline::SplitFirstArgument;

TEST(CommandLineTail, KeepsEverythingAfterTheProgramName) {
    EXPECT_EQ(CommandLineTail(L"\"C:\\Program Files\\x\\dpinst_x64.exe\" /PATH \"a b\" /SE"),
              L" /PATH \"a b\" /SE");
    EXPECT_EQ(CommandLineTail(L"C:\\x\\UnInstall.exe  /q"), L"  /q");
    EXPECT_EQ(CommandLineTail(L"UnInstall.exe\t/u"), L"\t/u");
    // A quoted name ends at its closing quote, even when text follows without a blank.
    EXPECT_EQ(CommandLineTail(L"\"a b.exe\"/q"), L"/q");
    EXPECT_EQ(CommandLineTail(L"standin.exe"), L"");
    EXPECT_EQ(CommandLineTail(L""), L"");
    // An unterminated quote takes the whole line as the name.
    EXPECT_EQ(CommandLineTail(L"\"C:\\x y\\standin.exe /q"), L"");
}

TEST(SplitFirstArgument, SeparatesTheProgramFromItsRawArguments) {
    std::wstring first, rest;
    ASSERT_TRUE(SplitFirstArgument(L"  \"C:\\Program Files\\a.exe\"  /q \"x y\"", &first, &rest));
    EXPECT_EQ(first, L"C:\\Program Files\\a.exe");
    EXPECT_EQ(rest, L"  /q \"x y\"");

    ASSERT_TRUE(SplitFirstArgument(L" C:\\\"Program Files\"\\a.exe", &first, &rest));
    EXPECT_EQ(first, L"C:\\Program Files\\a.exe");
    EXPECT_EQ(rest, L"");

    EXPECT_FALSE(SplitFirstArgument(L" \t ", &first, &rest));
    EXPECT_FALSE(SplitFirstArgument(L"", &first, &rest));
}

}  // namespace
