// CExLabel: the drawn pixels and the window region (magenta left out) at two sizes, and a new
// caption rebuilding both.
#include <gtest/gtest.h>
#include <cstdlib>
#include "app/ui/CExLabel.h"
#include "app/ui/tests/ui_host.h"
#include "exbutton/CADc.h"
#include "winlib/GdiOwner.h"

using uitest::Host;

namespace {

// GetWindowRgn copies into an existing region, so an empty one is created first. A window with no
// region gives ERROR, and then every point counts as outside.
bool InRegion(HWND hwnd, int x, int y)
{
    gdi::Region rgn(::CreateRectRgn(0, 0, 0, 0));
    if (::GetWindowRgn(hwnd, rgn.Get()) == ERROR) return false;
    return ::PtInRegion(rgn.Get(), x, y) != 0;
}

TEST(CExLabel, DrawsBarCaptionAndUnderlineAndCutsTheRest)
{
    struct Size {
        int w, h;
    } sizes[] = {{150, 22}, {260, 32}};
    // Each size gets a fresh host and label, so W and H below belong to that size. At 150x22, for
    // example, the bar pixel checked is (3, 11) and the bottom row is y=21.
    for (const Size& s : sizes) {
        Host host;
        HWND hwnd = host.AddChild("STATIC", 9, "Heading", 5, 5, s.w, s.h);
        CExLabel label;
        label.Init(host.Get(), 9);
        EXPECT_STREQ("Heading", label.GetText());
        CADc pic;
        ASSERT_TRUE(label.Render(pic));
        ASSERT_EQ(s.w, pic.Width());
        const int W = s.w, H = s.h;
        // The expected layout is a white top row and left column, then a dark bar from x=3. Below
        // that come a dark bottom row with a white row just above it. The kKey pixels at (W-1, 2)
        // and (7, 1) are cut out of the region.
        EXPECT_EQ(RGB(255, 255, 255), pic.PixelAt(0, 0));
        EXPECT_EQ(RGB(255, 255, 255), pic.PixelAt(5, 0));
        EXPECT_EQ(RGB(255, 255, 255), pic.PixelAt(0, H / 2));
        EXPECT_EQ(RGB(0x40, 0x40, 0x40), pic.PixelAt(3, H / 2));
        EXPECT_EQ(RGB(0x40, 0x40, 0x40), pic.PixelAt(W - 1, H - 1));
        EXPECT_EQ(RGB(0x40, 0x40, 0x40), pic.PixelAt(1, H - 1));
        EXPECT_EQ(RGB(255, 255, 255), pic.PixelAt(W - 1, H - 2));
        EXPECT_EQ(RGB(255, 255, 255), pic.PixelAt(6, H - 2));
        EXPECT_EQ(CExLabel::kKey, pic.PixelAt(W - 1, 2));
        EXPECT_EQ(CExLabel::kKey, pic.PixelAt(7, 1));
        // The caption: white ink beyond the bar, with its dark shadow.
        int white = 0, dark = 0;
        // The scan starts at x=8 and stops above row H-2, so the bar and the edge rows are left
        // out and only the caption's pixels are counted.
        for (int y = 1; y < H - 2; ++y)
            for (int x = 8; x < W; ++x) {
                white += pic.PixelAt(x, y) == RGB(255, 255, 255);
                dark += pic.PixelAt(x, y) == RGB(0x40, 0x40, 0x40);
            }
        EXPECT_GT(white, 5) << W;
        EXPECT_GT(dark, 2) << W;
        // The region is exactly the non-magenta pixels.
        int mismatched = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) mismatched += InRegion(hwnd, x, y) != (pic.PixelAt(x, y) != CExLabel::kKey);
        EXPECT_EQ(0, mismatched) << W;
        EXPECT_FALSE(InRegion(hwnd, W - 1, 2));
        EXPECT_TRUE(InRegion(hwnd, 3, H / 2));
    }
}

TEST(CExLabel, NewCaptionAndSizeRebuildTheRegion)
{
    Host host;
    HWND hwnd = host.AddChild("STATIC", 9, "A", 5, 5, 200, 24);
    CExLabel label;
    label.Init(host.Get(), 9);
    // It counts region pixels over the original 200x24 area, so the numbers before and after the
    // caption change can be compared.
    auto area = [hwnd] {
        int n = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 200; ++x) n += InRegion(hwnd, x, y);
        return n;
    };
    int before = area();
    label.SetText("%s %d", "A much longer caption", 42);
    EXPECT_STREQ("A much longer caption 42", label.GetText());
    EXPECT_GT(area(), before);
    ::MoveWindow(hwnd, 5, 5, 120, 24, TRUE);
    EXPECT_FALSE(InRegion(hwnd, 150, 22));
    EXPECT_TRUE(InRegion(hwnd, 119, 23));
}

// On screen for a picture: the labels over a grey parent (held when FEXTOR_SHOWCASE_MS is set).
TEST(CExLabel, ShowsOverItsParent)
{
    Host host(320, 90);
    host.AddChild("STATIC", 9, "実行ファイル", 10, 10, 180, 22);
    host.AddChild("STATIC", 10, "Extensions", 10, 45, 280, 30);
    // A negative height asks for a character height of 16 pixels, and weight 700 is bold.
    HFONT font = ::CreateFontA(-16, 0, 0, 0, 700, 0, 0, 0, 128, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    CExLabel a, b;
    a.Init(host.Get(), 9);
    b.Init(host.Get(), 10);
    b.SetFont(font);
    b.SetTextDir("Extensions");
    host.ShowAndPaint();
    HDC dc = ::GetDC(host.Get());
    // The label starts at parent (10, 10), so (189, 12) is its pixel (179, 2). That is the cut-out
    // kKey corner at W-1 for width 180, where the parent's button-face colour shows through.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(dc, 10 + 179, 10 + 2));  // cut away
    EXPECT_EQ(RGB(0x40, 0x40, 0x40), ::GetPixel(dc, 10 + 3, 10 + 11));
    ::ReleaseDC(host.Get(), dc);
    // The variable gives how long, in milliseconds, to keep the window up. Messages are pumped
    // meanwhile so the window keeps painting.
    if (const char* hold = std::getenv("FEXTOR_SHOWCASE_MS")) {
        DWORD end = ::GetTickCount() + std::atoi(hold);
        while (::GetTickCount() < end) {
            Host::Pump();
            ::Sleep(20);
        }
    }
    // The font is taken off the label before it is deleted.
    b.SetFont(nullptr);
    ::DeleteObject(font);
}

}  // namespace
