// Web colour texts to COLORREF and back.
#include <gtest/gtest.h>
#include "base/CString.h"
#include "winlib/CWebColor.h"

namespace {

TEST(DrawingWebColor, TextToColour)
{
    // Every rejected text here expects 0x01010101. The first hex pair goes to the low, red byte,
    // so "#123456" gives 0x00563412. Three or four digits are each doubled, so "#1a2" gives
    // 0x0022AA11. Four and eight digits are taken only with withAlpha, and the last pair becomes
    // the top byte. Three digits with withAlpha give a top byte of 0.
    struct {
        const char* text;
        bool withAlpha;
        COLORREF expected;
    } cases[] = {
        {"#fff", false, 0x00FFFFFF},      {"#FFFFFF", false, 0x00FFFFFF}, {"fff", false, 0x00FFFFFF},
        {"#123456", false, 0x00563412},   {"#1a2", false, 0x0022AA11},    {"#11223344", true, 0x44332211},
        {"#11223344", false, 0x01010101}, {"#1234", true, 0x44332211},    {"#1234", false, 0x01010101},
        {"#12345", false, 0x01010101},    {"#12345", true, 0x01010101},   {"#1234567", true, 0x01010101},
        {"", false, 0x01010101},          {"#", false, 0x01010101},       {nullptr, true, 0x01010101},
        {"#g0ff00", false, 0x0000FF00},  // a non-hex digit counts as 0
        {"#zzz", false, 0x00000000},      {"#0f0", true, 0x0000FF00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CGetColorFromWebColor(c.text, c.withAlpha))
            << (c.text ? c.text : "(null)") << (c.withAlpha ? " with alpha" : "");
}

TEST(DrawingWebColor, ColourToText)
{
    struct {
        COLORREF colour;
        bool withAlpha;
        const char* expected;
    } cases[] = {
        {0x00FFFFFF, false, "#FFF"},     {0x00123456, false, "#563412"},  {0x88FFFFFF, true, "#FFF8"},
        {0x80FFFFFF, true, "#FFFFFF80"}, {0x80FFFFFF, false, "#FFF"},     {0x00000000, false, "#000"},
        {0x00AA0BCC, false, "#CC0BAA"},  {0x00102030, true, "#30201000"}, {0xFF0A0B0C, true, "#0C0B0AFF"},
    };
    for (const auto& c : cases) {
        CString text = CGetWebColor(c.colour, c.withAlpha);
        EXPECT_STREQ(c.expected, static_cast<const char*>(text)) << std::hex << c.colour;
    }
}

TEST(DrawingWebColor, RoundTrip)
{
    // A top byte of 0x7F must survive the alpha form in both directions.
    const COLORREF colours[] = {0x00000000, 0x00FFFFFF, 0x00123456, 0x00A1B2C3, 0x00112233};
    for (COLORREF c : colours) {
        EXPECT_EQ(c, CGetColorFromWebColor(CGetWebColor(c, false), false)) << std::hex << c;
        EXPECT_EQ(c | 0x7F000000, CGetColorFromWebColor(CGetWebColor(c | 0x7F000000, true), true)) << std::hex << c;
    }
}

}  // namespace
