// STML engine: tag reading, line keeping, layout and drawing on a memory canvas, links and
// variables; no window is needed.
#include <gtest/gtest.h>
#include <climits>
#include <cstdlib>
#include <string>
#include "app/ui/CStmlDisp.h"
#include "winlib/SWFont.h"
#include "winlib/tests/window/drawing_canvas.h"

using drawing_test::Canvas;

namespace {

// A canvas with the library's standard font selected, so measures do not depend on the system font.
class StmlCanvas : public Canvas
{
public:
    StmlCanvas(int w, int h) : Canvas(w, h), m_font(CCreateStdFont()) { m_old = ::SelectObject(dc, m_font); }
    ~StmlCanvas()
    {
        ::SelectObject(dc, m_old);
        ::DeleteObject(m_font);
    }

    // Pixels of colour c inside the box.
    int Count(COLORREF c, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(Height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(Width(), x1); ++x) n += At(x, y) == c;
        return n;
    }
    // Pixels leaning to a colour (red, green or black): text is smoothed, so a thin stroke of a
    // colour is mostly a blend of it with the background.
    int Near(COLORREF c, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(Height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(Width(), x1); ++x) {
                COLORREF p = At(x, y);
                int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
                if (c == RGB(255, 0, 0))
                    n += r > g + 32 && r > b + 32;
                else if (c == RGB(0, 255, 0))
                    n += g > r + 32 && g > b + 32;
                else
                    n += r < 200 && std::abs(r - g) < 24 && std::abs(g - b) < 24;
            }
        return n;
    }
    // How much the box departs from white, summed over channels: heavier text gives more.
    long Darkness(int x0, int y0, int x1, int y1) const
    {
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                COLORREF p = At(x, y);
                n += 765 - GetRValue(p) - GetGValue(p) - GetBValue(p);
            }
        return n;
    }
    // Pixels that are not the background white.
    int Ink(int x0, int y0, int x1, int y1) const
    {
        return (x1 - x0) * (y1 - y0) - Count(RGB(255, 255, 255), x0, y0, x1, y1);
    }
    // Leftmost column with ink in the row band, -1 when none.
    int LeftInk(int y0, int y1) const
    {
        for (int x = 0; x < Width(); ++x)
            if (Ink(x, y0, x + 1, y1) > 0) return x;
        return -1;
    }

private:
    HFONT m_font;
    HGDIOBJ m_old;
};

// Adds text laid out with the standard font (no window: the screen DC gets the font selected
// by the canvas only when drawing, so layout here is redone at the first draw anyway).
void Add(CStmlDisp& e, const char* text)
{
    e.AddText(static_cast<HWND>(nullptr), text);
}

TEST(Stml, TagCharacterAndUnknownTagsInThePlainLine)
{
    struct Case {
        char tag;
        const char* text;
        const char* plain;
    } cases[] = {
        {'<', "a<<b", "a<b "},          {'<', "<x>y", "<x>y "},    // unknown tag: text
        {'<', "<b>bold</b>", "bold "},  {'<', "<bar>", "<bar> "},  // "b" is a tag only when ">" follows it
        {'\\', "\\\\n", "\\n "},        {'\\', "\\bhello", "hello "}, {'\\', "\\q", "\\q "},
        {'\\', "x\\S(12)y\\/S", "xy "}, {'\\', "\tT", "    T "},  // a tab is tab-width spaces
        {'\\', "\\c(ff0000", " "},                                // unclosed argument: to the end of the line
        {'\\', "\\a\"http://x", " "},                             // unterminated target: to the end of the line
    };
    for (const Case& c : cases) {
        CStmlDisp e;
        e.SetTagChr(c.tag);
        Add(e, c.text);
        EXPECT_STREQ(c.plain, e.GetPlainLine(0)) << c.text;
    }
}

TEST(Stml, LinesSplitAtEveryBreakAndFirstPieceJoinsTheLastLine)
{
    CStmlDisp e;
    e.SetMaxLines(10);
    Add(e, "one");
    Add(e, " more\r\ntwo\nthree\rfour");
    ASSERT_EQ(4, e.GetLineCount());
    EXPECT_STREQ("one more", e.GetLine(0));
    EXPECT_STREQ("four", e.GetLine(3));
}

TEST(Stml, MaximumKeepsOneLineFewer)
{
    CStmlDisp e;
    e.SetMaxLines(64);
    for (int i = 0; i < 63; ++i) {
        char text[16];
        snprintf(text, sizeof text, "%sL%d", i ? "\n" : "", i);
        Add(e, text);
    }
    EXPECT_EQ(63, e.GetLineCount());
    Add(e, "\nL63");
    EXPECT_EQ(63, e.GetLineCount());
    EXPECT_STREQ("L1", e.GetLine(0));
    EXPECT_STREQ("L63", e.GetLine(62));

    CStmlDisp single;  // the default maximum of 1 keeps one line
    Add(single, "a\nb\nc");
    EXPECT_EQ(1, single.GetLineCount());
    EXPECT_STREQ("c", single.GetLine(0));
}

TEST(Stml, TagsEndAtTheEndOfTheirLine)
{
    StmlCanvas c(200, 60);
    CStmlDisp e;
    e.SetMaxLines(4);
    e.SetTagChr('<');
    Add(e, "<b><c(ff0000)>WWW\nWWW");
    e.Draw(c.dc, 0, 0, 200, 60, 0, 0);
    int h0 = e.GetRows(0)[0].height;
    EXPECT_GT(c.Near(RGB(255, 0, 0), 0, 0, 200, h0), 10);
    EXPECT_EQ(0, c.Near(RGB(255, 0, 0), 0, h0, 200, 60));
    EXPECT_GT(c.Near(RGB(0, 0, 0), 0, h0, 200, 60), 10);
}

TEST(Stml, ClosingSizeKeepsBoldAndColour)
{
    StmlCanvas bold(300, 80), plain(300, 80);
    CStmlDisp a, b;
    a.SetTagChr('<');
    b.SetTagChr('<');
    Add(a, "<b><c(ff0000)><S(30)>A</S>MMM");
    Add(b, "<c(ff0000)><S(30)>A</S>MMM");
    a.Draw(bold.dc, 0, 0, 300, 80, 0, 0);
    b.Draw(plain.dc, 0, 0, 300, 80, 0, 0);
    // The "MMM" after </S>: still red, and heavier than without <b>.
    int from = 40;
    int redBold = bold.Near(RGB(255, 0, 0), from, 0, 300, 80);
    int redPlain = plain.Near(RGB(255, 0, 0), from, 0, 300, 80);
    EXPECT_GT(redPlain, 10);
    EXPECT_GT(redBold, 10);
    EXPECT_GT(bold.Darkness(from, 0, 300, 80), plain.Darkness(from, 0, 300, 80));
    // and back at the line's starting height: far lower than the 30-pixel A
    EXPECT_LT(bold.Ink(from, 0, 300, 40), bold.Ink(0, 0, from, 80) * 4);
}

TEST(Stml, RuleIsShortenedToWrapWidthLessOne)
{
    StmlCanvas c(300, 40);
    CStmlDisp e;
    e.SetTagChr('<');
    e.SetWrapW(100);
    Add(e, "<L(500,ff0000)>");
    e.Draw(c.dc, 0, 0, 300, 40, 0, 0);
    int widest = 0;
    for (int y = 0; y < 40; ++y) widest = std::max(widest, c.Count(RGB(255, 0, 0), 0, y, 300, y + 1));
    EXPECT_EQ(99, widest);
    // the second line: each channel x 1.5, clamped
    EXPECT_GT(c.Count(RGB(255, 0, 0), 0, 0, 300, 40), 99);

    CStmlDisp unwrapped;
    unwrapped.SetTagChr('<');
    StmlCanvas d(600, 40);
    Add(unwrapped, "<L(500,204060)>");
    unwrapped.Draw(d.dc, 0, 0, 600, 40, 0, 0);
    EXPECT_EQ(500, d.Count(RGB(0x20, 0x40, 0x60), 0, 0, 600, 40));
    EXPECT_EQ(500, d.Count(RGB(0x30, 0x60, 0x90), 0, 0, 600, 40));
}

TEST(Stml, CentredAndRightAlignedRows)
{
    struct Case {
        const char* text;
        int align;  // 1 centre, 2 right
    } cases[] = {{"<C>abc", 1}, {"<R>abc", 2}, {"abc<C>", 1}};
    for (const Case& k : cases) {
        StmlCanvas c(300, 40);
        CStmlDisp e;
        e.SetTagChr('<');
        e.SetWrapW(200);
        Add(e, k.text);
        e.Draw(c.dc, 0, 0, 300, 40, 0, 0);
        const CStmlDisp::Row& r = e.GetRows(0)[0];
        int expected = k.align == 1 ? (200 - r.width) / 2 : 200 - r.width;
        EXPECT_EQ(expected, r.offset) << k.text;
        EXPECT_NEAR(expected + CStmlDisp::kRowStart, c.LeftInk(0, 40), 2) << k.text;
    }
    // Without an alignment tag a wrapped line's last row spans the wrap width.
    CStmlDisp left;
    left.SetWrapW(200);
    StmlCanvas c(300, 40);
    Add(left, "abc");
    left.Draw(c.dc, 0, 0, 300, 40, 0, 0);
    EXPECT_EQ(200, left.GetRows(0)[0].width);
    EXPECT_EQ(0, left.GetRows(0)[0].offset);
}

TEST(Stml, WrappingKeepsRowsWithinTheWidth)
{
    StmlCanvas c(200, 200);
    CStmlDisp e;
    e.SetWrapW(60);
    Add(e, "\\Cabcdefghijklmnopqrstuvwxyz");
    e.Draw(c.dc, 0, 0, 200, 200, 0, 0);
    const auto& rows = e.GetRows(0);
    ASSERT_GT(rows.size(), 2u);
    for (const auto& r : rows) EXPECT_LE(r.width, 60);
    // nothing is drawn right of the wrap width
    EXPECT_EQ(0, c.Ink(62, 0, 200, 200));
}

TEST(Stml, LinksRecordTheirRectanglesAndLinkAtFindsThem)
{
    StmlCanvas c(300, 60);
    CStmlDisp e;
    e.SetMaxLines(4);
    e.SetTagChr('<');
    Add(e, "xx<a\"first\">LINK</a>yy\n<a\"second\">OTHER</a>");
    EXPECT_EQ(0u, e.GetLinks().size());
    e.Draw(c.dc, 0, 0, 300, 60, 0, 0);
    ASSERT_EQ(2u, e.GetLinks().size());
    const RECT& r = e.GetLinks()[0].rects.at(0);
    EXPECT_GT(r.right - r.left, 10);
    EXPECT_STREQ("first", e.LinkAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
    EXPECT_STREQ("", e.LinkAt(POINT{r.left - 1, r.top}));
    EXPECT_STREQ("", e.LinkAt(POINT{r.right, r.top}));  // right edge is outside
    const RECT& s = e.GetLinks()[1].rects.at(0);
    EXPECT_GE(s.top, r.bottom);
    EXPECT_STREQ("second", e.LinkAt(POINT{s.left, s.top}));
    EXPECT_STREQ("", e.LinkAt(POINT{299, 59}));
}

TEST(Stml, AssignmentsOnScalarsAndColours)
{
    struct Case {
        const char* statements;
        const char* name;
        int isColour;
        int value;   // scalar, 1/128 units
        int rgb[3];  // colour channels, 1/128 units
    } cases[] = {
        {"$x=5", "x", 0, 640, {}},
        {"$x=1.5", "x", 0, 192, {}},
        {"$x=2,$x+=3", "x", 0, 640, {}},
        {"$x=2,$x-1", "x", 0, 128, {}},
        {"$x=3,$x*=2", "x", 0, 768, {}},
        {"$x=3,$x/2", "x", 0, 192, {}},
        {"$x=3,$x/0", "x", 0, 384, {}},  // division by zero leaves it
        {"$x=3,$y=$x,$y+1", "y", 0, 512, {}},
        {"$c=.ff8000", "c", 1, 0, {32640, 16384, 0}},
        {"$c=:102030", "c", 1, 0, {0x10, 0x20, 0x30}},
        {"$c=.808080,$c*=0.5", "c", 1, 0, {8192, 8192, 8192}},
        {"$c=.ff0000,$c+=.ff0000", "c", 1, 0, {32640, 0, 0}},  // clamped
        {"$c=.100000,$c-=.ff0000", "c", 1, 0, {0, 0, 0}},
        {"$c=.808080,$c/0", "c", 1, 0, {16384, 16384, 16384}},
        {"$x=1,$x+=.010203", "x", 1, 0, {256, 384, 512}},  // scalar meets colour: a colour
        {"$x=1e300", "x", 0, INT_MAX, {}},                 // huge values are kept in range
        {"$x=-1e999", "x", 0, INT_MIN, {}},
        {"$x=2000000,$x*=2000000", "x", 0, INT_MAX, {}},
        {"$x=4,$x=.zz0000", "x", 0, 512, {}},  // not a colour: no assignment
    };
    for (const Case& k : cases) {
        StmlCanvas canvas(50, 30);
        CStmlDisp e;
        std::string text = std::string("\\o(") + k.statements + ")";
        Add(e, text.c_str());
        e.Draw(canvas.dc, 0, 0, 50, 30, 0, 0);
        ASSERT_TRUE(e.HasVar(k.name)) << k.statements;
        const CStmlDisp::Var& v = e.GetVar(k.name);
        EXPECT_EQ(k.isColour, v.isColour) << k.statements;
        if (k.isColour) {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(k.rgb[i], v.channel[i]) << k.statements << " channel " << i;
        } else {
            EXPECT_EQ(k.value, v.value) << k.statements;
        }
    }
}

TEST(Stml, VariablesDriveColoursAndNamesAreCut)
{
    StmlCanvas c(200, 40);
    CStmlDisp e;
    std::string longName(40, 'v');
    std::string text = "\\o($" + longName + "=7)\\o($col=.00ff00)\\c($col)WWW";
    Add(e, text.c_str());
    e.Draw(c.dc, 0, 0, 200, 40, 0, 0);
    EXPECT_TRUE(e.HasVar(std::string(31, 'v').c_str()));
    EXPECT_FALSE(e.HasVar(longName.c_str()));
    EXPECT_GT(c.Near(RGB(0, 255, 0), 0, 0, 200, 40), 10);
    EXPECT_EQ(0, e.RemoveVar("col"));
    EXPECT_EQ(-1, e.RemoveVar("col"));
    EXPECT_EQ(0, e.GetVar("fresh").value);  // created as scalar 0
    EXPECT_TRUE(e.HasVar("fresh"));
    Add(e, "");
    EXPECT_EQ(128, e.GetVar("true").value);
    EXPECT_EQ(0, e.GetVar("false").value);
}

TEST(Stml, BlinkFollowsTheFrameCounter)
{
    struct Case {
        int frame;  // counter value at the draw
        int blink;  // 1/128 units
        int blink2;
    } cases[] = {{1, 4, 128}, {16, 64, 0}, {32, 128, 128}, {48, 64, 0}, {63, 4, 0}, {64, 0, 128}, {80, 64, 0}};
    StmlCanvas c(20, 20);
    CStmlDisp e;
    for (const Case& k : cases) {
        e.SetFrame(k.frame - 1);
        e.Draw(c.dc, 0, 0, 20, 20, 0, 0);
        EXPECT_EQ(k.frame, e.GetFrame());
        EXPECT_EQ(k.blink, e.GetVar("blink").value) << k.frame;
        EXPECT_EQ(k.blink2, e.GetVar("blink2").value) << k.frame;
    }
}

TEST(Stml, HostileSizesAndBitmapNumbersStayInBounds)
{
    struct Case {
        const char* text;
        int minHeight, maxHeight;
    } cases[] = {
        {"\\S(100000)X", 900, 1100},
        {"\\S(-50)X", 1, 20},
        {"\\s(2000000000)\\s(2000000000)X", 900, 1100},
        {"\\S(0)X", 1, 20},
    };
    for (const Case& k : cases) {
        StmlCanvas c(40, 40);
        CStmlDisp e;
        Add(e, k.text);
        e.Draw(c.dc, 0, 0, 40, 40, 0, 0);
        int rows = 0, height = 0;
        e.MeasureLine(c.dc, 0, &rows, &height);
        EXPECT_GE(height, k.minHeight) << k.text;
        EXPECT_LE(height, k.maxHeight) << k.text;
    }
    // B(n) outside the bitmaps, negative included, takes no room and draws nothing.
    StmlCanvas c(100, 40);
    CStmlDisp e;
    e.AddBitmap(drawing_test::MakeBitmap(8, 8, [](int, int) { return RGB(255, 0, 0); }), 1);
    for (const char* text : {"\\B(-1)", "\\B(1)", "\\B(-2147483648)"}) {
        e.Clear();
        Add(e, text);
        e.Draw(c.dc, 0, 0, 100, 40, 0, 0);
        EXPECT_EQ(0, c.Count(RGB(255, 0, 0), 0, 0, 100, 40)) << text;
        EXPECT_EQ(CStmlDisp::kRowStart, e.MeasureLine(c.dc, 0, nullptr, nullptr)) << text;
    }
    e.Clear();
    Add(e, "\\B(0)");
    e.Draw(c.dc, 0, 0, 100, 40, 0, 0);
    EXPECT_EQ(64, c.Count(RGB(255, 0, 0), 0, 0, 100, 40));
}

TEST(Stml, DrawingSkipsLinesOutsideTheClipAndScrolls)
{
    StmlCanvas c(100, 100);
    CStmlDisp e;
    e.SetMaxLines(100);
    e.SetCol(0x000000, 0xFFFFFF);
    for (int i = 0; i < 50; ++i) Add(e, "\nWWWW");
    int width = 0, height = 0;
    e.Measure(c.dc, &width, &height);
    EXPECT_GT(height, 100);
    // Drawn into a band in the middle: nothing outside the band changes.
    c.Clear(RGB(0, 0, 255));
    e.Draw(c.dc, 10, 20, 80, 30, 0, 40);
    EXPECT_EQ(100 * 20, c.Count(RGB(0, 0, 255), 0, 0, 100, 20));
    EXPECT_EQ(100 * 50, c.Count(RGB(0, 0, 255), 0, 50, 100, 100));
    EXPECT_GT(c.Near(RGB(0, 0, 0), 10, 20, 90, 50), 10);
}

TEST(Stml, GradientAndNoBackground)
{
    StmlCanvas c(20, 100);
    CStmlDisp e;
    e.SetGradBgCol(0x000000, 0xFFFFFF);
    e.Draw(c.dc, 0, 0, 20, 100, 0, 0);
    EXPECT_LT(GetRValue(c.At(5, 2)), 30);
    EXPECT_GT(GetRValue(c.At(5, 97)), 220);
    c.Clear(RGB(1, 2, 3));
    e.SetGradBgCol(static_cast<COLORREF>(-1), 0);
    e.Draw(c.dc, 0, 0, 20, 100, 0, 0);
    EXPECT_EQ(20 * 100, c.Count(RGB(1, 2, 3), 0, 0, 20, 100));
}

TEST(Stml, ObjectsTakeTheirWidthPlusObjectSpacing)
{
    StmlCanvas c(200, 40);
    HIMAGELIST icons = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    drawing_test::TestBitmap bmp(drawing_test::MakeBitmap(16, 16, [](int, int) { return RGB(0, 0, 200); }));
    ::ImageList_Add(icons, bmp.Get(), nullptr);
    struct Case {
        const char* text;
        bool withIcons;
        int width;
    } cases[] = {
        {"\\sp(10)", false, 3 + 10 + 1},
        {"\\sp(-5)", false, 3 + 0 + 1},
        {"\\si", false, 3 + 16 + 1},
        {"\\I(0)", true, 3 + 16 + 1},
        {"\\I(0)", false, 3},
        {"\\I(1)", true, 3},
        {"\\L(50)", false, 3 + 50 + 1},
        {"\\L(5)\\sp(5)", false, 3 + 6 + 6},
        {"\\sp(99999999999)", false, 3 + 32767 + 1},
    };
    for (const Case& k : cases) {
        CStmlDisp e;
        if (k.withIcons) e.SetImageList(icons, 1);
        Add(e, k.text);
        EXPECT_EQ(k.width, e.MeasureLine(c.dc, 0, nullptr, nullptr)) << k.text;
    }
    CStmlDisp e;
    e.SetImageList(icons, 1);
    Add(e, "\\I(0)");
    e.Draw(c.dc, 0, 0, 200, 40, 0, 0);
    EXPECT_EQ(256, c.Count(RGB(0, 0, 200), 0, 0, 200, 40));
    ::ImageList_Destroy(icons);
}

TEST(Stml, BackgroundShadowAndFrameTags)
{
    struct Case {
        const char* text;
        COLORREF colour;  // must appear
    } cases[] = {
        {"\\k(00ff00)WW\\/k", RGB(0, 255, 0)},  // opaque background behind the text
        {"\\e(0000ff)WW\\/e", RGB(0, 0, 255)},  // frame: bottom and right in the colour
    };
    for (const Case& k : cases) {
        StmlCanvas c(100, 40);
        c.Clear(RGB(40, 40, 40));
        CStmlDisp e;
        e.SetGradBgCol(static_cast<COLORREF>(-1), 0);
        Add(e, k.text);
        e.Draw(c.dc, 0, 0, 100, 40, 0, 0);
        EXPECT_GT(c.Count(k.colour, 0, 0, 100, 40), 3) << k.text;
    }
    // The shadow: pixels one down and right of the text, red-leaning, that the plain text leaves alone.
    {
        StmlCanvas plain(100, 40), shadowed(100, 40);
        plain.Clear(RGB(40, 40, 40));
        shadowed.Clear(RGB(40, 40, 40));
        CStmlDisp a, b;
        a.SetGradBgCol(static_cast<COLORREF>(-1), 0);
        b.SetGradBgCol(static_cast<COLORREF>(-1), 0);
        Add(a, "\\c(ff0000)WW");
        Add(b, "\\c(ff0000)\\dWW\\/d");
        a.Draw(plain.dc, 0, 0, 100, 40, 0, 0);
        b.Draw(shadowed.dc, 0, 0, 100, 40, 0, 0);
        int added = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x) {
                COLORREF p = shadowed.At(x, y);
                added += plain.At(x, y) == RGB(40, 40, 40) && p != RGB(40, 40, 40) && GetRValue(p) > GetGValue(p) + 20;
            }
        EXPECT_GT(added, 3);
    }
    // The frame's top and left are white.
    StmlCanvas c(100, 40);
    c.Clear(RGB(40, 40, 40));
    CStmlDisp e;
    e.SetGradBgCol(static_cast<COLORREF>(-1), 0);
    Add(e, "\\e(0000ff)WW\\/e");
    e.Draw(c.dc, 0, 0, 100, 40, 0, 0);
    EXPECT_GT(c.Count(RGB(255, 255, 255), 0, 0, 100, 40), 10);
}

}  // namespace
