// String classes: lines, tokens and the display formatting members (byte sizes, thousands, decimals).
#include <gtest/gtest.h>
#include <climits>
#include <string>
#include "base/CString.h"
#include "base/tests/test_strings_support.h"

TEST(StringLine, LinesAndBreaks)
{
    struct Case {
        const char* text;
        int n;
        int keep;
        const char* line;
    };
    const Case cases[] = {
        {"a\r\nb", 0, 0, "a"},    {"a\r\nb", 1, 0, "b"},     {"a\r\nb", 2, 0, "$ERROR$"}, {"a\n", 1, 0, ""},
        {"a\n", 2, 0, "$ERROR$"}, {"a\r\nb", 0, 1, "a\r\n"}, {"a\n\rb", 0, 1, "a\n\r"},   {"a\n\rb", 1, 0, "b"},
        {"a\n\nb", 1, 0, ""},     {"a\n\nb", 2, 0, "b"},     {"a\rb\rc", 2, 0, "c"},      {"a\r\r\nb", 1, 1, "\r\n"},
        {"", 0, 0, ""},           {"", 1, 0, "$ERROR$"},     {"表\nソ", 1, 0, "ソ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.line), Bytes(CString(c.text).GetLine(c.n, c.keep))) << c.n << " " << c.text;
        EXPECT_EQ(std::string(c.line), Bytes(CString(CWString(c.text).GetLine(c.n, c.keep)))) << c.n << " " << c.text;
    }
}

TEST(StringLine, LongLinesAreCutAt1024Units)
{
    std::string text = std::string(3000, 'x') + "\nnext";
    EXPECT_EQ(1024, CString(text.c_str()).GetLine(0).GetLength());
    EXPECT_EQ("next", Bytes(CString(text.c_str()).GetLine(1)));
    EXPECT_EQ(1024, CWString(text.c_str()).GetLine(0).GetLength());
    std::string kanji;
    for (int i = 0; i < 600; ++i) kanji += "表";
    // The 'a' sits at byte 0 and character k at bytes 1+2k and 2+2k, so byte 1023 is the lead byte
    // of character 511. Keeping 1024 bytes would split that pair, so the line stops at 1023.
    kanji = "a" + kanji;  // the 1024-byte cut falls inside a character
    CString line = CString(kanji.c_str()).GetLine(0);
    EXPECT_EQ(1023, line.GetLength());
    EXPECT_EQ(kanji.substr(0, 1023), Bytes(line));
}

// With quotes nonzero, quoted text is one token even if it holds delimiters, and strip removes the
// quote marks. Runs of delimiters count as one separator and leading ones are skipped, so "  a  b
// " yields a, b, then "$ERROR$". Quotes inside a token are joined with its other text, as in "k=v
// wz". A backslash keeps the next quote inside the quoted part, and '/' does not. An unclosed
// quote runs to the end of the text.
TEST(StringToken, DelimitersAndQuotes)
{
    struct Case {
        const char* text;
        int n;
        const char* delims;
        int quotes;
        int strip;
        const char* token;
    };
    const Case cases[] = {
        {"x \"a b\" y", 1, " ", 1, 1, "a b"},
        {"x \"a b\" y", 1, " ", 1, 0, "\"a b\""},
        {"x \"a b\" y", 2, " ", 1, 1, "y"},
        {"x \"a b\" y", 1, " ", 0, 0, "\"a"},
        {"  a  b  ", 0, " ", 0, 0, "a"},
        {"  a  b  ", 1, " ", 0, 0, "b"},
        {"  a  b  ", 2, " ", 0, 0, "$ERROR$"},
        {"", 0, " ", 0, 0, "$ERROR$"},
        {"a,b;c", 2, ",;", 0, 0, "c"},
        {"k=\"v w\"z rest", 0, " ", 1, 1, "k=v wz"},
        {"\"a\\\"b\" c", 0, " ", 1, 1, "a\\\"b"},
        {"\"a/\"b\" c", 0, " ", 1, 0, "\"a/\"b\""},
        {"\"open", 0, " ", 1, 1, "open"},
        {"\"ソ\" x", 0, " ", 1, 1, "ソ"},  // the trail byte 0x5C of ソ escapes nothing
        {"ソ\\表", 1, "\\", 0, 0, "表"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.token), Bytes(CString(c.text).GetToken(c.n, c.delims, c.quotes, c.strip)))
            << c.n << " " << c.text;
        EXPECT_EQ(std::string(c.token),
                  Bytes(CString(CWString(c.text).GetToken(c.n, CWString(c.delims), c.quotes, c.strip))))
            << c.n << " " << c.text;
    }
}

// A token longer than 1024 units is cut to 1024, and the rest of it is skipped, so token 2 is
// still "b".
TEST(StringToken, LongTokensAreCutAt1024Units)
{
    std::string text = "a " + std::string(2000, 'z') + " b";
    EXPECT_EQ(1024, CString(text.c_str()).GetToken(1, " ").GetLength());
    EXPECT_EQ("b", Bytes(CString(text.c_str()).GetToken(2, " ")));
    EXPECT_EQ(1024, CWString(text.c_str()).GetToken(1, W(u" ")).GetLength());
}

// Values below 1024 print as plain integers, negatives included. From 1024 up, the value is
// divided by 1024 for each unit and shown with two decimals: 1536 / 1024 gives "1.50K". 1048575
// stays in K and rounds to "1024.00K", and INT_MAX / 2^30 rounds to "2.00G".
TEST(StringDisplay, ByteSizes)
{
    struct Case {
        int bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},           {1023, "1023"},        {1024, "1.00K"},    {1536, "1.50K"}, {1048575, "1024.00K"},
        {1048576, "1.00M"}, {1073741824, "1.00G"}, {INT_MAX, "2.00G"}, {-5, "-5"},
    };
    for (const Case& c : cases) {
        // The longer starting text makes the result show whether it replaces old contents rather
        // than appending to them or leaving a tail.
        CString s("previous text that is longer than thirty-two bytes");
        s.SetByteToStr(c.bytes);
        EXPECT_EQ(std::string(c.text), Bytes(s)) << c.bytes;
        CWString w;
        w.SetByteToStr(c.bytes);
        EXPECT_EQ(std::string(c.text), Bytes(CString(w))) << c.bytes;
    }
}

// digits sets how many digit places to fill, and -1 sets none. Unused places and the separator
// slots among them become spaces after any sign. For example, 12 with 4 fills "x,xxx", which gives
// three blanks and then "12". Wider numbers are never cut.
TEST(StringDisplay, ThousandsSeparators)
{
    struct Case {
        long value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {1234567, -1, "1,234,567"},
        {1234, 6, "  1,234"},
        {-1234, -1, "-1,234"},
        {-1234, 6, "-  1,234"},
        {0, -1, "0"},
        {0, 3, "   "},
        {0, 1, "0"},
        {0, 0, ""},
        {12, 4, "   12"},
        {999, -1, "999"},
        {1000, -1, "1,000"},
        {100000, 6, "100,000"},
        {1234567, 3, "1,234,567"},  // a narrow width never hides digits
        {LONG_MIN, -1, "-2,147,483,648"},
        {LONG_MAX, -1, "2,147,483,647"},
    };
    for (const Case& c : cases) {
        CString s;
        s.SetLToStrComma(c.value, c.digits);
        EXPECT_EQ(std::string(c.text), Bytes(s)) << c.value << " " << c.digits;
        CWString w;
        w.SetLToStrComma(c.value, c.digits);
        EXPECT_EQ(std::string(c.text), Bytes(CString(w))) << c.value << " " << c.digits;
    }
}

// CECvt rounds to the given count of significant digits and drops trailing zeros and a bare point.
// 123.456 with 5 gives "123.46", and 12345 with 2 rounds to 12 and pads zeros up to the point.
TEST(StringDisplay, DecimalText)
{
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const Case
        cases
            [] =
                {
                    {1.5, 6, "1.5"},           {2.0, 6, "2"},          {0.05, 6, "0.05"}, {10.0, 6, "10"},
                    {-1.25, 6, "-1.25"},       {123.456, 5, "123.46"}, {0.0, 3, "0"},     {100.0, 3, "100"},
                    {12345.0, 2, "12000"},  // the decimal point lies beyond the significant digits
                    {0.000123, 3, "0.000123"},
                };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.text), Bytes(CECvt(c.value, c.digits))) << c.value << " " << c.digits;
}
