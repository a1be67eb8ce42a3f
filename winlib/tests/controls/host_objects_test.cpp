// Objects a host window feeds with its messages: the icon button, the drag rectangle and the
// splitter.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "winlib/CCustBtn.h"
#include "winlib/CDc.h"
#include "winlib/CDragRect.h"
#include "winlib/CSplit.h"
#include "winlib/CWnd.h"
#include "winlib/tests/controls/controls_host.h"

namespace {

using ctltest::Host;
using ctltest::Point;

// Drives the custom icon button, the drag rectangle and the splitter the way a host window would:
// it feeds them mouse and cursor messages directly and checks their answers, the host's mouse
// capture and the geometry they produce. Each test builds its own Host. A CWnd is attached to the
// host only for the drag rectangle and is detached at the end. The splitter fixture makes three
// black static panes and reads their rectangles back in host client coordinates after each layout.
TEST(CustomButton, ToggleKeepsItsStateAndPushButtonEndsUnchecked)
{
    Host host;
    // With toggle set, a press leaves the check as it was and the release flips it: 0 while
    // pressed, 1 after release, then 1 and 0, then 0 and 1. Without toggle the button is checked
    // only while it is held.
    struct Case {
        int toggle;
        int afterPress[3];    // check state after each press
        int afterRelease[3];  // and after each release
    } cases[] = {
        {1, {0, 1, 0}, {1, 0, 1}},
        {0, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CCustBtn button;
        button.Init(host, 16, 16, c.toggle);
        button.SetPos(10, 10, 0);
        for (int i = 0; i < 3; ++i) {
            // A press answers 2 and takes the mouse capture for the host; the release answers 1
            // and gives the capture back.
            EXPECT_EQ(2, button.CustBtnMes(WM_LBUTTONDOWN, MK_LBUTTON, Point(15, 15))) << c.toggle << i;
            EXPECT_EQ(static_cast<HWND>(host), ::GetCapture());
            EXPECT_EQ(c.afterPress[i], button.GetCheck()) << c.toggle << i;
            EXPECT_EQ(1, button.CustBtnMes(WM_LBUTTONUP, 0, Point(15, 15))) << c.toggle << i;
            EXPECT_NE(static_cast<HWND>(host), ::GetCapture());
            EXPECT_EQ(c.afterRelease[i], button.GetCheck()) << c.toggle << i;
        }
        // A release with no press before it does not belong to the button, so it answers 0.
        EXPECT_EQ(0, button.CustBtnMes(WM_LBUTTONUP, 0, Point(15, 15))) << "no press before";
    }
}

TEST(CustomButton, HitRectangleStateAndOffsets)
{
    Host host;
    CCustBtn button;
    button.Init(host, 16, 16, 0);
    button.SetPos(100, 50, 1);
    // Hit area from (100, 50), 20 wide and 30 high: x 100 to 119 and y 50 to 79 hit, while x 120
    // and y 80 do not.
    button.SetHitSize(20, 30);
    struct Case {
        int x, y, visible, enabled, hit;
    } cases[] = {
        {100, 50, 1, 1, 1}, {119, 79, 1, 1, 1}, {120, 50, 1, 1, 0}, {100, 80, 1, 1, 0},
        {99, 50, 1, 1, 0},  {105, 55, 0, 1, 0}, {105, 55, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // A hidden or disabled button takes no hits, even inside its area.
        button.Show(c.visible);
        button.Enable(c.enabled);
        POINT pt = {c.x, c.y};
        EXPECT_EQ(c.hit, button.HitTest(&pt)) << c.x << "," << c.y;
        EXPECT_EQ(c.hit ? 2 : 0, button.CustBtnMes(WM_LBUTTONDOWN, 0, Point(c.x, c.y))) << c.x << "," << c.y;
        // Each press is released so that the next case starts without capture.
        button.CustBtnMes(WM_LBUTTONUP, 0, Point(c.x, c.y));
    }
    button.Show(1);
    button.Enable(1);
    // With a scroll offset of 40, a press at 140 lands on the button at 100.
    EXPECT_EQ(2, button.CustBtnMes(WM_LBUTTONDBLCLK, 0, Point(140, 60), 40, 0));
    EXPECT_EQ(1, button.CustBtnMes(WM_LBUTTONUP, 0, Point(140, 60), 40, 0));
    // With the offset 40, a press at 105 is taken as 65, which is left of the button.
    EXPECT_EQ(0, button.CustBtnMes(WM_LBUTTONDOWN, 0, Point(105, 55), 40, 0));
    // Moves are not answered by the button.
    EXPECT_EQ(0, button.CustBtnMes(WM_MOUSEMOVE, 0, Point(105, 55)));
}

// Makes a 16 x 16 icon of one colour; the all-black mask leaves every pixel opaque.
// CreateIconIndirect copies both bitmaps, so they are deleted here and the caller owns only the
// icon.
HICON SolidIcon(COLORREF colour)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP colourBmp = ::CreateCompatibleBitmap(screen, 16, 16);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, colourBmp);
    HBRUSH brush = ::CreateSolidBrush(colour);
    RECT rc = {0, 0, 16, 16};
    ::FillRect(dc, &rc, brush);
    ::SelectObject(dc, mask);
    ::PatBlt(dc, 0, 0, 16, 16, BLACKNESS);
    ::SelectObject(dc, old);
    ::DeleteObject(brush);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    ICONINFO info = {TRUE, 0, 0, mask, colourBmp};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colourBmp);
    return icon;
}

// The first icon given to SetIcon is drawn when checked and the second when not. The button
// destroys an icon it replaces and destroys both icons it holds when it goes.
TEST(CustomButton, DrawsTheIconOfItsStateAndOwnsBoth)
{
    Host host;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 40, 40);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    HICON red = SolidIcon(RGB(255, 0, 0)), blue = SolidIcon(RGB(0, 0, 255));
    {
        CCustBtn button;
        button.Init(host, 16, 16, 1);
        button.SetPos(4, 4, 0);
        button.SetIcon(red, blue);
        CDc dc(mem);
        ::PatBlt(mem, 0, 0, 40, 40, WHITENESS);
        button.CustBtnDraw(dc);
        // Unchecked at (4, 4), the second icon (blue) covers (10, 10).
        EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(mem, 10, 10));
        button.SetCheck(1);
        button.CustBtnDraw(dc);
        EXPECT_EQ(RGB(255, 0, 0), ::GetPixel(mem, 10, 10));
        button.Show(0);
        ::PatBlt(mem, 0, 0, 40, 40, WHITENESS);
        button.CustBtnDraw(dc);
        EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(mem, 10, 10)) << "hidden: nothing drawn";
        HICON green = SolidIcon(RGB(0, 255, 0));
        button.SetIcon(green, blue);
        ICONINFO info;
        EXPECT_FALSE(::GetIconInfo(red, &info)) << "the replaced icon is destroyed";
        // GetIconInfo makes copies of the icon's bitmaps, which are deleted at once so they are
        // not left over.
        EXPECT_TRUE(::GetIconInfo(blue, &info)) << "the kept one is not";
        ::DeleteObject(info.hbmMask);
        ::DeleteObject(info.hbmColor);
    }
    // Checked after the block, once the button's destructor has run.
    ICONINFO info;
    EXPECT_FALSE(::GetIconInfo(blue, &info)) << "destroyed with the button";
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
}

// The drag rectangle's callback records every call and asks for a 10 x 8 box at the position.
struct DragLog {
    struct Call {
        int dropped;
        POINT pos;
    };
    std::vector<Call> calls;
    // Must point to the live log before any drag step, because the callback is static and has no
    // other way to reach the log.
    static DragLog* current;
    static void Callback(void*, int dropped, POINT* position, int& x, int& y, int& width, int& height)
    {
        current->calls.push_back(Call{dropped, *position});
        x = position->x;
        y = position->y;
        width = 10;
        height = 8;
    }
};
DragLog* DragLog::current = nullptr;

TEST(DragRectangle, ClampsIntoTheAreaDropsAndCancels)
{
    Host host(300, 200);
    CWnd wnd;
    wnd.Attach(host);
    DragLog log;
    DragLog::current = &log;
    CDragRect drag;
    // The test expects each reported position to be the mouse position plus the grab offset minus
    // (20, 30), held within 0 to 100 across and 0 to 50 down.
    drag.Init(20, 30, 100, 50, &wnd, DragLog::Callback);
    EXPECT_EQ(0, drag.Message(WM_MOUSEMOVE, 0, Point(50, 50))) << "not active yet";

    // Begin takes the mouse position in client coordinates plus the grab offset, so the last
    // message's screen position is mapped into the host first.
    DWORD pos = ::GetMessagePos();
    POINT mouse = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    ::ScreenToClient(host, &mouse);
    drag.Begin(mouse.x + 5, mouse.y + 7, nullptr);  // grab offset (5, 7)
    EXPECT_EQ(1, drag.IsActive());
    EXPECT_EQ(static_cast<HWND>(host), ::GetCapture());
    // Worked: a move to (45, 53) gives 45 + 5 - 20 = 30 and 53 + 7 - 30 = 30; a move to (60, -40)
    // gives 45 and -63, and -63 is held at 0.
    struct Move {
        int x, y, wantX, wantY;
    } moves[] = {
        {45, 53, 30, 30},     // inside: mouse + grab - origin
        {0, 0, 0, 0},         // clamped to the origin
        {500, 500, 100, 50},  // clamped to the far corner
        {60, -40, 45, 0},
    };
    for (const Move& m : moves) {
        EXPECT_EQ(1, drag.Message(WM_MOUSEMOVE, 0, Point(m.x, m.y)));
        ASSERT_FALSE(log.calls.empty());
        EXPECT_EQ(0, log.calls.back().dropped);
        EXPECT_EQ(m.wantX, log.calls.back().pos.x) << m.x;
        EXPECT_EQ(m.wantY, log.calls.back().pos.y) << m.y;
        // The shown box starts at the reported position and is as wide as the callback asked, 10.
        EXPECT_EQ(m.wantX, drag.GetShown().left);
        EXPECT_EQ(m.wantX + 10, drag.GetShown().right);
    }
    // Keys do not belong to the drag and answer 0 while it runs.
    EXPECT_EQ(0, drag.Message(WM_KEYDOWN, 0, 0));
    // The drop reports once more with dropped set, at the last position, then frees the capture
    // and the shown box.
    EXPECT_EQ(1, drag.Message(WM_LBUTTONUP, 0, Point(45, 53)));
    EXPECT_EQ(1, log.calls.back().dropped);
    EXPECT_EQ(30, log.calls.back().pos.x);
    EXPECT_EQ(0, drag.IsActive());
    EXPECT_NE(static_cast<HWND>(host), ::GetCapture());
    EXPECT_EQ(-1, drag.GetShown().right) << "nothing shown after the drop";

    // Cancel: a right press ends the drag without a callback.
    drag.Begin(mouse.x, mouse.y, nullptr);
    drag.Message(WM_MOUSEMOVE, 0, Point(50, 50));
    size_t before = log.calls.size();
    // A right press during the drag answers 1 and ends the drag without another callback.
    EXPECT_EQ(1, drag.Message(WM_RBUTTONDOWN, 0, Point(50, 50)));
    EXPECT_EQ(before, log.calls.size());
    EXPECT_EQ(0, drag.IsActive());
    EXPECT_NE(static_cast<HWND>(host), ::GetCapture());
    EXPECT_EQ(-1, drag.GetShown().right);
    // After the cancel, a release no longer belongs to the drag.
    EXPECT_EQ(0, drag.Message(WM_LBUTTONUP, 0, Point(50, 50)));
    wnd.Detach();
}

class Splitter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three panes made 1 x 1 at the origin; the splitter gives them their places.
        for (int i = 0; i < 3; ++i) panes[i] = host.Child("STATIC", 10 + i, SS_BLACKRECT, 0, 0, 1, 1);
    }
    RECT PaneRect(int i)
    {
        // The pane's window rectangle in host client coordinates, for comparison with the layout.
        RECT rc;
        ::GetWindowRect(panes[i], &rc);
        ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    Host host{300, 300};
    HWND panes[3];
};

TEST_F(Splitter, LaysOutStackedPanesWithBars)
{
    CSplit split;
    split.Init(host, 1);
    split.AddWnd(panes[0], 100);
    split.AddWnd(panes[1], 200);
    split.AddWnd(panes[2], 0);
    // Area at (10, 20), 280 x 260. Each value added is the end of a pane, measured from the area's
    // top, and a 4-pixel bar is taken from the end of every pane but the last. Pane 0 runs from 20
    // to 20 + 100 - 4 = 116, pane 1 from 120 to 216, and the last from 220 to 20 + 260 = 280.
    split.SplitSize(SIZE_RESTORED, 10, 20, 280, 260);
    struct Want {
        int top, bottom;
    } want[] = {{20, 116}, {120, 216}, {220, 280}};
    for (int i = 0; i < 3; ++i) {
        RECT rc = PaneRect(i);
        EXPECT_EQ(10, rc.left) << i;
        EXPECT_EQ(290, rc.right) << i;
        EXPECT_EQ(want[i].top, rc.top) << i;
        EXPECT_EQ(want[i].bottom, rc.bottom) << i;
    }
    split.SplitSize(SIZE_MINIMIZED, 0, 0, 5, 5);
    split.SplitSize(SIZE_MAXIMIZED, 0, 0, 5, 5);
    EXPECT_EQ(10, PaneRect(0).left) << "minimised and maximised sizes are ignored";
    int ends[2] = {50, 52};
    // Ends 50 and 52 would run pane 1 from 70 to 52 + 20 - 4 = 68; the test expects a zero height
    // instead, while the ends are still stored as given.
    split.SetWndSize(ends);
    EXPECT_EQ(PaneRect(1).top, PaneRect(1).bottom) << "a pane never gets a negative size";
    int got[2] = {};
    split.GetWndSize(got);
    EXPECT_EQ(50, got[0]);
    EXPECT_EQ(52, got[1]);

    CSplit sideBySide;
    sideBySide.Init(host, 0);
    sideBySide.AddWnd(panes[0], 120);
    sideBySide.AddWnd(panes[1], 0);
    // The two-size form uses the area from (0, 0). Across, pane 0 ends at 120 - 4 = 116 and pane 1
    // fills 120 to 300, both at full height.
    sideBySide.SplitSize(SIZE_RESTORED, 300, 300);
    EXPECT_EQ(116, PaneRect(0).right);
    EXPECT_EQ(120, PaneRect(1).left);
    EXPECT_EQ(300, PaneRect(1).right);
    EXPECT_EQ(300, PaneRect(0).bottom);
}

TEST_F(Splitter, DraggingIsLimitedByTheNeighbours)
{
    CSplit split;
    split.Init(host, 1);
    split.AddWnd(panes[0], 100);
    split.AddWnd(panes[1], 200);
    split.AddWnd(panes[2], 0);
    split.SplitSize(SIZE_RESTORED, 300, 300);
    // With ends 100 and 200, the bars cover 96 to 99 and 196 to 199; y 50 is on a pane and y 100
    // is past the first bar.
    EXPECT_EQ(0, split.Split(WM_LBUTTONDOWN, 0, Point(50, 50))) << "on a pane, not a bar";
    EXPECT_EQ(0, split.Split(WM_LBUTTONDOWN, 0, Point(50, 100))) << "just past the bar";
    EXPECT_EQ(0, split.Split(WM_MOUSEMOVE, 0, Point(50, 150))) << "not dragging";
    // Each drag keeps the distance between the grab point and the bar's end, then holds the new
    // end between the previous end plus the bar and the next end minus the bar, with 0 and the
    // area's extent on the outside. For example, a grab at 3 with the end at 4, moved to 60, gives
    // 60 + 1 = 61; a grab at 294 with the end at 296, moved to 30, gives 32, which is raised to 61
    // + 4 = 65.
    struct Drag {
        int grabAt, moveTo, end0, end1;
    } drags[] = {
        {98, 250, 196, 200},  // at most the next end minus the bar
        {194, -50, 4, 200},   // at least the bar
        {3, 60, 61, 200},     // grabbed 1 pixel above the end
        {199, 400, 61, 296},  // the last boundary: the area's extent minus the bar
        {294, 30, 61, 65},    // and the previous end plus the bar
    };
    for (const Drag& d : drags) {
        ASSERT_EQ(1, split.Split(WM_LBUTTONDOWN, 0, Point(50, d.grabAt))) << d.grabAt;
        EXPECT_EQ(1, split.IsDragging());
        EXPECT_EQ(static_cast<HWND>(host), ::GetCapture());
        EXPECT_EQ(1, split.Split(WM_MOUSEMOVE, 0, Point(50, d.moveTo)));
        EXPECT_EQ(1, split.Split(WM_LBUTTONUP, 0, Point(50, d.moveTo)));
        EXPECT_EQ(0, split.IsDragging());
        EXPECT_NE(static_cast<HWND>(host), ::GetCapture());
        int ends[2];
        split.GetWndSize(ends);
        EXPECT_EQ(d.end0, ends[0]) << d.grabAt << "->" << d.moveTo;
        EXPECT_EQ(d.end1, ends[1]) << d.grabAt << "->" << d.moveTo;
    }
    // After the last drag, end 0 is 61, so pane 0 ends at 61 - 4 = 57.
    EXPECT_EQ(57, PaneRect(0).bottom) << "laid out again after the drop";
    // A release without a press does not belong to the splitter.
    EXPECT_EQ(0, split.Split(WM_LBUTTONUP, 0, Point(50, 50)));
}

}  // namespace

namespace {

// The answer depends on where the cursor really is, as the last check shows, so the test skips
// where the cursor cannot be placed.
TEST(SplitterCursor, SizingCursorOnlyOverTheHostInsideTheArea)
{
    Host host(300, 300, true);
    HWND pane = host.Child("STATIC", 10, SS_BLACKRECT, 0, 0, 1, 1);
    HWND rest = host.Child("STATIC", 11, SS_BLACKRECT, 0, 0, 1, 1);
    CSplit split;
    split.Init(host, 1);
    split.AddWnd(pane, 100);
    split.AddWnd(rest, 0);
    split.SplitSize(SIZE_RESTORED, 0, 0, 300, 200);
    POINT onBar = {50, 98};
    ::ClientToScreen(host, &onBar);
    if (!::SetCursorPos(onBar.x, onBar.y)) GTEST_SKIP() << "the cursor cannot be placed here";
    POINT now;
    ::GetCursorPos(&now);
    // SetCursorPos can succeed without moving the cursor, so the position is read back.
    if (now.x != onBar.x || now.y != onBar.y) GTEST_SKIP() << "the cursor cannot be placed here";
    // wParam names the window under the cursor; when that is a pane, the splitter answers 0.
    EXPECT_EQ(0, split.Split(WM_SETCURSOR, reinterpret_cast<WPARAM>(pane), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)))
        << "a pane passing the message up";
    EXPECT_EQ(0, split.Split(WM_SETCURSOR, reinterpret_cast<WPARAM>(host.Get()), MAKELPARAM(HTCAPTION, 0)));
    // Over the first bar in the host's client area, the splitter answers 1 and sets the
    // north-south sizing cursor.
    EXPECT_EQ(1, split.Split(WM_SETCURSOR, reinterpret_cast<WPARAM>(host.Get()), MAKELPARAM(HTCLIENT, 0)));
    EXPECT_EQ(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_SIZENS)), ::GetCursor());
    POINT below = {50, 250};  // inside the window, outside the area
    ::ClientToScreen(host, &below);
    ::SetCursorPos(below.x, below.y);
    // y 250 lies inside the window but below the 200-pixel area, so nothing is answered.
    EXPECT_EQ(0, split.Split(WM_SETCURSOR, reinterpret_cast<WPARAM>(host.Get()), MAKELPARAM(HTCLIENT, 0)));
}

}  // namespace
