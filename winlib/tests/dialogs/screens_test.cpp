// Screenshot fixture, not run by the suite: shows the colour dialog, message boxes and the small
// controls for a few seconds each so a person can capture the screen (run with --gtest_also_run_disabled_tests).
#include <gtest/gtest.h>
#include <windows.h>
#include "winlib/CApp.h"
#include "winlib/CColorDlg.h"
#include "winlib/CMessageBox.h"
#include "winlib/CChk.h"
#include "winlib/CColCtl.h"
#include "winlib/CComb.h"
#include "winlib/CDragListV.h"
#include "winlib/CHotKeyCtl.h"
#include "winlib/CIPCtl.h"
#include "winlib/CIconBtn.h"
#include "winlib/CList.h"
#include "winlib/CProgress.h"
#include "winlib/CRebar.h"
#include "winlib/CScroll.h"
#include "winlib/CSpin.h"
#include "winlib/CStat.h"
#include "winlib/CTab.h"
#include "winlib/CTool.h"
#include "winlib/CTrack.h"
#include "winlib/CTree.h"
#include "winlib/tests/window/framework_test_util.h"
#include "winlib/tests/dialogs/dialogs_test_util.h"

namespace {

// How long each screen stays up before it is answered or torn down.
const int kShowMs = 4000;

// Waits for whichever dialog the test thread shows, leaves it on screen, then posts Cancel, OK and
// No in turn, because the colour dialog and the different message boxes each end on one of these.
// The Driver's CloseAll then closes anything still open.
void CloseAfter(DWORD thread)
{
    if (HWND dialog = dlgtest::WaitDialog(thread, nullptr, 15000)) {
        ::Sleep(kShowMs);
        dlgtest::Press(dialog, IDCANCEL);
        dlgtest::Press(dialog, IDOK);
        dlgtest::Press(dialog, IDNO);
    }
}

TEST(Screens, DISABLED_ColourDialog)
{
    CApp app;
    CColorDlg dlg(nullptr, "", 1);
    dlg.SetColor(64, 160, 220, 200);
    // The Driver starts before DoModal so that its helper runs during the modal loop. It is joined
    // when the test ends, after DoModal has returned.
    dlgtest::Driver driver(CloseAfter);
    dlg.DoModal();
}

TEST(Screens, DISABLED_MessageBoxes)
{
    {
        // Each box gets its own block, so its Driver joins before the next box is shown and no
        // helper finds the wrong box.
        dlgtest::Driver driver(CloseAfter);
        CMessageYNBox(nullptr, "設定ファイル %s を上書きしますか?", "Fxlink.set");
    }
    {
        dlgtest::Driver driver(CloseAfter);
        CMessageEBox(nullptr, "Cannot open the settings file %s.", "Fxlink.set");
    }
    {
        dlgtest::Driver driver(CloseAfter);
        CMessageMemEBox(nullptr);
    }
}

RECT R(int x, int y, int w, int h)
{
    // Turns a position and size into edges. For example, R(4, y, 120, 20) gives left 4, top y,
    // right 124 and bottom y + 20.
    return RECT{x, y, x + w, y + h};
}

TEST(Screens, DISABLED_SmallControls)
{
    CApp app;
    HWND host = ::CreateWindowA("STATIC", "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                nullptr, nullptr, nullptr);
    ::SetWindowLongA(host, GWL_STYLE, ::GetWindowLongA(host, GWL_STYLE) | WS_CLIPCHILDREN);
    CTool tool;
    tool.Create(host, 1, 24);
    // One image list is shared by the toolbar and the combo. Icon 0 is the application icon and
    // icon 1 the warning icon, which is why "Bold" and the first combo item show the warning.
    HIMAGELIST images = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 0);
    ::ImageList_AddIcon(images, ::LoadIconA(nullptr, IDI_APPLICATION));
    ::ImageList_AddIcon(images, ::LoadIconA(nullptr, IDI_WARNING));
    tool.SetImage(images, 0);
    tool.AddButton(101, 0, "Open", CTool::Button);
    tool.AddSeparator();
    tool.AddButton(102, 1, "Bold", CTool::Check);
    tool.SetCheck(102, 1);
    tool.AddMenu(103, 0, "More", nullptr);
    CRebar rebar;
    rebar.Create(host, 2, 0);
    rebar.AddToolBand(1, tool, 200, 0);
    // Everything below the rebar starts 4 pixels under its height. The left column is at x 4, and
    // the others at x 130, 290 and 460.
    int y = rebar.GetHeight() + 4;
    RECT r = R(4, y, 120, 20);
    CChk chk;
    chk.Create(host, 3, "チェック / Check", &r, 0);
    chk.SetCheck(1);
    r = R(4, y + 24, 120, 80);
    CList list;
    list.Create(host, 4, &r, 0);
    list.AddStr("一つ目");
    list.AddStr("second");
    list.SetSelect(1);
    r = R(4, y + 110, 120, 120);
    CComb combo;
    combo.Create(host, 5, &r, 2, 0);
    combo.SetImage(images, 1);
    combo.AddItem(-1, 1, "警告");
    combo.AddItem(-1, 0, "app");
    combo.SetSelect(0);
    r = R(130, y, 150, 26);
    CTrack track;
    track.Create(host, 6, &r, 0, 0);
    track.SetRange(0, 10);
    track.SetPos(4);
    r = R(130, y + 30, 60, 22);
    CSpinEdit spin;
    spin.Create(host, 7, 8, &r, 0);
    spin.SetRange(0, 99);
    spin.SetPos(42);
    r = R(130, y + 58, 150, 16);
    CScroll bar;
    bar.Create(host, 9, &r, 0, 0);
    bar.SetRange(0, 100, 10);
    bar.SetPos(30);
    r = R(130, y + 80, 150, 16);
    CProgress progress;
    progress.Create(host, 10, &r, 0);
    progress.SetRange(0, 10);
    progress.SetPos(7);
    r = R(130, y + 100, 150, 22);
    CIPCtl ip;
    ip.Create(host, 11, &r, 0);
    ip.SetIP(MAKEIPADDRESS(192, 168, 0, 1));
    r = R(130, y + 126, 150, 22);
    CHotKeyCtl key;
    key.Create(host, 12, &r, 0);
    key.SetHotKey('K', HOTKEYF_CONTROL);
    r = R(130, y + 152, 32, 32);
    CIconBtn icon;
    icon.Create(host, 13, &r, 1);
    // CopyIcon gives the button icon handles of its own instead of the shared system icons that
    // LoadIconA returns.
    icon.SetIcon(::CopyIcon(::LoadIconA(nullptr, IDI_WARNING)), ::CopyIcon(::LoadIconA(nullptr, IDI_APPLICATION)));
    r = R(290, y, 160, 110);
    CTabDlg tab;
    tab.Create(host, 14, &r, 0);
    // The pages are created as hidden children of the host, without WS_VISIBLE, and are handed to
    // the tab control.
    HWND page = ::CreateWindowA("STATIC", "ページ / page", WS_CHILD, 0, 0, 10, 10, host, nullptr, nullptr, nullptr);
    tab.AddItem("タブ", page);
    tab.AddItem("Tab 2", ::CreateWindowA("STATIC", "two", WS_CHILD, 0, 0, 10, 10, host, nullptr, nullptr, nullptr));
    tab.SetSelect(0);
    r = R(290, y + 116, 160, 110);
    CTree tree;
    tree.Create(host, 15, &r, 0);
    HTREEITEM root = tree.AddItem(nullptr, nullptr, -1, -1, "ルート", 0);
    tree.AddItem(root, nullptr, -1, -1, "leaf", 0);
    tree.Expand(root, 1);
    r = R(460, y, 160, 10);
    CGraColCtl gra;
    gra.Create(host, 16, &r);
    gra.SetColors(RGB(0, 0, 0), RGB(255, 0, 0));
    gra.SetPos(128);
    r = R(460, y + 16, 160, 60);
    CFullGraColCtl hue;
    hue.Create(host, 17, &r);
    r = R(460, y + 82, 160, 10);
    CColWbGrCtl bright;
    bright.Create(host, 18, &r);
    bright.SetColor(RGB(40, 120, 200));
    bright.SetPos(120);
    r = R(460, y + 98, 40, 40);
    CColCtl swatch;
    swatch.Create(host, 19, &r);
    swatch.SetColor(0x80C87828, 1);
    r = R(460, y + 146, 160, 100);
    CDragListV drag;
    drag.Create(host, 20, &r, LVS_REPORT);
    drag.AddClm(0, 140, 0, "ドラッグ");
    drag.AddItem(0, -1, "item");
    drag.SetSelect(0);
    CStat status;
    status.Create(host, 21, 0);
    // The first part ends at 200. The -1 edge is the status bar control's way of letting the last
    // part run to the right side.
    int parts[] = {200, -1};
    status.SetParts(2, parts);
    status.SetText(0, "状態 / status");
    status.SetText(1, "%d items", 3);
    // No modal loop runs here, so the test pumps the queue itself in 20 ms steps. The unsigned
    // subtraction stays correct even if the tick count wraps.
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < kShowMs) fwtest::DrainQueue(), ::Sleep(20);
    ::DestroyWindow(host);
}

}  // namespace
