// The record layout and the path rules of the settings file, without running the program.
#include <gtest/gtest.h>
#include <cstring>
#include "packer/PackFormat.h"

namespace {

TEST(PackFormat, RelativePathRules)
{
    struct Case {
        const wchar_t* path;
        bool safe;
    };
    // Device names are refused as whole steps or before an extension, in any letter case and at
    // any depth, while COMX and console.txt are ordinary names. Dots inside or before a name are
    // allowed, but "." and ".." steps and a trailing dot are not.
    const Case cases[] = {
        {L"a.txt", true},
        {L"dir\\sub\\file.ini", true},
        {L"\u30bd\\\u8868.txt", true},
        {L"a..b", true},
        {L"COMX", true},
        {L"console.txt", true},
        {L"...x", true},
        {L"", false},
        {L".", false},
        {L"..", false},
        {L"a\\..\\b", false},
        {L"a\\.\\b", false},
        {L"\\a", false},
        {L"a\\", false},
        {L"a\\\\b", false},
        {L"\\\\server\\share", false},
        {L"C:\\a", false},
        {L"C:a", false},
        {L"a:stream", false},
        {L"a/b", false},
        {L"con", false},
        {L"NUL.txt", false},
        {L"d\\Aux", false},
        {L"com1", false},
        {L"LPT9.log", false},
        {L"CONIN$", false},
        {L"nul .txt", false},
        {L"a.", false},
        {L"a ", false},
        {L"a\tb", false},
        {L"a*b", false},
        {L"a?b", false},
        {L"a|b", false},
        {L"a<b>", false},
        {L"a\"b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packfmt::IsSafeRelativePath(c.path), c.safe) << testing::PrintToString(std::wstring(c.path));
    }
}

TEST(PackFormat, RecordRoundTripAndFieldLimits)
{
    packfmt::Record in;
    // Stored little-endian: byte 0 is 0x78 and byte 3 is 0x12, and kDirEnd (-1) reads 0xFF at
    // offset 4.
    in.size = 0x12345678;
    in.type = packfmt::kDirEnd;
    // 127 and 259 units plus a terminator each fill kNameUnits (128) and kPathUnits (260) exactly,
    // so one more unit fails Fits.
    in.name = std::wstring(127, L'n');
    in.path = std::wstring(259, L'p');
    ASSERT_TRUE(packfmt::Fits(in.name, in.path));
    EXPECT_FALSE(packfmt::Fits(in.name + L"n", in.path));
    EXPECT_FALSE(packfmt::Fits(in.name, in.path + L"p"));
    unsigned char bytes[packfmt::kRecordSize];
    packfmt::Encode(in, bytes);
    EXPECT_EQ(bytes[0], 0x78);
    EXPECT_EQ(bytes[3], 0x12);
    EXPECT_EQ(bytes[4], 0xFF);
    // terminators right after the texts
    EXPECT_EQ(bytes[8 + 254] | bytes[8 + 255], 0);
    // The path's terminator starts at 264 + 2 × 259 = 782 and ends at 783, the last byte of the
    // 784-byte record.
    EXPECT_EQ(bytes[264 + 518] | bytes[264 + 519], 0);
    packfmt::Record out;
    ASSERT_TRUE(packfmt::Decode(bytes, out));
    EXPECT_EQ(out.size, in.size);
    EXPECT_EQ(out.type, in.type);
    EXPECT_EQ(out.name, in.name);
    EXPECT_EQ(out.path, in.path);

    // A text field that fills its whole width has no terminator; a type outside the three is refused.
    std::memset(bytes + 8, 'x', 256);
    // 256 bytes of 'x' fill all 128 units of the name field without a zero unit.
    EXPECT_FALSE(packfmt::Decode(bytes, out));
    packfmt::Encode(in, bytes);
    // 2 is none of kFile (0), kDirBegin (1) and kDirEnd (-1).
    bytes[4] = 2;
    EXPECT_FALSE(packfmt::Decode(bytes, out));
}

TEST(PackFormat, HeaderKeepsCountAndSingleFileFlagApart)
{
    // The count takes bits 0 to 29 and the single-file flag takes bit 30, so one file with the
    // flag gives 0x40000001 and the largest count leaves bits 30 and 31 clear.
    EXPECT_EQ(packfmt::MakeHeader(0, false), 0u);
    EXPECT_EQ(packfmt::MakeHeader(1, true), 0x40000001u);
    EXPECT_EQ(packfmt::MakeHeader(packfmt::kCountMask, false), 0x3FFFFFFFu);
}

}  // namespace
