// The thin control wrappers: each made on a hidden host, its members checked against what the
// control itself reports, its change notifications recognised, and no handle left behind.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "winlib/CAnim.h"
#include "winlib/CApp.h"
#include "winlib/CCTip.h"
#include "winlib/CChk.h"
#include "winlib/CColCtl.h"
#include "winlib/CComb.h"
#include "winlib/CDlg.h"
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

namespace {

// Holds the wParam of every WM_COMMAND that reaches a Host window, in arrival order. Tests read
// LOWORD as the control id and HIWORD as the notification code, and the size of the vector tells
// whether a click produced a command at all.
std::vector<WPARAM> g_commands;

// Records WM_COMMAND and then passes every message to DefWindowProcA, including the recorded ones,
// so the host otherwise acts as a plain window.
LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND) g_commands.push_back(wParam);
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Parent window for the controls under test. No WS_VISIBLE is given and ShowWindow is never
// called, so it stays hidden. Destroying it in the destructor also destroys any child windows
// still attached to it.
class Host
{
public:
    Host()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        // A second Host in the same process gets a failing RegisterClassA because the name is
        // already taken. The result is ignored, so CreateWindowA keeps using the first
        // registration, which has the same window procedure.
        wc.lpszClassName = "GroveSmallControlsHost";
        ::RegisterClassA(&wc);
        m_hwnd = ::CreateWindowA(wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        // Cleared after the window exists, so commands left over from an earlier test in this
        // process are not counted against this one.
        g_commands.clear();
    }
    ~Host() { ::DestroyWindow(m_hwnd); }
    HWND Get() const { return m_hwnd; }

private:
    HWND m_hwnd;
};

// Turns a position and a size into RECT edges. For example, Rect(0, 30, 100, 80) gives {0, 30,
// 100, 110}.
RECT Rect(int x, int y, int w, int h)
{
    return RECT{x, y, x + w, y + h};
}

// Sends a press and then a release at a client point with SendMessageA, so the control has handled
// both before Click returns. No mouse movement or capture takes place.
void Click(HWND hwnd, int x, int y)
{
    ::SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// gtest calls TearDown before it destroys the fixture, so DrainQueue runs while both host and app
// still exist. Members are built in declaration order and destroyed in reverse, which means the
// host window goes before app.
class SmallControls : public ::testing::Test
{
protected:
    void TearDown() override { fwtest::DrainQueue(); }
    CApp app;
    Host host;
};

// The checkbox reports its own id 10, and GetClick answers by comparing ids: 10 matches, 11 does
// not.
TEST_F(SmallControls, CheckBoxListAndCombo)
{
    CChk chk;
    RECT r = Rect(0, 0, 80, 20);
    chk.Create(host.Get(), 10, "Keep", &r, 0);
    EXPECT_EQ(chk.GetCheck(), 0);
    chk.SetCheck(1);
    EXPECT_EQ(chk.GetCheck(), 1);
    EXPECT_EQ(std::string(chk.GetText()), "Keep");
    EXPECT_TRUE(chk.GetClick(10));
    EXPECT_FALSE(chk.GetClick(11));

    CList list;
    r = Rect(0, 30, 100, 80);
    list.Create(host.Get(), 11, &r, 0);
    // AddStr takes a printf-style format and returns the new index. "%s-%d" with "a", 1 lands at
    // 0, and "100%%" is the second item at index 1.
    EXPECT_EQ(list.AddStr("%s-%d", "a", 1), 0);
    EXPECT_EQ(list.AddStr("100%%"), 1);
    list.SetSelect(1);
    list.SetStr(1, "changed");
    EXPECT_EQ(std::string(list.GetStr(1)), "changed");
    EXPECT_EQ(list.GetSelect(), 1) << "replacing the text keeps the selection";
    // An index past the end yields an empty string rather than a failure.
    EXPECT_EQ(std::string(list.GetStr(5)), "");
    // Preset to -2 so the test can see that GetChange writes the selection (1). LBN_DBLCLK is not
    // accepted as a change.
    int item = -2;
    EXPECT_TRUE(list.GetChange(11, LBN_SELCHANGE, &item));
    EXPECT_EQ(item, 1);
    EXPECT_FALSE(list.GetChange(11, LBN_DBLCLK, &item));
    list.DelStr(0);
    EXPECT_EQ(list.GetCount(), 1);
    list.Clear();
    // Clear also drops the selection, so GetSelect answers -1.
    EXPECT_EQ(list.GetSelect(), -1);

    CComb0 combo;
    r = Rect(0, 120, 100, 100);
    combo.Create(host.Get(), 12, &r, CBS_DROPDOWNLIST);
    // "one" is appended at 0, then AddItem(0, "zero") inserts in front of it, moving "one" to
    // index 1. SearchItem ignores case, so "ONE" finds 1 and "two" gives -1.
    combo.AddItem("one");
    combo.AddItem(0, "zero");
    EXPECT_EQ(combo.SearchItem("ONE"), 1);
    EXPECT_EQ(combo.SearchItem("two"), -1);
    combo.SetSelect(1);
    EXPECT_TRUE(combo.GetChange(12, CBN_SELCHANGE, &item));
    EXPECT_EQ(item, 1);
    // GetEditChange accepts CBN_EDITCHANGE for id 12 even on a CBS_DROPDOWNLIST box.
    EXPECT_TRUE(combo.GetEditChange(12, CBN_EDITCHANGE));

    CComb images;
    r = Rect(120, 0, 100, 100);
    images.Create(host.Get(), 13, &r, 2, 0);
    images.SetImage(::ImageList_Create(16, 16, ILC_COLOR32, 4, 0), 0);
    // Appending with -1 puts "pic" at 0 with image 3, and the plain overload puts "plain" at 1.
    // Deleting item 0 then leaves a count of 1.
    EXPECT_EQ(images.AddItem(-1, 3, "pic"), 0);
    EXPECT_EQ(images.AddItem(-1, "plain"), 1);
    EXPECT_EQ(images.GetImage(0), 3);
    EXPECT_EQ(std::string(images.GetText(1)), "plain");
    EXPECT_EQ(images.SearchItem("PLAIN"), 1);
    images.DelItem(0);
    EXPECT_EQ(images.GetCount(), 1);
}

TEST_F(SmallControls, TabsShowTheirPages)
{
    CTabDlg tab;
    RECT r = Rect(0, 0, 300, 200);
    tab.Create(host.Get(), 20, &r, 0);
    // Neither page is created with WS_VISIBLE, so any visibility must come from the tab switching
    // pages.
    HWND one = ::CreateWindowA("STATIC", "one", WS_CHILD, 0, 0, 10, 10, host.Get(), nullptr, nullptr, nullptr);
    HWND two = ::CreateWindowA("STATIC", "two", WS_CHILD, 0, 0, 10, 10, host.Get(), nullptr, nullptr, nullptr);
    EXPECT_EQ(tab.AddItem("One", one), 0);
    EXPECT_EQ(tab.AddItem("Two", two), 1);
    // Qualified with CTab:: to reach the base overload, which adds a tab with no page and stores
    // the value 42 at index 2.
    EXPECT_EQ(tab.CTab::AddItem(-1, "Three", -1, 42), 2);
    EXPECT_EQ(tab.GetVal(2), 42);
    tab.SetSelect(1);
    EXPECT_FALSE(::IsWindowVisible(one) && ::GetWindowLongA(one, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(::GetWindowLongA(two, GWL_STYLE) & WS_VISIBLE);
    RECT area, placed;
    // The shown page is sized to the tab's area: its client width equals area.right - area.left.
    tab.GetRect(&area);
    ::GetClientRect(two, &placed);
    EXPECT_EQ(placed.right, area.right - area.left);
    // TCM_SETCURSEL changes the selection without sending TCN_SELCHANGE. This hand-built header
    // stands in for that notification, and GetChange then reads the current selection 0, shows
    // page one and hides page two.
    NMHDR change = {tab, 20, static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageA(tab, TCM_SETCURSEL, 0, 0);
    int item = -1;
    EXPECT_TRUE(tab.GetChange(&change, &item));
    EXPECT_EQ(item, 0);
    EXPECT_TRUE(::GetWindowLongA(one, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongA(two, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(SmallControls, TreeItemsValuesAndLabelEdit)
{
    // Rejects a label edit only when the new text is exactly "no".
    struct Tree : CTree {
        int OnEndLabelEdit(HTREEITEM, const char* text) override { return std::string(text) != "no"; }
    } tree;
    RECT r = Rect(0, 0, 200, 200);
    tree.Create(host.Get(), 30, &r, TVS_EDITLABELS);
    // root has no parent and value 7; leaf goes under root with value 8. GetChild(root) must then
    // be leaf.
    HTREEITEM root = tree.AddItem(nullptr, nullptr, -1, -1, "root", 7);
    HTREEITEM leaf = tree.AddItem(root, nullptr, -1, -1, "leaf", 8);
    EXPECT_EQ(tree.GetCount(), 2);
    EXPECT_EQ(std::string(tree.GetText(leaf)), "leaf");
    EXPECT_EQ(tree.GetVal(root), 7);
    EXPECT_EQ(tree.GetChild(root), leaf);
    tree.SetSelect(leaf);
    EXPECT_EQ(tree.GetSelect(), leaf);
    // The drop highlight is tracked separately from the selection: leaf stays selected while root
    // is drop-highlighted.
    tree.SetDropHilit(root);
    EXPECT_EQ(tree.GetDropHilit(), root);
    // A faked TVN_ENDLABELEDITA. LabelEdit returns the override's verdict, FALSE for "no" and TRUE
    // for "yes", while a null pszText, meaning a cancelled edit, gives FALSE.
    NMTVDISPINFOA edit = {};
    edit.hdr = {tree, 30, static_cast<UINT>(TVN_ENDLABELEDITA)};
    edit.item.hItem = leaf;
    edit.item.pszText = const_cast<char*>("no");
    EXPECT_EQ(tree.LabelEdit(&edit.hdr), FALSE);
    edit.item.pszText = const_cast<char*>("yes");
    EXPECT_EQ(tree.LabelEdit(&edit.hdr), TRUE);
    edit.item.pszText = nullptr;
    EXPECT_EQ(tree.LabelEdit(&edit.hdr), FALSE) << "a cancelled edit";
}

TEST_F(SmallControls, RangesPositionsAndChanges)
{
    CTrack track;
    RECT r = Rect(0, 0, 150, 30);
    track.Create(host.Get(), 40, &r, 0, 0);
    track.SetRange(0, 50);
    // 60 is past the range 0..50, so the position is held at 50.
    track.SetPos(60);
    EXPECT_EQ(track.GetPos(), 50);
    int pos = -1;
    // lParam must be the trackbar's own handle. With 0, the sign of a window's standard scroll
    // bar, the message is not taken as a change.
    EXPECT_TRUE(track.GetChange(WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(static_cast<HWND>(track)), &pos));
    EXPECT_EQ(pos, 50);
    EXPECT_FALSE(track.GetChange(WM_HSCROLL, TB_ENDTRACK, 0, &pos));

    CSpinEdit spin;
    r = Rect(0, 40, 60, 20);
    spin.Create(host.Get(), 41, 42, &r, 0);
    spin.SetRange(1, 9);
    spin.SetPos(5);
    EXPECT_EQ(std::string(spin.GetText()), "5");
    // "12" typed into a 1..9 range reads back as 9. The EN_CHANGE notification is matched against
    // id 41.
    spin.SetText("12");
    EXPECT_EQ(spin.GetPos(), 9) << "typed numbers are held in the range";
    EXPECT_TRUE(spin.GetChange(41, EN_CHANGE, &pos));
    EXPECT_EQ(pos, 9);
    // Disabling the pair also disables the spin buddy, which GetSpin returns.
    spin.Enable(0);
    EXPECT_FALSE(::IsWindowEnabled(spin.GetSpin()));

    CScroll bar;
    r = Rect(0, 70, 150, 16);
    bar.Create(host.Get(), 43, &r, 0, 0);
    // The third argument is the page size of 10. SetPos(150) is then held at 100.
    bar.SetRange(0, 100, 10);
    bar.SetPos(150);
    EXPECT_EQ(bar.GetPos(), 100);
    LPARAM self = reinterpret_cast<LPARAM>(static_cast<HWND>(bar));
    // SB_LINEDOWN at 100 cannot move, so GetChange answers false. SB_PAGEUP moves one page, 100 -
    // 10 = 90.
    EXPECT_FALSE(bar.GetChange(WM_HSCROLL, SB_LINEDOWN, self)) << "already at the end";
    EXPECT_TRUE(bar.GetChange(WM_HSCROLL, SB_PAGEUP, self));
    EXPECT_EQ(bar.GetPos(), 90);
    SCROLLINFO info = {sizeof info, SIF_RANGE};
    ::GetScrollInfo(bar, SB_CTL, &info);
    // The control's nMax is stored as max + page - 1 = 100 + 10 - 1 = 109. Windows limits the
    // thumb to nMax - nPage + 1 = 100, so the full range stays reachable.
    EXPECT_EQ(info.nMax, 109);

    CProgress progress;
    r = Rect(0, 90, 150, 16);
    progress.Create(host.Get(), 44, &r, 0);
    progress.SetRange(0, 10);
    // Two steps of 3 from the low end 0 give position 6.
    progress.SetStep(3);
    progress.StepIt();
    progress.StepIt();
    EXPECT_EQ(progress.GetPos(), 6);
}

TEST_F(SmallControls, AddressHotKeyStatusTipAndAnimation)
{
    CIPCtl ip;
    RECT r = Rect(0, 0, 150, 22);
    ip.Create(host.Get(), 50, &r, 0);
    EXPECT_TRUE(ip.IsBlank());
    ip.SetIP(MAKEIPADDRESS(192, 168, 1, 20));
    DWORD address = 0;
    // GetIP returns the number of filled fields, 4 once every octet is set.
    EXPECT_EQ(ip.GetIP(&address), 4);
    EXPECT_EQ(address, static_cast<DWORD>(MAKEIPADDRESS(192, 168, 1, 20)));
    // A faked IPN_FIELDCHANGED for field 2. GetChange copies iField out.
    NMIPADDRESS field = {};
    field.hdr = {ip, 50, static_cast<UINT>(IPN_FIELDCHANGED)};
    field.iField = 2;
    int which = -1;
    EXPECT_TRUE(ip.GetChange(&field.hdr, &which));
    EXPECT_EQ(which, 2);

    CHotKeyCtl key;
    r = Rect(0, 30, 150, 22);
    key.Create(host.Get(), 51, &r, 0);
    WORD vk = 0, mods = 0;
    // Before SetHotKey no key is set, so GetHotKey answers false.
    EXPECT_FALSE(key.GetHotKey(&vk, &mods));
    key.SetHotKey('K', HOTKEYF_CONTROL);
    EXPECT_TRUE(key.GetHotKey(&vk, &mods));
    EXPECT_EQ(vk, 'K');
    EXPECT_EQ(mods, HOTKEYF_CONTROL);

    CStat status;
    status.Create(host.Get(), 52, 0);
    // The first part ends at x = 100, and -1 stretches the second part to the right edge.
    int rights[] = {100, -1};
    status.SetParts(2, rights);
    EXPECT_EQ(status.GetParts(), 2);
    status.SetText(1, "%d files", 3);
    char text[64] = {};
    ::SendMessageA(status, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "3 files");
    EXPECT_GT(status.GetHeight(), 0);

    CCTip tip;
    tip.Create(host.Get(), 54, 0);
    HWND target =
        ::CreateWindowA("STATIC", "t", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, host.Get(), nullptr, nullptr, nullptr);
    // AttachTip adds one tool for the target. ShowTip adds a second one for the floating tip, and
    // DetachTip removes only the target's tool, leaving the count at 1.
    EXPECT_TRUE(tip.AttachTip(target, "hello"));
    EXPECT_EQ(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    POINT at = {50, 50};
    tip.ShowTip("shown", &at);
    EXPECT_EQ(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    tip.HideTip();
    tip.DetachTip(target);
    EXPECT_EQ(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);

    CAnim anim;
    r = Rect(0, 60, 40, 40);
    anim.Create(host.Get(), 53, &r, 0);
    EXPECT_TRUE(anim.IsValid());
    // A clip file that does not exist makes SetAnim answer 0.
    EXPECT_EQ(anim.SetAnim("no-such-clip.avi"), 0);
}

TEST_F(SmallControls, IconButtonToolBarAndRebarReportClicks)
{
    CIconBtn toggle;
    RECT r = Rect(0, 0, 32, 32);
    toggle.Create(host.Get(), 60, &r, 1);
    toggle.SetIcon(::CopyIcon(::LoadIconA(nullptr, IDI_APPLICATION)), ::CopyIcon(::LoadIconA(nullptr, IDI_WARNING)));
    // Only a 16x16 area counts as a hit: (20, 20) sends nothing, while (4, 4) does. Three hits
    // give 3 commands and toggle the check 0 to 1 to 0 to 1.
    toggle.SetHitSize(16, 16);
    Click(toggle, 20, 20);
    EXPECT_TRUE(g_commands.empty()) << "outside the hit size";
    Click(toggle, 4, 4);
    Click(toggle, 4, 4);
    Click(toggle, 4, 4);
    EXPECT_EQ(g_commands.size(), 3u);
    EXPECT_EQ(toggle.GetCheck(), 1);
    EXPECT_TRUE(toggle.GetClick(60));
    g_commands.clear();

    CTool tool;
    tool.Create(host.Get(), 61, 24);
    tool.SetImage(::ImageList_Create(16, 16, ILC_COLOR32, 4, 4), 0);
    tool.AddButton(101, 0, "Open", CTool::Button);
    tool.AddSeparator();
    tool.AddButton(102, 1, "Bold", CTool::Check);
    HWND edit = ::CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host.Get(), nullptr, nullptr, nullptr);
    tool.AddControl(edit, 60);
    // Two 24-wide buttons, an 8-wide separator and the 60-wide control: 24 + 8 + 24 + 60 = 116.
    EXPECT_EQ(tool.GetWidth(), 24 + 8 + 24 + 60);
    // AddControl reparents the edit into the toolbar.
    EXPECT_EQ(::GetParent(edit), static_cast<HWND>(tool));
    Click(tool, 5, 5);
    // x = 24 + 8 + 5 = 37 falls inside the second button, which sits after the separator. Being a
    // check button, it is checked by the click.
    Click(tool, 24 + 8 + 5, 5);
    ASSERT_EQ(g_commands.size(), 2u);
    EXPECT_EQ(LOWORD(g_commands[0]), 101);
    EXPECT_EQ(LOWORD(g_commands[1]), 102);
    EXPECT_EQ(tool.GetCheck(102), 1);
    tool.EnableButton(101, 0);
    Click(tool, 5, 5);
    EXPECT_EQ(g_commands.size(), 2u) << "a disabled button does not click";
    EXPECT_TRUE(tool.GetClick(102));
    EXPECT_FALSE(tool.GetClick(103));

    CRebar rebar;
    rebar.Create(host.Get(), 62, 0);
    HWND box = ::CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host.Get(), nullptr, nullptr, nullptr);
    // The tool band gets id 7 and the "Find" band id 8. The final 1 on the second band shows up as
    // newLine 1 in GetBandPos.
    EXPECT_TRUE(rebar.AddToolBand(7, tool, 150, 0));
    EXPECT_TRUE(rebar.AddBand(8, box, "Find", 120, 20, 1));
    CRebar::BPos pos[4] = {};
    ASSERT_EQ(rebar.GetBandPos(pos, 4), 2);
    EXPECT_EQ(pos[0].id, 7u);
    EXPECT_EQ(pos[1].newLine, 1);
    // SetBandPos puts the bands in list order and applies each entry's newLine flag, so band 8
    // comes first and loses its line break.
    CRebar::BPos swapped[2] = {{8, 100, 0}, {7, 140, 0}};
    rebar.SetBandPos(swapped, 2);
    ASSERT_EQ(rebar.GetBandPos(pos, 4), 2);
    EXPECT_EQ(pos[0].id, 8u);
    EXPECT_EQ(pos[1].id, 7u);
    EXPECT_EQ(pos[0].newLine, 0);
}

TEST_F(SmallControls, ColourControlsPickValues)
{
    CGraColCtl bar;
    RECT r = Rect(0, 0, 256, 10);
    // A 256-wide black-to-red bar: a click on the last pixel, x = 255, reports 255. GetChange is
    // fed from the recorded command's id and code.
    bar.Create(host.Get(), 70, &r);
    bar.SetColors(RGB(0, 0, 0), RGB(255, 0, 0));
    Click(bar, 255, 5);
    int value = -1;
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_TRUE(bar.GetChange(LOWORD(g_commands[0]), HIWORD(g_commands[0]), &value));
    EXPECT_EQ(value, 255);
    CFullGraColCtl hue;
    r = Rect(0, 20, 120, 40);
    hue.Create(host.Get(), 71, &r);
    // The top-left corner of the full hue control gives pure red.
    Click(hue, 0, 0);
    EXPECT_TRUE(hue.GetChange(71, CColCtlChange, &value));
    EXPECT_EQ(static_cast<COLORREF>(value), RGB(255, 0, 0));
    CColCtl swatch;
    r = Rect(0, 70, 20, 20);
    swatch.Create(host.Get(), 72, &r);
    size_t before = g_commands.size();
    // A plain swatch sends no WM_COMMAND when clicked.
    Click(swatch, 5, 5);
    EXPECT_EQ(g_commands.size(), before) << "a swatch picks nothing";
}

// Making and dropping every wrapper leaves the process's GDI and USER object counts as they were.
TEST_F(SmallControls, NoHandlesLeftBehind)
{
    // All wrappers live in an inner scope, so every destructor has run before DrainQueue. The test
    // frees none of the image lists or icons it hands over, so the counts can only match if the
    // wrappers release them.
    auto round = [this] {
        RECT r = Rect(0, 0, 100, 30);
        {
            CChk a;
            a.Create(host.Get(), 1, "x", &r, 0);
            CList b;
            b.Create(host.Get(), 2, &r, 0);
            CComb c;
            c.Create(host.Get(), 3, &r, 1, 0);
            c.SetImage(::ImageList_Create(16, 16, ILC_COLOR32, 1, 0), 0);
            CTabDlg d;
            d.Create(host.Get(), 4, &r, 0);
            CTree e;
            e.Create(host.Get(), 5, &r, 0);
            e.SetImage(::ImageList_Create(16, 16, ILC_COLOR32, 1, 0), 0);
            CTool f;
            f.Create(host.Get(), 6, 24);
            f.AddButton(1, 0, "t", CTool::Button);
            CRebar g;
            g.Create(host.Get(), 7, 0);
            CStat h;
            h.Create(host.Get(), 8, 0);
            CSpinEdit i;
            i.Create(host.Get(), 9, 10, &r, 0);
            CScroll j;
            j.Create(host.Get(), 11, &r, 1, 0);
            CTrack k;
            k.Create(host.Get(), 12, &r, 0, 0);
            CProgress l;
            l.Create(host.Get(), 13, &r, 0);
            CAnim m;
            m.Create(host.Get(), 14, &r, 0);
            CIPCtl n;
            n.Create(host.Get(), 15, &r, 0);
            CHotKeyCtl o;
            o.Create(host.Get(), 16, &r, 0);
            CIconBtn p;
            p.Create(host.Get(), 17, &r, 0);
            p.SetIcon(::CopyIcon(::LoadIconA(nullptr, IDI_APPLICATION)), nullptr);
            CCTip q;
            q.Create(host.Get(), 20, 0);
            CFullGraColCtl s;
            s.Create(host.Get(), 18, &r);
            ::UpdateWindow(s);
            CColWbGrCtl t;
            t.Create(host.Get(), 19, &r);
            ::UpdateWindow(t);
        }
        fwtest::DrainQueue();
    };
    round();  // the first round loads classes and caches of the common controls
    // The baseline is taken after the warm-up round, so only what a second round leaves behind is
    // measured.
    DWORD gdi = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    DWORD user = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
    // Both counts at zero means the counters are not supported, and the comparison would prove
    // nothing.
    if (gdi == 0 && user == 0) GTEST_SKIP() << "this Wine does not count GUI objects";
    round();
    // A second round must bring both counts back to exactly the baseline, so even a single leaked
    // handle fails the test.
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), gdi);
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS), user);
}

}  // namespace
