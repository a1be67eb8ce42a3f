// Colour text: parsing the four lengths, the two error texts, formatting with and without alpha.
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "base/Color.h"

// Short forms repeat each digit, so "f0a" gives ff 00 aa and the "8" of "F0A8" gives alpha 0x88 =
// 136. Without an alpha digit, alpha is 255.
TEST(Color, ParsesEveryLength)
{
    struct Case {
        const char* text;
        int r, g, b, a;
    };
    const Case cases[] = {
        {"f0a", 255, 0, 170, 255},    {"F0A8", 255, 0, 170, 136},           {"000", 0, 0, 0, 255},
        {"FF00aa", 255, 0, 170, 255}, {"12345678", 0x12, 0x34, 0x56, 0x78}, {"aBcDeF01", 0xAB, 0xCD, 0xEF, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The result points at four bytes in r, g, b, a order; hex digits match in either case.
        const unsigned char* v = GetRGBAFromHex(c.text);
        EXPECT_EQ(v[0], c.r);
        EXPECT_EQ(v[1], c.g);
        EXPECT_EQ(v[2], c.b);
        EXPECT_EQ(v[3], c.a);
    }
}

// Only lengths 3, 4, 6 and 8 pass the length check, and null fails it too. Any non-hex character,
// including '#' or a space, gives the second message. Errors are thrown as const char*.
TEST(Color, BadTextThrowsItsMessageAndKeepsThePreviousResult)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"12345", "Illegal color string length."},
        {"", "Illegal color string length."},
        {"123456789", "Illegal color string length."},
        {"ff", "Illegal color string length."},
        {nullptr, "Illegal color string length."},
        {"12345g", "Invalid color string."},
        {"ggg", "Invalid color string."},
        {"12 4", "Invalid color string."},
        {"#fff", "Invalid color string."},
        {"\x82\xA0"
         "12",
         "Invalid color string."},
    };
    // Kept so that every failed parse can be shown to leave the last good result untouched.
    const unsigned char* before = GetRGBAFromHex("102030");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        std::string caught;
        try {
            GetRGBAFromHex(c.text);
        } catch (const char* e) {
            caught = e;
        }
        EXPECT_EQ(caught, c.error);
        EXPECT_EQ(before[0], 0x10);
        EXPECT_EQ(before[2], 0x30);
    }
}

// Each component keeps only its low byte, so 0x1AB gives AB, -1 gives FF and 256 gives 00. Alpha
// is written only when it is not negative: -1 and -5 drop it, 0 writes 00 and 0x1FF writes FF.
TEST(Color, FormatsUpperCaseWithOptionalAlpha)
{
    struct Case {
        int r, g, b, a;
        const char* text;
    };
    const Case cases[] = {
        {255, 0, 170, -1, "FF00AA"},    {255, 0, 170, 16, "FF00AA10"}, {0, 0, 0, 0, "00000000"},
        {0x1AB, -1, 256, -5, "ABFF00"}, {1, 2, 3, 0x1FF, "010203FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(GetHexFromRGBA(c.r, c.g, c.b, c.a), c.text);
    }
}

// The results stay readable after another thread formats and parses, so each thread must get its
// own result buffers.
TEST(Color, ResultsOfAnotherThreadDoNotOverwriteOurs)
{
    const char* mine = GetHexFromRGBA(0xFF, 0, 0, -1);
    // "123" expands to 0x11 0x22 0x33, with alpha 255.
    const unsigned char* rgba = GetRGBAFromHex("123");
    std::thread other([] {
        GetHexFromRGBA(0, 0xFF, 0, 0x80);
        GetRGBAFromHex("fedcba98");
    });
    other.join();
    EXPECT_STREQ(mine, "FF0000");
    EXPECT_EQ(rgba[0], 0x11);
    EXPECT_EQ(rgba[3], 255);
}
