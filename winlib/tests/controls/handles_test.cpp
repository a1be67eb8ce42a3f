// Making, using and dropping every wrapper leaves the process's GDI and USER object counts where
// they were (skipped where Wine does not count them).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include "winlib/CATip.h"
#include "winlib/CBtn.h"
#include "winlib/CCustBtn.h"
#include "winlib/CDc.h"
#include "winlib/CDragRect.h"
#include "winlib/CEdit.h"
#include "winlib/CHotKey.h"
#include "winlib/CListV.h"
#include "winlib/CMenu.h"
#include "winlib/CMouseEvent.h"
#include "winlib/CRadio.h"
#include "winlib/CSplit.h"
#include "winlib/CStatic.h"
#include "winlib/CTaskTray.h"
#include "winlib/CWScroll.h"
#include "winlib/CWnd.h"
#include "winlib/tests/controls/controls_host.h"
#include "winlib/tests/controls/controls_test_res.h"

namespace {

using ctltest::Host;
using ctltest::Point;

// Checks that making, using and dropping each wrapper included here leaves the process's GDI and
// USER object counts where they were. EveryWrapper builds the wrappers on a visible host, drives
// each through its image, text, drag, split, tray and message paths, and lets them all go out of
// scope. The test runs one round first to load what the process keeps for good, then compares the
// counts before and after three more rounds. The helpers hand over fresh bitmaps and icons that
// the test never frees, so the counts stay level only if the receiving wrappers free them.
HBITMAP Bitmap(int w, int h)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, w, h);
    ::ReleaseDC(nullptr, screen);
    return bmp;
}

// LoadIcon gives a shared system icon; CopyIcon turns it into one of its own that a wrapper may
// destroy, and each call makes a new one.
HICON Icon()
{
    return ::CopyIcon(::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)));
}

// Installed with SetShell for the tray round and removed after it; Notify always reports success,
// and Wait and Report do nothing.
class QuietShell : public CTaskTray::Shell
{
public:
    BOOL Notify(DWORD, void*) override { return TRUE; }
    void Wait(DWORD) override {}
    void Report(HWND, const char*) override {}
};

// Answers every drag step with a 20 x 10 box at the given position.
void DragCallback(void*, int, POINT* pos, int& x, int& y, int& w, int& h)
{
    x = pos->x;
    y = pos->y;
    w = 20;
    h = 10;
}

// One round of every wrapper on a host of its own.
void EveryWrapper()
{
    // Each round gets its own host, visible so painting and focus take place, and destroyed at the
    // end of the round with everything it holds.
    Host host(300, 200, true);
    RECT rc = {0, 0, 100, 20};
    {
        CStatic label;
        label.Create(host, 1, &rc, SS_BITMAP);
        label.SetBmp(Bitmap(8, 8));
        // A second image replaces the first, so the counts also cover what a wrapper does with the
        // image it drops.
        label.SetBmp(Bitmap(8, 8));
        CStatic icon;
        icon.Create(host, 2, &rc, SS_ICON);
        icon.SetIcon(Icon());
        CEdit edit;
        edit.Create(host, 3, 1, &rc, 0);
        CFEdit focusEdit;
        focusEdit.Create(host, 4, 0, &rc, 0);
        focusEdit.SetFocus();
        CBtn button;
        button.Create(host, 5, 1, &rc, BS_ICON);
        button.SetImage(Icon());
        button.SetImage(Icon());

        RECT listRect = {0, 30, 300, 200};
        CListV2 list;
        list.Create(host, 6, &listRect, LVS_REPORT);
        list.SetImage(::ImageList_Create(16, 16, ILC_COLOR32, 2, 2), 0);
        list.SetLImage(IDB_CT_STRIP, CLR_NONE);
        list.SetExStyle(0x01 | 0x10);
        list.AddClm(0, 100, 0, "Name");
        for (int i = 0; i < 5; ++i) list.AddItem(i, 0, "item %d", i);
        list.SetSelect(2);
        // A bitmap, then the transparent text, then a bitmap again: each switch drops what was set
        // before.
        list.SetBkImg(Bitmap(4, 4));
        list.SetBkImg(CString("transparent"));
        list.SetBkImg(Bitmap(4, 4));
        ::UpdateWindow(list);

        CATip tip;
        tip.Init(host, 1, 100);
        tip.SetText("tip");
        POINT at = {10, 10};
        tip.ShowTip("tip", &at);
        tip.HideTip();

        CMenu menu;
        menu.CreatePopupMenu();
        menu.SetImage(IDB_CT_STRIP, CLR_NONE);
        menu.InsertMenuA(0, 1, 10, "!%1&Open");
        menu.AddIcon(Icon());
        menu.Check(10, 1);
        {
            HDC screen = ::GetDC(nullptr);
            HDC mem = ::CreateCompatibleDC(screen);
            HBITMAP bmp = ::CreateCompatibleBitmap(screen, 100, 19);
            HGDIOBJ old = ::SelectObject(mem, bmp);
            // Only the item data is fetched, since it is what the owner-draw calls below are given
            // to find the item.
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_DATA;
            ::GetMenuItemInfoA(menu, 10, FALSE, &info);
            DRAWITEMSTRUCT draw = {};
            draw.CtlType = ODT_MENU;
            draw.itemState = ODS_CHECKED | ODS_SELECTED;
            draw.hDC = mem;
            draw.rcItem = RECT{0, 0, 100, 19};
            draw.itemData = info.dwItemData;
            // Drawn once checked and selected, once grayed, then measured, all on a memory DC that
            // is restored and freed afterwards.
            CMenuDrawItem(host, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
            draw.itemState = ODS_GRAYED;
            CMenuDrawItem(host, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
            MEASUREITEMSTRUCT measure = {};
            measure.CtlType = ODT_MENU;
            measure.itemData = info.dwItemData;
            CMenuDrawItem(host, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            ::SelectObject(mem, old);
            ::DeleteObject(bmp);
            ::DeleteDC(mem);
            ::ReleaseDC(nullptr, screen);
        }

        CCustBtn custom;
        custom.Init(host, 16, 16, 1);
        custom.SetIcon(Icon(), Icon());
        custom.SetIcon(Icon(), Icon());
        CWnd wnd;
        wnd.Attach(host);
        CDragRect drag;
        drag.Init(0, 0, 300, 200, &wnd, DragCallback);
        // A full drag: begin, two moves and a release.
        drag.Begin(0, 0, nullptr);
        drag.Message(WM_MOUSEMOVE, 0, Point(20, 20));
        drag.Message(WM_MOUSEMOVE, 0, Point(40, 30));
        drag.Message(WM_LBUTTONUP, 0, Point(40, 30));
        wnd.Detach();

        CSplit split;
        split.Init(host, 0);
        split.AddWnd(label, 100);
        split.AddWnd(edit, 0);
        // Press at 98, just before the first pane's end at 100, move to 120 and release.
        split.Split(WM_LBUTTONDOWN, 0, Point(98, 5));
        split.Split(WM_MOUSEMOVE, 0, Point(120, 5));
        split.Split(WM_LBUTTONUP, 0, Point(120, 5));

        QuietShell shell;
        CTaskTray::SetShell(&shell);
        {
            // The tray lives in its own block so it is gone before SetShell(nullptr) runs.
            CTaskTray tray;
            tray.Init(host, 1, 1, "tip");
            tray.Set(Icon(), "tip 2");
        }
        CTaskTray::SetShell(nullptr);

        CHotKey key;
        key.Init(host, 0x61, MOD_CONTROL | MOD_SHIFT, VK_F11);
        CWScroll bar;
        bar.Init(host, 1, 0, 100, 10, 5);
        CWFLScroll flat;
        flat.Init(host, 0, 0, 100, 10, 5);
        CMouseEvent mouse;
        mouse.Init(host, 100);
        mouse.MouseMessage(WM_MOUSEMOVE, 0, Point(1, 1));
        CRadio2 radio;
        radio.Init(host);
        ctltest::Drain();
    }
    // A second drain after the block lets messages posted during the destructors run before
    // anything is counted.
    ctltest::Drain();
}

TEST(WrapperHandles, EveryWrapperGivesBackWhatItMade)
{
    // The first round loads what the process keeps for good (classes, fonts, the tip class); it
    // runs everywhere, so every wrapper's whole life is exercised even where nothing is counted.
    EveryWrapper();
    // A zero GDI count means the platform does not count objects, as under Wine; then there is
    // nothing to compare.
    if (ctltest::GdiCount() == 0) GTEST_SKIP() << "GDI object count not available here";
    DWORD gdi = ctltest::GdiCount(), user = ctltest::UserCount();
    // Three rounds after the baseline, so a leak of even one object per round moves the count.
    for (int i = 0; i < 3; ++i) EveryWrapper();
    EXPECT_EQ(gdi, ctltest::GdiCount());
    // USER objects are compared only when the platform counts them.
    if (user != 0) EXPECT_EQ(user, ctltest::UserCount());
}

}  // namespace
