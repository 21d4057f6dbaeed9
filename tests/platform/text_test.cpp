#include <gtest/gtest.h>

#include "platform/platform.h"

namespace platform {
namespace {

TEST(TraceTest, FormatsUnitLineAndMessageWithoutLineBreak) {
    EXPECT_EQ(FormatTrace("OrbelInstallDlg", 123, L"安装完成!"),
              L"DebugInfo in OrbelInstallDlg,on line 123: 安装完成!");
}

TEST(TextTest, Utf8AndUtf16RoundTripOutsideTheBasicPlane) {
    std::string utf8 = ToUtf8(L"A\u00e9\u4e2d");
    EXPECT_EQ(utf8, "A\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(FromUtf8(utf8), L"A\u00e9\u4e2d");
    std::vector<uint8_t> le = ToUtf16Le(L"A\u4e2d");
    EXPECT_EQ(le, (std::vector<uint8_t>{0x41, 0x00, 0x2D, 0x4E}));
    EXPECT_EQ(FromUtf16Le(le.data(), 2), L"A\u4e2d");
}

TEST(TextTest, BrokenUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(FromUtf8("a\xC3"), L"a\uFFFD");
    EXPECT_EQ(FromUtf8("\xFF"
                       "b"),
              L"\uFFFD"
              L"b");
}

}  // namespace
}  // namespace platform
