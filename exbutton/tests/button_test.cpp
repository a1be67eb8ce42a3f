// CCGlimmer: caption icons, own enabled state, presses, glow animation and its timer, skin pieces
// by width, the window region, image list ownership, and the picture on screen.
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>
#include <vector>
#include "exbutton/CADc.h"
#include "exbutton/CCGlimmer.h"
#include "exbutton/resource.h"
#include "winlib/GdiOwner.h"

namespace {

// A hidden top-level window that records the WM_COMMAND messages it receives.
class Host
{
public:
    // The defaults give a 320 x 120 popup; without WS_VISIBLE it stays hidden until a test shows
    // it.
    Host(int width = 320, int height = 120)
    {
        // The static initialiser registers the class once per process, and later Hosts reuse the
        // name.
        static const char* cls = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = "GlimmerTestHost";
            ::RegisterClassA(&wc);
            return "GlimmerTestHost";
        }();
        // The command list is shared by all Hosts, so each new host empties it and a test sees
        // only its own clicks.
        commands().clear();
        m_hwnd = ::CreateWindowExA(0, cls, "host", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    }
    ~Host()
    {
        if (m_hwnd) ::DestroyWindow(m_hwnd);
    }
    // Creates a standard BUTTON child with id as its control id; the tests pass the host and the
    // same id to CCGlimmer::Init.
    HWND AddButton(int id, const char* text, int width, int height = 24, DWORD style = BS_PUSHBUTTON, int x = 10,
                   int y = 10)
    {
        return ::CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleA(nullptr),
                                 nullptr);
    }
    HWND Get() const { return m_hwnd; }
    static std::vector<std::pair<WPARAM, LPARAM>>& commands()
    {
        static std::vector<std::pair<WPARAM, LPARAM>> list;
        return list;
    }

private:
    // Each WM_COMMAND is recorded with its wParam and lParam and then still passed to the default
    // handler.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_COMMAND) commands().emplace_back(wParam, lParam);
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    HWND m_hwnd;
};

// A 16 x 16 image list whose image i is a solid colour.
HIMAGELIST SolidIcons(std::initializer_list<COLORREF> colours)
{
    // The mask colour is magenta, which none of the tests' fill colours are, so each image is
    // fully opaque; the caller must destroy the returned list.
    HIMAGELIST list = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
    HDC screen = ::GetDC(nullptr);
    for (COLORREF c : colours) {
        HBITMAP bmp = ::CreateCompatibleBitmap(screen, 16, 16);
        {
            gdi::MemDc mem(screen);
            gdi::Select sel(mem.Get(), bmp);
            gdi::Brush brush(::CreateSolidBrush(c));
            RECT r = {0, 0, 16, 16};
            ::FillRect(mem.Get(), &r, brush.Get());
        }
        ::ImageList_AddMasked(list, bmp, RGB(255, 0, 255));
        ::DeleteObject(bmp);
    }
    ::ReleaseDC(nullptr, screen);
    return list;
}

// Counts pixels whose R, G and B each lie within tolerance of c, over the half-open box x0 to x1
// and y0 to y1; a negative x1 or y1 stands for the full width or height.
int CountNear(CADc& pic, COLORREF c, int tolerance, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    if (x1 < 0) x1 = pic.Width();
    if (y1 < 0) y1 = pic.Height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            COLORREF p = pic.PixelAt(x, y);
            n += std::abs(GetRValue(p) - GetRValue(c)) <= tolerance &&
                 std::abs(GetGValue(p) - GetGValue(c)) <= tolerance &&
                 std::abs(GetBValue(p) - GetBValue(c)) <= tolerance;
        }
    return n;
}

// Messages go straight to the button's window procedure, so no real mouse or input queue is
// involved.
void Press(HWND button, int x, int y)
{
    ::SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
}
void Release(HWND button, int x, int y)
{
    ::SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
// Each message is one animation step, as if the glow timer had fired.
void Tick(HWND button, int n)
{
    for (int i = 0; i < n; ++i) ::SendMessageA(button, WM_TIMER, CCGlimmer::kGlowTimer, 0);
}

TEST(CCGlimmer, CaptionPrefixChoosesTheIcon)
{
    // A leading % followed by digits picks that icon and is stripped, a bare leading % means icon
    // 0, and a caption without a leading % gives -1 and is shown whole, so 50% keeps its sign.
    struct Case {
        const char* caption;
        int icon;
        const char* shown;
    } cases[] = {{"%1Save", 1, "Save"},
                 {"Save", -1, "Save"},
                 {"%Save", 0, "Save"},
                 {"%12", 12, ""},
                 {"", -1, ""},
                 {"50%", -1, "50%"},
                 {"%0実行ファイル追加", 0, "実行ファイル追加"}};
    for (const Case& k : cases) {
        CString shown;
        EXPECT_EQ(k.icon, CCGlimmer::SplitCaption(k.caption, shown)) << k.caption;
        EXPECT_STREQ(k.shown, shown) << k.caption;
    }

    Host host;
    HIMAGELIST icons = SolidIcons({RGB(255, 0, 0), RGB(0, 0, 255)});
    host.AddButton(100, "%1Save", 120);
    host.AddButton(101, "Save", 120, 24, BS_PUSHBUTTON, 10, 40);
    CCGlimmer withIcon, plain;
    withIcon.Init(host.Get(), 100);
    plain.Init(host.Get(), 101);
    // The second argument says whether the button takes the image list: withIcon gets 1 and so
    // owns icons, which this test never destroys itself; plain gets 0.
    withIcon.SetImage(icons, 1);
    plain.SetImage(icons, 0);
    // GetText returns the caption as set, prefix included; only the drawn text loses it.
    EXPECT_STREQ("%1Save", withIcon.GetText());
    CADc a, b;
    ASSERT_TRUE(withIcon.Render(a));
    ASSERT_TRUE(plain.Render(b));
    EXPECT_GE(CountNear(a, RGB(0, 0, 255), 0), 200);  // the 16 x 16 icon 1, whole or nearly
    // The icon comes from the caption prefix alone: withIcon never shows icon 0, and plain, having
    // no prefix, shows no icon although it has the list.
    EXPECT_EQ(0, CountNear(a, RGB(255, 0, 0), 0));
    EXPECT_EQ(0, CountNear(b, RGB(0, 0, 255), 0));
    EXPECT_EQ(0, CountNear(b, RGB(255, 0, 0), 0));
    // Both show the text in white: pixels far lighter than the body (smoothed edges included).
    EXPECT_GT(CountNear(a, RGB(224, 224, 224), 60, 24, 4, 96, 20), 10);
    // The box x 24 to 96, y 4 to 20 lies inside the 120 x 24 button; a tolerance of 60 accepts
    // channels from 164 to 255.
    EXPECT_GT(CountNear(b, RGB(224, 224, 224), 60, 24, 4, 96, 20), 10);
    // The block (icon and text) is centred: the icon sits left of the middle.
    int iconLeft = -1;
    for (int x = 0; x < a.Width() && iconLeft < 0; ++x)
        if (a.PixelAt(x, 12) == RGB(0, 0, 255)) iconLeft = x;
    // The icon's left edge is the first pure blue pixel on row 12; with the block centred in 120
    // pixels it falls between 10 and 60.
    EXPECT_GT(iconLeft, 10);
    EXPECT_LT(iconLeft, 60);
}

TEST(CCGlimmer, DisabledIgnoresPressesAndDrawsGreyWithoutGlow)
{
    Host host;
    HWND hwnd = host.AddButton(100, "Save", 120);
    CCGlimmer button;
    button.Init(host.Get(), 100);
    // Enable(0) changes only the button's own state; the window stays enabled, so it still gets
    // the mouse messages that the button then ignores.
    button.Enable(0);
    EXPECT_EQ(0, button.IsEnabled());
    EXPECT_TRUE(::IsWindowEnabled(hwnd));  // only the button's own state changes
    Press(hwnd, 20, 10);
    EXPECT_EQ(0, button.IsPressed());
    Release(hwnd, 20, 10);
    // A release with no accepted press sends no WM_COMMAND.
    EXPECT_TRUE(Host::commands().empty());
    CADc rest;
    ASSERT_TRUE(button.Render(rest));
    ::SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    // Hovering and a full glow's worth of ticks still leave the glow black, so the two renders
    // below must match pixel for pixel.
    Tick(hwnd, CCGlimmer::kGlowMax);
    EXPECT_EQ(RGB(0, 0, 0), button.GlowColour());
    CADc hovered;
    ASSERT_TRUE(button.Render(hovered));
    for (int y = 0; y < rest.Height(); ++y)
        for (int x = 0; x < rest.Width(); ++x) ASSERT_EQ(rest.PixelAt(x, y), hovered.PixelAt(x, y)) << x << "," << y;
    // In the text box x 30 to 90, y 4 to 20, grey near 128 is present and nothing near white is.
    EXPECT_GT(CountNear(rest, RGB(128, 128, 128), 24, 30, 4, 90, 20), 10);
    EXPECT_EQ(0, CountNear(rest, RGB(255, 255, 255), 30, 30, 4, 90, 20));
    // Enabled again: presses count.
    button.Enable(1);
    Press(hwnd, 20, 10);
    Release(hwnd, 20, 10);
    EXPECT_EQ(1u, Host::commands().size());

    // A button disabled in its dialog starts disabled, but its window is enabled so that a later
    // Enable(1) can take effect.
    HWND off = host.AddButton(102, "Off", 80, 24, BS_PUSHBUTTON | WS_DISABLED, 10, 40);
    CCGlimmer later;
    later.Init(host.Get(), 102);
    // Init takes WS_DISABLED as the button's own disabled state, while the window ends up enabled.
    EXPECT_EQ(0, later.IsEnabled());
    EXPECT_TRUE(::IsWindowEnabled(off));
    later.Enable(1);
    Press(off, 20, 10);
    Release(off, 20, 10);
    ASSERT_EQ(2u, Host::commands().size());
    EXPECT_EQ(static_cast<WPARAM>(102), Host::commands()[1].first);
}

TEST(CCGlimmer, ReleaseAnywhereAfterAPressSendsTheCommand)
{
    Host host;
    HWND hwnd = host.AddButton(321, "Go", 100);
    CCGlimmer button;
    button.Init(host.Get(), 321);
    // The press sets the pressed state and captures the mouse, so the move and release far outside
    // still reach the button.
    Press(hwnd, 30, 10);
    EXPECT_EQ(1, button.IsPressed());
    EXPECT_EQ(hwnd, ::GetCapture());
    ::SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(500, 300));
    Release(hwnd, 500, 300);
    EXPECT_EQ(0, button.IsPressed());
    EXPECT_NE(hwnd, ::GetCapture());
    ASSERT_EQ(1u, Host::commands().size());
    EXPECT_EQ(static_cast<WPARAM>(321), Host::commands()[0].first);  // BN_CLICKED in the high word
    EXPECT_EQ(0, Host::commands()[0].second);
    // A release without a press is not a click.
    Release(hwnd, 30, 10);
    EXPECT_EQ(1u, Host::commands().size());
}

TEST(CCGlimmer, GlowRisesIn24TicksAndFadesAgainThenItsTimerRests)
{
    Host host;
    HWND hwnd = host.AddButton(100, "", 100);
    CCGlimmer button;
    button.Init(host.Get(), 100);
    CADc dark;
    // The first render leaves the glow timer running; one tick with no hover and no glow finds
    // nothing to animate.
    ASSERT_TRUE(button.Render(dark));
    EXPECT_EQ(1, button.IsGlowTimerOn());
    Tick(hwnd, 1);  // nothing to animate: the timer stops
    EXPECT_EQ(0, button.IsGlowTimerOn());

    ::SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(50, 12));
    EXPECT_EQ(1, button.IsHover());
    EXPECT_EQ(1, button.IsGlowTimerOn());  // entering starts it again
    // The glow rises one step per tick while hovering: 23 ticks give 23, and one more gives the
    // maximum of 24.
    Tick(hwnd, 23);
    EXPECT_EQ(23, button.GetGlow());
    Tick(hwnd, 1);
    EXPECT_EQ(24, button.GetGlow());
    // Full glow is RGB(0, 20, 80), added at strength 255, so at (50, 12) green rises by 255*20/256
    // = 19 and blue by 255*80/256 = 79, each capped at 255.
    EXPECT_EQ(RGB(0, 20, 80), button.GlowColour());
    EXPECT_EQ(0, button.IsGlowTimerOn());  // full glow while hovering is at rest too
    CADc lit;
    ASSERT_TRUE(button.Render(lit));
    // Added with strength 255: a*s/256 of blue 80 and green 20.
    COLORREF before = dark.PixelAt(50, 12), after = lit.PixelAt(50, 12);
    EXPECT_EQ(GetRValue(before), GetRValue(after));
    EXPECT_EQ(std::min(255, GetGValue(before) + 255 * 20 / 256), GetGValue(after));
    EXPECT_EQ(std::min(255, GetBValue(before) + 255 * 80 / 256), GetBValue(after));

    ::SendMessageA(hwnd, WM_MOUSELEAVE, 0, 0);
    // Leaving drops hover and starts the timer again for the fade.
    EXPECT_EQ(0, button.IsHover());
    EXPECT_EQ(1, button.IsGlowTimerOn());
    // Fading also moves one step per tick: 12 ticks from 24 give 12, 12 more give 0, and then the
    // timer stops.
    Tick(hwnd, 12);
    EXPECT_EQ(12, button.GetGlow());
    Tick(hwnd, 12);
    EXPECT_EQ(0, button.GetGlow());
    EXPECT_EQ(0, button.IsGlowTimerOn());
    CADc again;
    ASSERT_TRUE(button.Render(again));
    // With the glow back at 0, the picture equals the first, dark one.
    EXPECT_EQ(before, again.PixelAt(50, 12));
}

// The picture of an empty caption against the skin pieces themselves.
TEST(CCGlimmer, NarrowButtonsShowOnlyTheEndPieces)
{
    // The skin bitmaps are resources of glimmer.dll, which must already be loaded in the test
    // process.
    HMODULE module = ::GetModuleHandleA("glimmer.dll");
    ASSERT_NE(nullptr, module);
    gdi::Bitmap left(::LoadBitmapA(module, MAKEINTRESOURCEA(IDB_SKIN_NORMAL_LEFT)));
    gdi::Bitmap middle(::LoadBitmapA(module, MAKEINTRESOURCEA(IDB_SKIN_NORMAL_MIDDLE)));
    gdi::Bitmap right(::LoadBitmapA(module, MAKEINTRESOURCEA(IDB_SKIN_NORMAL_RIGHT)));
    // 48 is twice the 24-pixel end width. Up to 48 only the two ends are drawn, and at 30 they
    // overlap. From 49 the middle slice fills between them, and at 49 only its column 24 stays
    // visible beside the right end.
    for (int width : {30, 48, 49, 80}) {
        Host host;
        host.AddButton(100, "", width);
        CCGlimmer button;
        button.Init(host.Get(), 100);
        CADc pic, expected;
        ASSERT_TRUE(button.Render(pic));
        ASSERT_TRUE(expected.Create(nullptr, width, 24));
        expected.Fill(0, 0, width, 24, CCGlimmer::kOutside);
        expected.DrawBmp(0, 0, 24, 24, left.Get());
        if (width > 48) expected.DrawBmp(24, 0, width - 24, 24, middle.Get());
        // Drawn last, the right end overwrites any overlap with the left end or the middle.
        expected.DrawBmp(width - 24, 0, 24, 24, right.Get());
        int differing = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < width; ++x) differing += pic.PixelAt(x, y) != expected.PixelAt(x, y);
        EXPECT_EQ(0, differing) << "width " << width;
    }
}

TEST(CCGlimmer, RegionCutsTheMagentaCornersAndFollowsTheSize)
{
    Host host;
    HWND hwnd = host.AddButton(100, "x", 100);
    CCGlimmer button;
    button.Init(host.Get(), 100);
    auto inside = [hwnd](int x, int y) {
        gdi::Region rgn(::CreateRectRgn(0, 0, 0, 0));
        // ERROR means the window has no region, which counts as outside.
        if (::GetWindowRgn(hwnd, rgn.Get()) == ERROR) return false;
        return ::PtInRegion(rgn.Get(), x, y) != 0;
    };
    // The four corner pixels of the 100 x 24 button are cut away, while the middle of each edge is
    // kept.
    EXPECT_FALSE(inside(0, 0));
    EXPECT_FALSE(inside(99, 0));
    EXPECT_FALSE(inside(0, 23));
    EXPECT_FALSE(inside(99, 23));
    EXPECT_TRUE(inside(50, 12));
    EXPECT_TRUE(inside(0, 12));
    EXPECT_TRUE(inside(99, 12));
    EXPECT_TRUE(inside(50, 0));
    ::MoveWindow(hwnd, 10, 10, 160, 30, TRUE);
    EXPECT_FALSE(inside(159, 0));
    EXPECT_TRUE(inside(150, 15));
    EXPECT_TRUE(inside(159, 15));
    EXPECT_FALSE(inside(100, 30));
}

TEST(CCGlimmer, OwnedImageListGoesWithTheButton)
{
    HIMAGELIST kept = SolidIcons({RGB(1, 2, 3)});
    HIMAGELIST owned = SolidIcons({RGB(1, 2, 3)});
    {
        Host host;
        host.AddButton(100, "%0a", 80);
        host.AddButton(101, "%0b", 80, 24, BS_PUSHBUTTON, 10, 40);
        CCGlimmer a, b;
        a.Init(host.Get(), 100);
        b.Init(host.Get(), 101);
        // a gets 0 and leaves kept to the caller; b gets 1 and owns its list, so leaving the block
        // destroys owned along with b.
        a.SetImage(kept, 0);
        b.SetImage(owned, 1);
    }
    int cx = 0, cy = 0;
    EXPECT_TRUE(::ImageList_GetIconSize(kept, &cx, &cy));
    EXPECT_EQ(16, cx);
    // ImageList_GetIconSize fails on the destroyed list.
    EXPECT_FALSE(::ImageList_GetIconSize(owned, &cx, &cy));
    ::ImageList_Destroy(kept);
}

TEST(CCGlimmer, DefaultAndPressedLooksAndCreatedButtons)
{
    Host host;
    host.AddButton(100, "", 80, 24, BS_DEFPUSHBUTTON);
    HWND normalHwnd = host.AddButton(101, "", 80, 24, BS_PUSHBUTTON, 10, 40);
    CCGlimmer def, normal;
    def.Init(host.Get(), 100);
    normal.Init(host.Get(), 101);
    // IsDefaultButton follows BS_DEFPUSHBUTTON on the host's button.
    EXPECT_EQ(1, def.IsDefaultButton());
    EXPECT_EQ(0, normal.IsDefaultButton());
    CADc d, n, p;
    ASSERT_TRUE(def.Render(d));
    ASSERT_TRUE(normal.Render(n));
    // The render between press and release captures the pressed look.
    Press(normalHwnd, 5, 5);
    ASSERT_TRUE(normal.Render(p));
    Release(normalHwnd, 5, 5);
    int defDiff = 0, pressDiff = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 80; ++x) {
            defDiff += d.PixelAt(x, y) != n.PixelAt(x, y);
            pressDiff += p.PixelAt(x, y) != n.PixelAt(x, y);
        }
    // Both thresholds only require a visible change: over 50 of the 1920 pixels for the default
    // look and over 500 for the pressed look.
    EXPECT_GT(defDiff, 50);
    EXPECT_GT(pressDiff, 500);

    CCGlimmer made;
    RECT rc = {10, 70, 110, 94};
    // Made by the library rather than found in the host; with 1 as the third argument it reports
    // being the default button.
    made.Create(host.Get(), 200, 1, &rc, 0);
    ASSERT_NE(nullptr, static_cast<HWND>(made));
    EXPECT_EQ(1, made.IsDefaultButton());
    // SetText formats its arguments printf-style, while SetTextDir stores the string as given, so
    // 100% is not read as a format.
    made.SetText("%s and %d", "text", 5);
    EXPECT_STREQ("text and 5", made.GetText());
    made.SetTextDir("100%");
    EXPECT_STREQ("100%", made.GetText());
    ::SendMessageA(made, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(1, made.IsGlowTimerOn());  // a created button glows too
}

// On screen: the corners show the window behind, the body the skin; holds the window up for a
// picture when FEXTOR_SHOWCASE_MS is set.
TEST(CCGlimmer, PaintsThroughItsRegionOnScreen)
{
    // 420 x 90 fits four buttons in the top row and the default one below them.
    Host host(420, 90);
    HIMAGELIST icons = SolidIcons({RGB(40, 200, 40), RGB(0, 120, 255)});
    host.AddButton(100, "%1Save", 90, 24, BS_PUSHBUTTON, 10, 10);
    HWND hover = host.AddButton(101, "Hover", 90, 24, BS_PUSHBUTTON, 110, 10);
    HWND pressed = host.AddButton(102, "Pressed", 90, 24, BS_PUSHBUTTON, 210, 10);
    // Disabled, and showing icon 0 through the %0 prefix.
    host.AddButton(103, "%0Disabled", 100, 24, BS_PUSHBUTTON, 310, 10);
    host.AddButton(104, "既定のボタン", 120, 24, BS_DEFPUSHBUTTON, 10, 50);
    CCGlimmer b[5];
    // Each button gets the list without ownership; the test destroys it at the end.
    for (int i = 0; i < 5; ++i) {
        b[i].Init(host.Get(), 100 + i);
        b[i].SetImage(icons, 0);
    }
    b[3].Enable(0);
    ::SendMessageA(hover, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    Tick(hover, CCGlimmer::kGlowMax);
    Press(pressed, 5, 5);
    ::ShowWindow(host.Get(), SW_SHOWNOACTIVATE);
    ::UpdateWindow(host.Get());
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    HDC dc = ::GetDC(host.Get());
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // (10, 10) is the first button's top-left corner, cut from its region, so the host's
    // COLOR_BTNFACE background shows through.
    EXPECT_EQ(face, ::GetPixel(dc, 10, 10));           // corner cut away: the host shows
    EXPECT_NE(face, ::GetPixel(dc, 10 + 50, 10 + 3));  // the body is drawn
    EXPECT_NE(RGB(255, 0, 255), ::GetPixel(dc, 10 + 50, 10 + 3));
    ::ReleaseDC(host.Get(), dc);
    // The value is a hold time in milliseconds; during it, mouse-leave and timer messages are
    // dropped so the hover glow and the held press stay visible.
    if (const char* hold = std::getenv("FEXTOR_SHOWCASE_MS")) {
        DWORD end = ::GetTickCount() + std::atoi(hold);
        while (::GetTickCount() < end) {
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_MOUSELEAVE || msg.message == WM_TIMER) continue;  // keep the glow
                ::DispatchMessageA(&msg);
            }
            ::Sleep(20);
        }
    }
    // Ends the held press, then frees the list the buttons were given without ownership.
    Release(pressed, 5, 5);
    ::ImageList_Destroy(icons);
}

}  // namespace
