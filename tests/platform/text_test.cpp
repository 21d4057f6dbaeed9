/*
 * Tests the text helpers: trace line formatting, conversion to and from UTF-8 and UTF-16LE,
 * decimal and hex number text at their limits, and replacement of malformed UTF-8.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/number_text.h"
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
    // Each UTF-16 unit is written low byte first, so U+4E2D becomes 0x2D, 0x4E. FromUtf16Le takes
    // a count of units (2 here), not of bytes.
    EXPECT_EQ(le, (std::vector<uint8_t>{0x41, 0x00, 0x2D, 0x4E}));
    EXPECT_EQ(FromUtf16Le(le.data(), 2), L"A\u4e2d");
}

TEST(TextTest, NumbersAtTheirLimits) {
    EXPECT_EQ(DecimalText(0), L"0");
    EXPECT_EQ(DecimalText(3010), L"3010");
    EXPECT_EQ(DecimalText(-42), L"-42");
    EXPECT_EQ(DecimalText(LLONG_MAX), L"9223372036854775807");
    EXPECT_EQ(DecimalText(LLONG_MIN), L"-9223372036854775808");
    EXPECT_EQ(HexText(0, 8), L"00000000");
    EXPECT_EQ(HexText(0x80010000u, 8), L"80010000");
    // The width is a minimum: 0 adds no padding, and a value wider than 4 digits is not cut.
    EXPECT_EQ(HexText(0xABCDEFu, 0), L"ABCDEF");
    EXPECT_EQ(HexText(0xFFFFFFFFu, 4), L"FFFFFFFF");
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
