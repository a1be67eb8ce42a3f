// Pixel checks of the drawing context's fills, gradients, outlines, clipping and memory contexts.
#include <gtest/gtest.h>
#include <ostream>
#include <vector>
#include "drawing_canvas.h"
#include "base/UniqueHandle.h"
#include "winlib/CBmp.h"
#include "winlib/CDc.h"
#include "winlib/CWnd.h"

using drawing_test::Canvas;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// One gradient to draw, and the colour each of its lines must get.
struct GradientCase {
    const char* name;
    int lines;  // number of columns (horizontal) or rows
    COLORREF from, to;
    // A nonzero value means the lines are columns, so the colour changes along x.
    int horizontal;
    std::vector<COLORREF> expected;  // colour of each line
};

// Lets gtest show a case by its name in failure messages.
void PrintTo(const GradientCase& c, std::ostream* os)
{
    *os << c.name;
}

class Gradation : public ::testing::TestWithParam<GradientCase>
{};

TEST_P(Gradation, EachLineHasItsInterpolatedColour)
{
    const GradientCase& c = GetParam();
    const int across = 4;  // extent of every line
    // The area is drawn at (1, 1) with a one-pixel margin on every side. Three horizontal lines
    // give a 5 x 6 canvas with the area at x 1..3, y 1..4.
    Canvas canvas(c.horizontal ? c.lines + 2 : across + 2, c.horizontal ? across + 2 : c.lines + 2, kWhite);
    ASSERT_TRUE(canvas.Ok());
    canvas.dc.Gradation(1, 1, c.horizontal ? c.lines : across, c.horizontal ? across : c.lines, c.from, c.to,
                        c.horizontal);
    for (int i = 0; i < c.lines; ++i)
        for (int j = 0; j < across; ++j) {
            // Line i is column 1 + i when horizontal and row 1 + i otherwise; j runs along the
            // line.
            const int x = c.horizontal ? 1 + i : 1 + j, y = c.horizontal ? 1 + j : 1 + i;
            EXPECT_EQ(c.expected[i], canvas.At(x, y)) << "line " << i << " at " << x << "," << y;
        }
    // Nothing beyond the area: lines end before x + width / y + height.
    for (int x = 0; x < canvas.Width(); ++x) {
        EXPECT_EQ(kWhite, canvas.At(x, 0));
        EXPECT_EQ(kWhite, canvas.At(x, canvas.Height() - 1));
    }
    for (int y = 0; y < canvas.Height(); ++y) {
        EXPECT_EQ(kWhite, canvas.At(0, y));
        EXPECT_EQ(kWhite, canvas.At(canvas.Width() - 1, y));
    }
}

// The generator turns each case's name into the test name, so names must be unique identifiers. In
// the first case the middle column is 0 + 1 * 255 / 2 = 127. In ChannelsSeparately, red steps 0,
// 85, 170, 255, green falls 90, 60, 30, 0, and blue rises by 3 / 3 = 1 per line. AlphaByteIgnored
// sets the top byte of from and still expects plain black.
INSTANTIATE_TEST_SUITE_P(
    Drawing, Gradation,
    ::testing::Values(
        GradientCase{"ThreeColumnsBlackToRed",
                     3,
                     RGB(0, 0, 0),
                     RGB(255, 0, 0),
                     1,
                     {RGB(0, 0, 0), RGB(127, 0, 0), RGB(255, 0, 0)}},
        // Signed division truncates towards zero: the middle of a falling ramp is 128, not 127.
        GradientCase{
            "ThreeRowsRedToBlack", 3, RGB(255, 0, 0), RGB(0, 0, 0), 0, {RGB(255, 0, 0), RGB(128, 0, 0), RGB(0, 0, 0)}},
        GradientCase{"ChannelsSeparately",
                     4,
                     RGB(0, 90, 30),
                     RGB(255, 0, 33),
                     1,
                     {RGB(0, 90, 30), RGB(85, 60, 31), RGB(170, 30, 32), RGB(255, 0, 33)}},
        GradientCase{"OneLineIsFrom", 1, RGB(10, 20, 30), RGB(200, 100, 50), 0, {RGB(10, 20, 30)}},
        GradientCase{
            "AlphaByteIgnored", 2, 0xFF000000 | RGB(0, 0, 0), RGB(0, 0, 255), 1, {RGB(0, 0, 0), RGB(0, 0, 255)}}),
    [](const ::testing::TestParamInfo<GradientCase>& info) { return std::string(info.param.name); });

// Long gradients with many colours, at odd origins and under a moved viewport: every line has
// from + i * (to - from) / (n - 1) per channel, however the lines are put on the surface.
TEST(DrawingGradation, LongGradientsKeepEveryLinesColour)
{
    // viewX and viewY move the viewport origin before drawing, so logical (x, y) lands on pixel (x
    // + viewX, y + viewY).
    struct {
        int x, y, width, height;
        COLORREF from, to;
        int horizontal, viewX, viewY;
    } cases[] = {
        {0, 0, 300, 5, RGB(0, 0, 0), RGB(255, 128, 7), 1, 0, 0},
        {13, 2, 257, 4, RGB(250, 3, 90), RGB(1, 200, 91), 1, 0, 0},
        {5, 3, 211, 6, RGB(0, 255, 0), RGB(255, 0, 255), 1, 7, 2},
        {3, 9, 4, 300, RGB(0, 0, 0), RGB(255, 255, 255), 0, 0, 0},
        {2, 1, 3, 290, RGB(255, 10, 0), RGB(0, 20, 255), 0, 3, 4},
    };
    for (const auto& c : cases) {
        // The canvas has room for the area, its offset and the viewport shift, plus two spare
        // pixels beyond the far edges.
        Canvas canvas(c.x + c.width + c.viewX + 2, c.y + c.height + c.viewY + 2, kWhite);
        ::SetViewportOrgEx(canvas.dc, c.viewX, c.viewY, nullptr);
        canvas.dc.Gradation(c.x, c.y, c.width, c.height, c.from, c.to, c.horizontal);
        ::SetViewportOrgEx(canvas.dc, 0, 0, nullptr);
        // The number of lines the colour is spread over: columns when horizontal, rows otherwise.
        const int n = c.horizontal ? c.width : c.height;
        // Counts failures per case and stops checking after five, so one broken case doesn't flood
        // the output.
        int wrong = 0;
        for (int j = 0; j < c.height && wrong < 5; ++j)
            for (int i = 0; i < c.width && wrong < 5; ++i) {
                const int line = c.horizontal ? i : j;
                auto channel = [&](int a, int b) { return a + line * (b - a) / (n - 1); };
                const COLORREF want =
                    RGB(channel(GetRValue(c.from), GetRValue(c.to)), channel(GetGValue(c.from), GetGValue(c.to)),
                        channel(GetBValue(c.from), GetBValue(c.to)));
                // At reads device pixels, so the viewport shift is added back by hand.
                const COLORREF got = canvas.At(c.viewX + c.x + i, c.viewY + c.y + j);
                if (got != want) {
                    ++wrong;
                    ADD_FAILURE() << "case " << c.width << "x" << c.height << " line " << line << ": got " << std::hex
                                  << got << " want " << want;
                }
            }
        // The pixel just past the right end of the last row must stay white. The left neighbour is
        // checked only when it lies on the canvas.
        EXPECT_EQ(kWhite, canvas.At(c.viewX + c.x + c.width, c.viewY + c.y + c.height - 1));
        if (c.viewX + c.x > 0) {
            EXPECT_EQ(kWhite, canvas.At(c.viewX + c.x - 1, c.viewY + c.y));
        }
    }
}

TEST(DrawingGradation, EmptyAreaDrawsNothing)
{
    Canvas canvas(6, 6, kWhite);
    // The first call has zero width, the second zero height. The colour is black, so anything
    // painted would show.
    canvas.dc.Gradation(1, 1, 0, 4, RGB(0, 0, 0), RGB(0, 0, 0), 1);
    canvas.dc.Gradation(1, 1, 4, 0, RGB(0, 0, 0), RGB(0, 0, 0), 0);
    // Only the three colour bytes are compared.
    for (uint32_t p : canvas.Pixels()) EXPECT_EQ(0xFFFFFFu, p & 0xFFFFFF);
}

TEST(DrawingFill, FillAndBoxCoverTheSameRectangle)
{
    Canvas filled(12, 12, kWhite), boxed(12, 12, kWhite);
    filled.dc.Fill(2, 3, 7, 5, RGB(0, 0, 255));
    boxed.dc.Box(2, 3, 7, 5, RGB(0, 0, 255), 1);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Fill(x, y, w, h) covers x..x+w-1 and y..y+h-1, here x 2..8 and y 3..7. Box with
            // width 1 draws only the border of that same rectangle.
            const bool inside = x >= 2 && x < 9 && y >= 3 && y < 8;
            const bool edge = inside && (x == 2 || x == 8 || y == 3 || y == 7);
            EXPECT_EQ(inside ? RGB(0, 0, 255) : kWhite, filled.At(x, y)) << x << "," << y;
            EXPECT_EQ(edge ? RGB(0, 0, 255) : kWhite, boxed.At(x, y)) << x << "," << y;
        }
}

TEST(DrawingFill, FillExPaintsAOnePixelCheckerboardAndRestoresColours)
{
    const COLORREF c1 = RGB(200, 10, 10), c2 = RGB(10, 10, 200);
    Canvas canvas(12, 10, kWhite);
    ::SetBkColor(canvas.dc, RGB(1, 2, 3));
    ::SetTextColor(canvas.dc, RGB(4, 5, 6));
    // Odd and even origins: the board is tied to the context, not to the area.
    canvas.dc.FillEx(3, 2, 6, 5, c1, c2);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 3 && x < 9 && y >= 2 && y < 7;
            // The board is keyed to canvas coordinates. Pixel (3, 2) sums to 5, which is odd, so
            // the area's first pixel is c2, not c1.
            const COLORREF want = !inside ? kWhite : ((x + y) % 2 == 0 ? c1 : c2);
            EXPECT_EQ(want, canvas.At(x, y)) << x << "," << y;
        }
    // The colours were set to distinctive values before FillEx, so any it left changed would show
    // here.
    EXPECT_EQ(RGB(1, 2, 3), ::GetBkColor(canvas.dc));
    EXPECT_EQ(RGB(4, 5, 6), ::GetTextColor(canvas.dc));
}

TEST(DrawingFill, ShapesPutTheContextsObjectsBack)
{
    Canvas canvas(20, 20, kWhite);
    // These are the objects selected before any drawing. Each call below must put them back.
    HGDIOBJ pen = ::GetCurrentObject(canvas.dc, OBJ_PEN);
    HGDIOBJ brush = ::GetCurrentObject(canvas.dc, OBJ_BRUSH);
    POINT tri[3] = {{1, 1}, {10, 1}, {1, 10}};
    canvas.dc.Gradation(0, 0, 5, 5, RGB(0, 0, 0), RGB(255, 255, 255), 1);
    canvas.dc.Line(0, 0, 10, 10, RGB(255, 0, 0), 2);
    canvas.dc.Box(1, 1, 5, 5, RGB(0, 255, 0), 1);
    canvas.dc.Poly(tri, 3, RGB(0, 0, 255));
    canvas.dc.PolyLine(tri, 3, RGB(0, 0, 255), 1);
    canvas.dc.FillEx(0, 0, 4, 4, RGB(0, 0, 0), kWhite);
    EXPECT_EQ(pen, ::GetCurrentObject(canvas.dc, OBJ_PEN));
    EXPECT_EQ(brush, ::GetCurrentObject(canvas.dc, OBJ_BRUSH));
}

TEST(DrawingFill, PolyFillsWithOutlineInTheSameColour)
{
    Canvas canvas(12, 12, kWhite);
    POINT square[4] = {{2, 2}, {9, 2}, {9, 9}, {2, 9}};
    canvas.dc.Poly(square, 4, RGB(0, 128, 0));
    // (2, 2) and (9, 9) are vertices on the outline and (5, 5) is inside. (1, 5) and (10, 5) lie
    // just outside the left and right edges.
    EXPECT_EQ(RGB(0, 128, 0), canvas.At(2, 2));
    EXPECT_EQ(RGB(0, 128, 0), canvas.At(5, 5));
    EXPECT_EQ(RGB(0, 128, 0), canvas.At(9, 9));
    EXPECT_EQ(kWhite, canvas.At(1, 5));
    EXPECT_EQ(kWhite, canvas.At(10, 5));
}

// Rubber-band frames and inverted lines must vanish when drawn twice, or the frame leaves a trail.
TEST(DrawingFill, DragBoxAndInvertLineEraseThemselves)
{
    Canvas canvas(30, 30, kWhite);
    // The gradient background lets a restore be checked byte for byte against a varied picture.
    canvas.dc.Gradation(0, 0, 30, 30, RGB(20, 40, 60), RGB(220, 180, 140), 1);
    const std::vector<uint32_t> before = canvas.Pixels();

    canvas.dc.DragBox(3, 4, 20, 15);
    // The first DragBox must change something, or the second one's restore would prove nothing.
    EXPECT_NE(before, canvas.Pixels());
    canvas.dc.DragBox(3, 4, 20, 15);
    EXPECT_EQ(before, canvas.Pixels());

    canvas.dc.InvertLine(2, 3, 25, 17);
    const COLORREF start = canvas.At(2, 3);
    // The line's first point must be white XOR the old colour there. before[3 * 30 + 2] is pixel
    // (2, 3) of the 30-wide canvas.
    EXPECT_EQ(RGB(255, 255, 255) ^ drawing_test::FromDib(before[3 * 30 + 2]), start);
    canvas.dc.InvertLine(2, 3, 25, 17);
    EXPECT_EQ(before, canvas.Pixels());
}

TEST(DrawingEdge, RingsFollowTheirCodes)
{
    struct {
        int inner, outer;
        // The cases show the codes: 1 is raised, 2 is sunken, and any other value draws no ring.
        // So {2, 7} gives only the inner ring and {3, -1} gives nothing.
        UINT edge;  // what ::DrawEdge must be asked for; 0 = nothing drawn
    } cases[] = {{1, 1, EDGE_RAISED},
                 {2, 2, EDGE_SUNKEN},
                 {1, 2, BDR_SUNKENOUTER | BDR_RAISEDINNER},
                 {2, 1, BDR_RAISEDOUTER | BDR_SUNKENINNER},
                 {0, 1, BDR_RAISEDOUTER},
                 {2, 7, BDR_SUNKENINNER},
                 {0, 0, 0},
                 {3, -1, 0}};
    for (const auto& c : cases) {
        // The green background makes every pixel of an edge visible, and both canvases start
        // identical.
        Canvas got(20, 20, RGB(10, 200, 30)), want(20, 20, RGB(10, 200, 30));
        got.dc.DrawEdge(2, 3, 14, 12, c.inner, c.outer);
        // This is the area of DrawEdge(2, 3, 14, 12) as a RECT: right = 2 + 14, bottom = 3 + 12.
        RECT rc = {2, 3, 16, 15};
        if (c.edge) ::DrawEdge(want.dc, &rc, c.edge, BF_RECT);
        EXPECT_EQ(want.Pixels(), got.Pixels()) << "inner " << c.inner << " outer " << c.outer;
    }
}

// Layered windows (or children of one) can't show the desktop through; their area goes black.
TEST(DrawingDesktop, LayeredWindowsGetABlackBackground)
{
    // A borderless popup, so its client area is the full 40 x 30. The child's is 20 x 10.
    HWND top =
        ::CreateWindowExA(WS_EX_LAYERED, "STATIC", "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, top);
    HWND child = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 20, 10, top, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, child);
    for (HWND w : {top, child}) {
        RECT client;
        ::GetClientRect(w, &client);
        Canvas canvas(50, 40, kWhite);
        canvas.dc.PaintDeskTop(w);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) {
                // Client rectangles start at (0, 0), so the black part is the top-left,
                // client-sized block of the 50 x 40 canvas.
                const bool inside = x < client.right && y < client.bottom;
                EXPECT_EQ(inside ? RGB(0, 0, 0) : kWhite, canvas.At(x, y)) << x << "," << y;
            }
    }
    ::DestroyWindow(top);
}

TEST(DrawingClip, ClipRgnLimitsDrawingUntilItGoes)
{
    Canvas canvas(10, 10, kWhite);
    {
        // Drawing is clipped to the 3 x 3 square at (2, 2), that is x and y 2..4, only while clip
        // exists.
        CClipRgn clip(canvas.dc, 2, 2, 3, 3);
        canvas.dc.Fill(0, 0, 10, 10, RGB(0, 0, 0));
    }
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(2, 2));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(4, 4));
    EXPECT_EQ(kWhite, canvas.At(5, 5));
    EXPECT_EQ(kWhite, canvas.At(1, 1));
    // After the region's destructor, the whole canvas can be painted again.
    canvas.dc.Fill(0, 0, 10, 10, RGB(0, 0, 0));
    EXPECT_EQ(RGB(0, 0, 0), canvas.At(9, 9));
}

// Lends the screen DC to a CDc. It is detached before release, so the CDc no longer holds it.
class ScreenDc
{
public:
    ScreenDc() : m_dc(::GetDC(nullptr)) { dc.Attach(m_dc); }
    ~ScreenDc()
    {
        dc.Detach();
        ::ReleaseDC(nullptr, m_dc);
    }
    CDc dc;

private:
    HDC m_dc;
};

TEST(DrawingMemory, CreateCompatibleBmpMakesAtLeastOnePixel)
{
    ScreenDc screen;
    struct {
        int w, h, wantW, wantH;
    } cases[] = {{0, 5, 1, 5}, {7, 0, 7, 1}, {-3, -3, 1, 1}, {16, 9, 16, 9}};
    for (const auto& c : cases) {
        CDc mem;
        ASSERT_EQ(1, mem.CreateCompatibleBmp(screen.dc, c.w, c.h));
        SIZE sz = CGetBmpSize(mem.GetBmp());
        EXPECT_EQ(c.wantW, sz.cx) << c.w << "x" << c.h;
        EXPECT_EQ(c.wantH, sz.cy) << c.w << "x" << c.h;
        mem.Delete();
        EXPECT_EQ(nullptr, static_cast<HDC>(mem));
    }
}

TEST(DrawingMemory, AttachedContextIsNeverDeletedByTheObject)
{
    ScreenDc screen;
    HDC made = nullptr;
    HDC attached = ::CreateCompatibleDC(screen.dc);
    ASSERT_NE(nullptr, attached);
    {
        CDc mem;
        ASSERT_EQ(1, mem.CreateCompatible(screen.dc));
        // The DC the object made is captured before Attach replaces it, so the test can delete it.
        made = mem;
        mem.Attach(attached);
    }
    // The caller still owns what it attached; the object's own context is now the caller's too.
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), ::GetObjectType(attached));
    ::DeleteDC(attached);
    ::DeleteDC(made);
}

TEST(DrawingMemory, DrawCopyAndKeepTheBitmap)
{
    ScreenDc screen;
    CDc mem;
    ASSERT_EQ(1, mem.CreateCompatibleBmp(screen.dc, 4, 3));
    mem.Fill(0, 0, 4, 3, RGB(9, 99, 199));

    Canvas canvas(8, 8, kWhite);
    // Copy puts the 4 x 3 memory bitmap at (2, 1), covering x 2..5 and y 1..3.
    canvas.dc.Copy(mem, 2, 1, 4, 3);
    EXPECT_EQ(RGB(9, 99, 199), canvas.At(2, 1));
    EXPECT_EQ(RGB(9, 99, 199), canvas.At(5, 3));
    EXPECT_EQ(kWhite, canvas.At(6, 3));
    EXPECT_EQ(kWhite, canvas.At(1, 1));

    // A bitmap taken with GetBmpAndDetach outlives the context and is free to be selected again.
    drawing_test::TestBitmap kept(mem.GetBmpAndDetach());
    mem.Delete();
    ASSERT_NE(nullptr, kept.Get());
    canvas.Clear(kWhite);
    // The bitmap is drawn at (0, 0) on a cleared canvas, so (3, 2) lies inside its 4 x 3 area.
    canvas.dc.DrawBmp(0, 0, kept.Get());
    EXPECT_EQ(RGB(9, 99, 199), canvas.At(3, 2));
}

TEST(DrawingFont, SetCurFontOwnsTheFontAndPutsTheOriginalBack)
{
    Canvas canvas(4, 4);
    // The canvas's font before the wrapper touches it. It must be selected again once the wrapper
    // is gone.
    HGDIOBJ original = ::GetCurrentObject(canvas.dc, OBJ_FONT);
    HFONT first = CCreateFont(20, 700, 0, 0, 0, "Arial", ANSI_CHARSET);
    HFONT second = CCreateFont(10, 400, 1, 0, 0, "Arial", ANSI_CHARSET);
    {
        // A second CDc on the canvas's handle. The canvas keeps using the handle after this one
        // goes.
        CDc dc(static_cast<HDC>(canvas.dc));
        dc.SetCurFont(first);
        EXPECT_EQ(first, dc.GetFont());
        dc.SetCurFont(second);
        EXPECT_EQ(second, dc.GetFont());
        // The context owns the fonts it is given, so setting second deletes first.
        EXPECT_EQ(0, ::GetObjectType(first)) << "the replaced font is deleted";
        dc.SetCurFont(static_cast<HFONT>(nullptr));
        EXPECT_EQ(second, dc.GetFont()) << "a null font changes nothing";
        SWFont sw;
        CGetStdSWFont(&sw);
        // The description form makes its own font. Its height 12 and weight 500 are read back from
        // the selected font, and the font it replaced, second, is deleted.
        dc.SetCurFont(&sw);
        SWFont got = {};
        CGetSWFont(dc.GetFont(), &got);
        EXPECT_EQ(12, got.height);
        EXPECT_EQ(500, got.weight);
        EXPECT_EQ(0, ::GetObjectType(second));
    }
    EXPECT_EQ(original, ::GetCurrentObject(canvas.dc, OBJ_FONT));
}

TEST(DrawingFont, WindowFontIsUsedButNotOwned)
{
    HWND hwnd = ::CreateWindowExA(0, "STATIC", "font", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hwnd);
    HFONT windowFont = CCreateFont(15, 400, 0, 0, 0, "Tahoma", ANSI_CHARSET);
    HFONT owned = CCreateFont(11, 400, 0, 0, 0, "Tahoma", ANSI_CHARSET);
    // The window is detached before it is destroyed, and the test deletes the window's font
    // itself.
    CWnd wnd;
    wnd.Attach(hwnd);
    Canvas canvas(4, 4);
    HGDIOBJ original = ::GetCurrentObject(canvas.dc, OBJ_FONT);
    {
        CDc dc(static_cast<HDC>(canvas.dc));
        dc.SetWindowCurFont(&wnd);  // no font on the window yet: nothing happens
        EXPECT_EQ(original, dc.GetFont());
        wnd.SetFont(windowFont);
        dc.SetCurFont(owned);
        dc.SetWindowCurFont(&wnd);
        EXPECT_EQ(windowFont, dc.GetFont());
        EXPECT_EQ(0, ::GetObjectType(owned)) << "the font the context owned is deleted";
    }
    EXPECT_EQ(original, ::GetCurrentObject(canvas.dc, OBJ_FONT));
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), ::GetObjectType(windowFont)) << "the window's font stays alive";
    wnd.Detach();
    ::DestroyWindow(hwnd);
    ::DeleteObject(windowFont);
}

}  // namespace

namespace {

DWORD GdiObjectCount()
{
    // The system's count of GDI handles open in this process.
    return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
}

// The GDI objects and memory contexts that the library's owners hold right now. Unlike the
// system's count (Wine always answers 0) this one works everywhere.
long OwnedGdiHandles()
{
    return OwnerLiveCount(OwnedKind::GdiObject) + OwnerLiveCount(OwnedKind::Dc);
}

}  // namespace

// Every pen, brush, font, bitmap, region and temporary context a drawing call makes is gone
// when the call returns, and a context object gives back all it owns.
TEST(DrawingResources, DrawingLeavesNoGdiObjectsBehind)
{
    // Both bitmaps have a black first column and are white elsewhere; they are 8 x 8 and 130 x 4.
    drawing_test::TestBitmap small(drawing_test::MakeBitmap(8, 8, [](int x, int) { return x ? kWhite : 0; }));
    drawing_test::TestBitmap large(drawing_test::MakeBitmap(130, 4, [](int x, int) { return x ? kWhite : 0; }));
    SWFont font = {};
    CGetStdSWFont(&font);
    POINT tri[3] = {{1, 1}, {10, 1}, {1, 10}};
    // Calls each drawing method on a fresh canvas. Everything a call makes should be freed by the
    // time the lambda returns.
    auto drawAll = [&] {
        Canvas canvas(200, 40, kWhite);
        CDc& dc = canvas.dc;
        dc.Text(0, 0, &font, "a%d", 1);
        dc.Text(0, 0, 12, 400, 1, 1, 1, 0, "Arial", "b");
        dc.TextD(0, 0, &font, "c");
        dc.TextW(0, 0, L"%d", 2);
        dc.TextWD(0, 0, L"d");
        dc.Fill(0, 0, 5, 5, RGB(1, 2, 3));
        dc.FillEx(0, 0, 5, 5, RGB(1, 2, 3), kWhite);
        dc.Gradation(0, 0, 200, 10, RGB(0, 0, 0), RGB(255, 200, 100), 1);
        dc.Gradation(0, 0, 20, 10, RGB(0, 0, 0), RGB(255, 200, 100), 0);
        dc.Line(0, 0, 9, 9, RGB(255, 0, 0), 2);
        dc.Box(0, 0, 9, 9, RGB(255, 0, 0), 1);
        dc.Poly(tri, 3, RGB(0, 0, 255));
        dc.PolyLine(tri, 3, RGB(0, 0, 255), 1);
        dc.DrawBmp(0, 0, small.Get());
        dc.DrawBmp(0, 0, 16, 16, small.Get());
        dc.DrawTransBmp(0, 0, small.Get(), kWhite);
        dc.DrawTransBmp(0, 0, 16, 16, small.Get(), CNoColor);
        dc.DrawTileBmp(3, 3, 100, 30, small.Get(), 2, 5);
        dc.DrawTileBmp(3, 3, 190, 30, large.Get(), 2, 5);
        dc.DrawTileBmp(3, 3, 100, 30, small.Get(), 5, 7, 1, 1);
        {
            CClipRgn clip(dc, 0, 0, 10, 10);
            dc.Fill(0, 0, 20, 20, RGB(9, 9, 9));
        }
        dc.SetCurFont(&font);
        // The second call replaces the font from the first, which must then be freed.
        dc.SetCurFont(&font);
        CDc mem;
        // mem is left to its destructor while kept is deleted explicitly, so both release paths
        // are counted.
        mem.CreateCompatibleBmp(dc, 10, 10);
        dc.Copy(mem, 10, 10);
        CDc kept;
        kept.CreateCompatibleBmp(dc, 10, 10);
        kept.Delete();
    };
    drawAll();  // first use may load shared objects once
    const DWORD before = GdiObjectCount();
    const long ownedBefore = OwnedGdiHandles();
    // Twenty rounds turn a leak of one handle per round into a difference of at least 20.
    for (int i = 0; i < 20; ++i) drawAll();
    EXPECT_EQ(before, GdiObjectCount());
    EXPECT_EQ(ownedBefore, OwnedGdiHandles());

    // The count sees what a context holds: a memory context with its bitmap is two handles.
    {
        Canvas canvas(4, 4, kWhite);
        // The count is read after the canvas exists, so the +2 comes only from the memory context
        // and its bitmap.
        const long withCanvas = OwnedGdiHandles();
        CDc mem;
        mem.CreateCompatibleBmp(canvas.dc, 4, 4);
        EXPECT_EQ(withCanvas + 2, OwnedGdiHandles());
    }
    // With the block closed, the memory context, its bitmap and the canvas are all gone, and the
    // count is back to its starting value.
    EXPECT_EQ(ownedBefore, OwnedGdiHandles());
}
