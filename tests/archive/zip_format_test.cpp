/*
 * Unit tests for the ZIP format helpers: DOS date and time to FILETIME, Unix seconds to FILETIME,
 * external attributes to Windows attribute bits, and MemberTimes, which takes its times from the
 * DOS fields or from an extended-time extra block. The local helpers pack DOS fields, build extra
 * blocks (a 16-bit tag, a 16-bit length, then data) and write little-endian 32-bit values, so each
 * case is written inline. Expected FILETIMEs are built from Unix seconds plus the 1601–1970
 * offset, scaled by kTicks.
 */
#include "archive/zip_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::FileTime;

// One second in FILETIME units of 100 ns.
constexpr FileTime kTicks = 10000000;
// 2015-08-04 00:00:00 as a FILETIME (Unix time 1438646400).
constexpr FileTime kAugust4th2015 = (1438646400ULL + 11644473600ULL) * kTicks;

// Year minus 1980 goes in bits 9–15, month in 5–8, day in 0–4; for example 2015, 8, 4 packs to
// 35<<9 | 8<<5 | 4 = 18180.
uint16_t DosDate(int year, int month, int day) {
    return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
// DOS time keeps seconds halved: 13:45:58 packs to 13<<11 | 45<<5 | 29 = 28093, so odd seconds
// cannot be stored.
uint16_t DosTime(int hour, int minute, int second) {
    return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// The tag and the length are each written as two little-endian bytes, so only the low 16 bits of
// the length are kept.
std::string Block(uint16_t tag, const std::string& data) {
    std::string block = {static_cast<char>(tag & 0xFF), static_cast<char>(tag >> 8),
                         static_cast<char>(data.size() & 0xFF),
                         static_cast<char>(data.size() >> 8)};
    return block + data;
}

// Cast to unsigned first, so negative Unix times come out as their two's-complement bytes.
std::string Le32(int32_t value) {
    auto v = static_cast<uint32_t>(value);
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
            static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// Every MemberTimes case shares the same DOS date and a zero DOS time, so any time not taken from
// the extra block equals kAugust4th2015.
platform::FileTimes Times(const std::string& extra) {
    return zipformat::MemberTimes(DosDate(2015, 8, 4), 0,
                                  reinterpret_cast<const uint8_t*>(extra.data()), extra.size());
}

TEST(DosTimeTest, ConvertsCalendarFieldsWithoutTimeZone) {
    FileTime time = 0;
    ASSERT_TRUE(zipformat::DosDateTimeToFileTime(DosDate(2015, 8, 4), 0, &time));
    EXPECT_EQ(time, kAugust4th2015);
    ASSERT_TRUE(zipformat::DosDateTimeToFileTime(DosDate(2015, 8, 4), DosTime(13, 45, 58), &time));
    EXPECT_EQ(time, kAugust4th2015 + (13 * 3600 + 45 * 60 + 58) * kTicks);
    // The earliest DOS date, Unix time 315532800, shows the year offset of 1980 is applied.
    ASSERT_TRUE(zipformat::DosDateTimeToFileTime(DosDate(1980, 1, 1), 0, &time));
    EXPECT_EQ(time, (315532800ULL + 11644473600ULL) * kTicks);
    // Leap days are accepted in 2016 and in 2000, a year divisible by 400.
    ASSERT_TRUE(zipformat::DosDateTimeToFileTime(DosDate(2016, 2, 29), 0, &time));
    ASSERT_TRUE(zipformat::DosDateTimeToFileTime(DosDate(2000, 2, 29), 0, &time));
}

TEST(DosTimeTest, RefusesFieldsThatNameNoTime) {
    // Starting at 7 shows that each refusal leaves the output untouched.
    FileTime time = 7;
    EXPECT_FALSE(zipformat::DosDateTimeToFileTime(DosDate(2015, 0, 4), 0, &time));
    EXPECT_FALSE(zipformat::DosDateTimeToFileTime(DosDate(2015, 13, 4), 0, &time));
    EXPECT_FALSE(zipformat::DosDateTimeToFileTime(DosDate(2015, 8, 0), 0, &time));
    // 2015 is no leap year, and 2100, divisible by 100 but not by 400, is none either.
    EXPECT_FALSE(zipformat::DosDateTimeToFileTime(DosDate(2015, 2, 29), 0, &time));
    EXPECT_FALSE(zipformat::DosDateTimeToFileTime(DosDate(2100, 2, 29), 0, &time));
    EXPECT_FALSE(zipformat::DosDateTimeToFileTime(DosDate(2015, 4, 31), 0, &time));
    EXPECT_FALSE(zipformat::DosDateTimeToFileTime(DosDate(2015, 8, 4), DosTime(24, 0, 0), &time));
    EXPECT_FALSE(zipformat::DosDateTimeToFileTime(DosDate(2015, 8, 4), DosTime(0, 60, 0), &time));
    // A seconds field of 31 means 62 seconds, which is refused.
    EXPECT_FALSE(zipformat::DosDateTimeToFileTime(DosDate(2015, 8, 4), 0x1F, &time));
    EXPECT_EQ(time, 7u);
}

TEST(UnixTimeTest, CountsFrom1970InUtc) {
    EXPECT_EQ(zipformat::UnixTimeToFileTime(1438646400), kAugust4th2015);
    EXPECT_EQ(zipformat::UnixTimeToFileTime(0), 11644473600ULL * kTicks);
    // Negative Unix times, before 1970, convert as well.
    EXPECT_EQ(zipformat::UnixTimeToFileTime(-86400), (11644473600ULL - 86400) * kTicks);
}

TEST(AttributesTest, FollowsDosAndUnixBits) {
    // Made on Windows: no Unix bits, so files come out read-only.
    EXPECT_EQ(zipformat::AttributesFromExternal(0x20), 0x80u | 0x20 | 0x01);
    EXPECT_EQ(zipformat::AttributesFromExternal(0x10), 0x80u | 0x10 | 0x01);
    EXPECT_EQ(zipformat::AttributesFromExternal(0x27), 0x80u | 0x20 | 0x04 | 0x02 | 0x01);
    // Made on Unix: the owner-write bit decides read-only; S_IFDIR (bit 30) makes a folder.
    EXPECT_EQ(zipformat::AttributesFromExternal(0100644u << 16), 0x80u);
    EXPECT_EQ(zipformat::AttributesFromExternal(0100444u << 16), 0x80u | 0x01);
    EXPECT_EQ(zipformat::AttributesFromExternal((040755u << 16) | 0x10), 0x80u | 0x10);
    EXPECT_EQ(zipformat::AttributesFromExternal(040755u << 16), 0x80u | 0x10);
    // DOS read-only wins over a writable Unix mode.
    EXPECT_EQ(zipformat::AttributesFromExternal((0100644u << 16) | 0x01), 0x80u | 0x01);
}

TEST(MemberTimesTest, DosTimeServesAllThreeWithoutExtendedTimes) {
    platform::FileTimes times = Times("");
    EXPECT_EQ(times.write, kAugust4th2015);
    EXPECT_EQ(times.access, kAugust4th2015);
    EXPECT_EQ(times.creation, kAugust4th2015);
}

TEST(MemberTimesTest, ExtendedTimesReplaceTheOnesTheirFlagsAnnounce) {
    // Flags 0x07 announce write, access and creation times, which follow in that order.
    platform::FileTimes all = Times(Block(0x5455, "\x07" + Le32(100) + Le32(200) + Le32(300)));
    EXPECT_EQ(all.write, zipformat::UnixTimeToFileTime(100));
    EXPECT_EQ(all.access, zipformat::UnixTimeToFileTime(200));
    EXPECT_EQ(all.creation, zipformat::UnixTimeToFileTime(300));

    // Access only: the one time that follows is the access time.
    platform::FileTimes access = Times(Block(0x5455, "\x02" + Le32(200)));
    EXPECT_EQ(access.write, kAugust4th2015);
    EXPECT_EQ(access.access, zipformat::UnixTimeToFileTime(200));
    EXPECT_EQ(access.creation, kAugust4th2015);
}

// The 0x000A block is skipped by its length, and only the first 0x5455 block is used, so the
// second block's three times never apply.
TEST(MemberTimesTest, SkipsOtherBlocksAndStopsAfterTheFirstExtendedBlock) {
    std::string ntfs = Block(0x000A, std::string(32, '\x11'));
    std::string first = Block(0x5455, "\x01" + Le32(100));
    std::string second = Block(0x5455, "\x07" + Le32(1) + Le32(2) + Le32(3));
    platform::FileTimes times = Times(ntfs + first + second);
    EXPECT_EQ(times.write, zipformat::UnixTimeToFileTime(100));
    EXPECT_EQ(times.access, kAugust4th2015);
    EXPECT_EQ(times.creation, kAugust4th2015);
}

TEST(MemberTimesTest, NeverReadsBeyondTheFieldOrTheBlock) {
    // Flags announce three times, the block holds one; the field ends in a stray byte pair.
    platform::FileTimes short_block = Times(Block(0x5455, "\x07" + Le32(100)) + "ab");
    EXPECT_EQ(short_block.write, zipformat::UnixTimeToFileTime(100));
    EXPECT_EQ(short_block.access, kAugust4th2015);

    // A block length running past the field: the times present in the field are still used.
    std::string cut = Block(0x5455, "\x07" + Le32(100) + Le32(200) + Le32(300)).substr(0, 9);
    platform::FileTimes truncated = Times(cut);
    EXPECT_EQ(truncated.write, zipformat::UnixTimeToFileTime(100));
    EXPECT_EQ(truncated.access, kAugust4th2015);

    // Another block claiming more bytes than remain ends the walk.
    std::string lying = Block(0x000A, "xy");
    // The length's low byte becomes 0x40, that is 64, more than the bytes left, so the walk stops
    // before it reaches the 0x5455 block.
    lying[2] = '\x40';
    EXPECT_EQ(Times(lying + Block(0x5455, "\x01" + Le32(5))).write, kAugust4th2015);
    // A 0x5455 block with no flags byte changes nothing.
    EXPECT_EQ(Times(Block(0x5455, "")).write, kAugust4th2015);
}

}  // namespace
