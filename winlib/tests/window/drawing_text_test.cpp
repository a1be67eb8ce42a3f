// Text drawing checked against TextOutA/TextOutW of the expected text, and the font descriptions.
#include <gtest/gtest.h>
#include <ostream>
#include <cstring>
#include <functional>
#include <string>
#include "base/CString.h"
#include "drawing_canvas.h"
#include "winlib/CDc.h"
#include "winlib/SWFont.h"

using drawing_test::Canvas;

namespace {

// The canvas size. A 14-pixel font fits in the 24 rows with the text drawn at y = 4.
const int kW = 400, kH = 24;

// Puts both canvases in the same state so only the drawn text can differ. Opaque mode also paints
// each character cell's background.
void Prepare(CDc& dc, HFONT font)
{
    ::SelectObject(dc, font);
    ::SetBkMode(dc, OPAQUE);
    ::SetBkColor(dc, RGB(255, 255, 255));
    ::SetTextColor(dc, RGB(0, 0, 128));
}

// Each form is drawn at x; the test puts the end of the expected text inside the canvas, so
// text that runs on past the expected end shows.
struct TextCase {
    const char* name;
    // Draws the form under test at (x, 4) on the given context.
    std::function<void(CDc&, int)> draw;
    std::string expected;  // the bytes TextOutA must be given for the same picture
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextForms : public ::testing::TestWithParam<TextCase>
{};

TEST_P(TextForms, DrawTheExpectedText)
{
    const TextCase& c = GetParam();
    // The font is made per test and deselected from both canvases before it is deleted.
    HFONT font = CCreateFont(14, 400, 0, 0, 0, "Tahoma", ANSI_CHARSET);
    Canvas got(kW, kH), want(kW, kH);
    Prepare(got.dc, font);
    Prepare(want.dc, font);
    SIZE extent;
    ::GetTextExtentPoint32A(want.dc, c.expected.data(), static_cast<int>(c.expected.size()), &extent);
    // x places the expected text's end 40 pixels before the right edge. An extent of 100 gives x =
    // 260 and an end at 360, so any extra characters land in the last 40 columns.
    const int x = kW - 40 - extent.cx;
    c.draw(got.dc, x);
    ::TextOutA(want.dc, x, 4, c.expected.data(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(want.Pixels(), got.Pixels());
    ::SelectObject(got.dc, ::GetStockObject(SYSTEM_FONT));
    ::SelectObject(want.dc, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(font);
}

// Longer than the 1024-byte buffer, so the result must be cut.
const std::string kLong(1500, 'W');

// LongResultCut keeps 1023 bytes, leaving the last buffer byte for the terminator. DirKeepsPercent
// expects the text exactly as given, so TextDir applies no conversions. In
// CutBeforeAHalfCharacter, 1022 bytes plus the two-byte character would need 1024 bytes before the
// terminator, one more than fits, so the result ends after the 1022 'i's.
INSTANTIATE_TEST_SUITE_P(
    Drawing, TextForms,
    ::testing::Values(
        TextCase{"NoConversionsUnchanged", [](CDc& dc, int x) { dc.Text(x, 4, "plain text"); }, "plain text"},
        TextCase{"Formatted", [](CDc& dc, int x) { dc.Text(x, 4, "%s=%d%%", "n", 42); }, "n=42%"},
        TextCase{"DirKeepsPercent", [](CDc& dc, int x) { dc.TextDir(x, 4, "100%d %s"); }, "100%d %s"},
        // The formatted text is cut to what the 1024-byte buffer holds.
        TextCase{"LongResultCut", [](CDc& dc, int x) { dc.Text(x, 4, "%s", kLong.c_str()); }, std::string(1023, 'W')},
        // A double-byte character that doesn't fit whole is dropped, never drawn half.
        TextCase{"CutBeforeAHalfCharacter",
                 [](CDc& dc, int x) { dc.Text(x, 4, "%s\x82\xA0tail", std::string(1022, 'i').c_str()); },
                 std::string(1022, 'i')}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct WideCase {
    const char* name;
    std::function<void(CDc&, int)> draw;
    std::wstring expected;
};

void PrintTo(const WideCase& c, std::ostream* os)
{
    *os << c.name;
}

class WideTextForms : public ::testing::TestWithParam<WideCase>
{};

TEST_P(WideTextForms, DrawTheExpectedText)
{
    const WideCase& c = GetParam();
    HFONT font = CCreateFont(14, 400, 0, 0, 0, "Tahoma", ANSI_CHARSET);
    Canvas got(kW, kH), want(kW, kH);
    Prepare(got.dc, font);
    Prepare(want.dc, font);
    SIZE extent;
    ::GetTextExtentPoint32W(want.dc, c.expected.data(), static_cast<int>(c.expected.size()), &extent);
    const int x = kW - 40 - extent.cx;
    c.draw(got.dc, x);
    ::TextOutW(want.dc, x, 4, c.expected.data(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(want.Pixels(), got.Pixels());
    ::SelectObject(got.dc, ::GetStockObject(SYSTEM_FONT));
    ::SelectObject(want.dc, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(font);
}

// The same check as TextForms with wide text. 1200 characters are cut to 1023, as in the narrow
// form.
INSTANTIATE_TEST_SUITE_P(
    Drawing, WideTextForms,
    ::testing::Values(
        WideCase{"WideStringArgument", [](CDc& dc, int x) { dc.TextW(x, 4, L"%s: %d", L"wide", 7); }, L"wide: 7"},
        WideCase{"DirKeepsPercent", [](CDc& dc, int x) { dc.TextWDir(x, 4, L"50%s"); }, L"50%s"},
        WideCase{"LongResultCut", [](CDc& dc, int x) { dc.TextW(x, 4, L"%s", std::wstring(1200, L'M').c_str()); },
                 std::wstring(1023, L'M')}),
    [](const ::testing::TestParamInfo<WideCase>& info) { return std::string(info.param.name); });

TEST(DrawingText, FontFormsDrawWithTheirOwnFontAndLeaveTheContextsFont)
{
    // A description built by hand and also made into the font that want draws with, so viaDesc
    // must match want exactly.
    SWFont sw = {};
    sw.height = 20;
    sw.weight = 700;
    sw.charset = ANSI_CHARSET;
    std::strcpy(sw.face, "Tahoma");
    HFONT bold = CCreateFontIndirect(&sw);
    HFONT small = CCreateFont(9, 400, 0, 0, 0, "Tahoma", ANSI_CHARSET);

    Canvas viaDesc(kW, kH), viaArgs(kW, kH), want(kW, kH);
    // Both forms start with small selected and must leave it selected afterwards.
    Prepare(viaDesc.dc, small);
    Prepare(viaArgs.dc, small);
    Prepare(want.dc, bold);
    viaDesc.dc.Text(3, 4, &sw, "Bold %d", 1);
    viaArgs.dc.Text(3, 4, 20, 700, 0, 0, 0, 12345, "Tahoma", "Bold %d", 1);
    ::TextOutA(want.dc, 3, 4, "Bold 1", 6);
    HFONT std12 = CCreateFont(20, 700, 0, 0, 0, "Tahoma", SHIFTJIS_CHARSET);
    // The argument form always asks for charset 128; compare against the same request.
    Canvas wantSjis(kW, kH);
    Prepare(wantSjis.dc, std12);
    ::TextOutA(wantSjis.dc, 3, 4, "Bold 1", 6);

    EXPECT_EQ(want.Pixels(), viaDesc.Pixels());
    EXPECT_EQ(wantSjis.Pixels(), viaArgs.Pixels());
    EXPECT_EQ(small, ::GetCurrentObject(viaDesc.dc, OBJ_FONT));
    EXPECT_EQ(small, ::GetCurrentObject(viaArgs.dc, OBJ_FONT));

    // The stock font is selected again in all four canvases so the fonts can be deleted.
    for (Canvas* c : {&viaDesc, &viaArgs, &want, &wantSjis}) ::SelectObject(c->dc, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(bold);
    ::DeleteObject(small);
    ::DeleteObject(std12);
}

// Disabled text is drawn in the system's shadow and highlight colours, never the text colour.
TEST(DrawingText, DisabledFormsUseTheEmbossedLook)
{
    // Red is set as the text colour, so a form that used it would leave red pixels.
    const COLORREF textColour = RGB(255, 0, 0);
    std::function<void(CDc&)> forms[] = {
        [](CDc& dc) { dc.TextD(3, 4, "Disabled %d", 1); },
        [](CDc& dc) { dc.TextWD(3, 4, L"Disabled %d", 1); },
    };
    for (auto& draw : forms) {
        Canvas canvas(kW, kH, RGB(255, 255, 255));
        ::SetTextColor(canvas.dc, textColour);
        draw(canvas.dc);
        bool shadow = false, text = false;
        // Scans every pixel for the system shadow colour and for the text colour.
        for (uint32_t p : canvas.Pixels()) {
            const COLORREF c = drawing_test::FromDib(p);
            if (c == ::GetSysColor(COLOR_3DSHADOW)) shadow = true;
            if (c == textColour) text = true;
        }
        EXPECT_TRUE(shadow);
        EXPECT_FALSE(text);
    }
}

TEST(DrawingText, MeasuresFollowTheCurrentFont)
{
    Canvas canvas(10, 10);
    HFONT font = CCreateFont(18, 400, 0, 0, 0, "Tahoma", ANSI_CHARSET);
    ::SelectObject(canvas.dc, font);
    TEXTMETRICA tm;
    ASSERT_TRUE(::GetTextMetricsA(canvas.dc, &tm));
    // CGetTextH and CGetTextWH both give the selected font's line height, tmHeight plus
    // tmExternalLeading.
    EXPECT_EQ(tm.tmHeight + tm.tmExternalLeading, CGetTextH(canvas.dc));
    EXPECT_EQ(tm.tmHeight + tm.tmExternalLeading, CGetTextWH(canvas.dc));
    SIZE sz;
    ::GetTextExtentPoint32A(canvas.dc, "Measure", 7, &sz);
    EXPECT_EQ(sz.cx, CGetTextW(canvas.dc, CString("Measure")));
    // wchar_t is 16 bits on Windows, so the wide literal is passed as unsigned short units.
    EXPECT_EQ(sz.cx, CGetTextWW(canvas.dc, CWString(reinterpret_cast<const unsigned short*>(L"Measure"))));
    // An empty string measures 0.
    EXPECT_EQ(0, CGetTextW(canvas.dc, CString("")));
    ::SelectObject(canvas.dc, ::GetStockObject(SYSTEM_FONT));
    ::DeleteObject(font);
}

TEST(DrawingFontDesc, DescriptionRoundTripsThroughAFont)
{
    struct {
        int height, weight, italic, underline, strikeOut, charset;
        const char* face;
    } cases[] = {{12, 500, 0, 0, 0, SHIFTJIS_CHARSET, "ＭＳ Ｐゴシック"},
                 {-16, 700, 1, 1, 1, ANSI_CHARSET, "Arial"},
                 {9, 400, 0, 1, 0, DEFAULT_CHARSET, "Tahoma"}};
    for (const auto& c : cases) {
        HFONT font = CCreateFont(c.height, c.weight, c.italic, c.underline, c.strikeOut, c.face, c.charset);
        ASSERT_NE(nullptr, font);
        SWFont d;
        // Filling the description with 0x5A first makes any field CGetSWFont leaves unwritten show
        // as wrong, rather than pass as zero.
        std::memset(&d, 0x5A, sizeof d);
        CGetSWFont(font, &d);
        // Heights come back positive: a request for -16 reads back as 16.
        EXPECT_EQ(c.height < 0 ? -c.height : c.height, d.height) << c.face;
        EXPECT_EQ(c.weight, d.weight);
        EXPECT_EQ(c.italic, d.italic);
        EXPECT_EQ(c.underline, d.underline);
        EXPECT_EQ(c.strikeOut, d.strikeOut);
        EXPECT_EQ(c.charset, d.charset);
        EXPECT_STREQ(c.face, d.face);
        ::DeleteObject(font);
    }
    SWFont std12;
    // The standard description has height 12, weight 500 and charset 128, with the same face as
    // the first case.
    CGetStdSWFont(&std12);
    EXPECT_EQ(12, std12.height);
    EXPECT_EQ(500, std12.weight);
    EXPECT_EQ(128, std12.charset);
    EXPECT_STREQ("ＭＳ Ｐゴシック", std12.face);
}

// A description read from storage may fill all 32 face bytes; the font is still made safely.
TEST(DrawingFontDesc, UnterminatedFaceIsCutAtItsField)
{
    SWFont d = {};
    d.height = 10;
    d.weight = 400;
    // All 32 face bytes are filled, with no terminator.
    std::memset(d.face, 'A', sizeof d.face);
    HFONT font = CCreateFontIndirect(&d);
    ASSERT_NE(nullptr, font);
    LOGFONTA lf;
    ASSERT_EQ(static_cast<int>(sizeof lf), ::GetObjectA(font, sizeof lf, &lf));
    // The face is cut to 31 bytes, leaving room for the terminator in the 32-byte LOGFONT field.
    EXPECT_EQ(std::string(31, 'A'), std::string(lf.lfFaceName));
    ::DeleteObject(font);
    // A null description gives a null font.
    EXPECT_EQ(nullptr, CCreateFontIndirect(nullptr));
}

}  // namespace
