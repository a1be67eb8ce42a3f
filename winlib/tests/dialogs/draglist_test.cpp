// Dragging selected list-view items onto another registered list: the drop reaches the target
// (and, for CDragListV2, its parent) with the source and the item under the cursor; Escape and
// unregistered windows drop nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include "winlib/CApp.h"
#include "winlib/CDragListV.h"
#include "winlib/tests/window/framework_test_util.h"

namespace {

// Fields that HostProc writes when a drop arrives. SetUp resets them with Seen() before each test,
// so a count of 0 and the item -2 mean that no drop reached the host.
struct Seen {
    int drops = 0;
    CDragListV* source = nullptr;
    int item = -2;
};
// These are globals because HostProc is a plain window procedure with no object to reach. While
// g_target is null, every message goes to DefWindowProcA.
Seen g_seen;
CDragListV2* g_target = nullptr;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CDragListV* source = nullptr;
    int item = -1;
    // The host is the target's parent, so a drop notice arrives here. Only messages that GetDrop
    // accepts are counted; all others get default handling.
    if (g_target && g_target->GetDrop(msg, wParam, lParam, source, item)) {
        ++g_seen.drops;
        g_seen.source = source;
        g_seen.item = item;
        return 0;
    }
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

class DragListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        // Each test's SetUp registers the class again. The repeated registration fails, and the
        // failure is ignored because the class already exists with the same procedure.
        wc.lpszClassName = "GroveDragHost";
        ::RegisterClassA(&wc);
        host = ::CreateWindowA(wc.lpszClassName, "drag", WS_OVERLAPPEDWINDOW, 0, 0, 500, 300, nullptr, nullptr,
                               wc.hInstance, nullptr);
        ::ShowWindow(host, SW_SHOWNA);
        // Both lists are placed in the host's client coordinates. The target starts 50 pixels to
        // the right of the source's edge, so the cursor must move across the gap to reach it.
        RECT left = {0, 0, 200, 200}, right = {250, 0, 450, 200};
        source.Create(host, 1, &left, LVS_REPORT | LVS_SHOWSELALWAYS);
        target.Create(host, 2, &right, LVS_REPORT);
        for (CListV* list : {static_cast<CListV*>(&source), static_cast<CListV*>(&target)}) {
            list->AddClm(0, 150, 0, "Name");
            for (int i = 0; i < 5; ++i) list->AddItem(i, -1, "item %d", i);
        }
        // Two items are selected, 0 and 2. The multi-drag image test relies on this pair.
        source.SetSelect1(0, 1);
        source.SetSelect1(2, 1);
        target.SetDropTarget(1);
        g_target = &target;
        g_seen = Seen();
    }
    void TearDown() override
    {
        // The target is cleared before the host and its children are destroyed, so HostProc stops
        // asking the target about messages during teardown.
        g_target = nullptr;
        ::DestroyWindow(host);
        fwtest::DrainQueue();
    }
    // A point inside the target's item, in the source's client coordinates.
    POINT OverTargetItem(int item)
    {
        RECT rc;
        ListView_GetItemRect(target, item, &rc, LVIR_LABEL);
        // The point is 5 pixels inside the label's left edge and halfway down the item. It is then
        // mapped because the mouse messages go to the source, whose client x is about 250 pixels
        // less than the target's client x for the same spot.
        POINT pt = {rc.left + 5, (rc.top + rc.bottom) / 2};
        ::MapWindowPoints(target, source, &pt, 1);
        return pt;
    }
    void Begin()
    {
        // This builds the LVN_BEGINDRAG notice the list would send its parent. Its idFrom of 1
        // matches the source's control id, and item 0 is one of the selected items.
        NMLISTVIEW begin = {};
        begin.hdr = {source, 1, static_cast<UINT>(LVN_BEGINDRAG)};
        begin.iItem = 0;
        ASSERT_TRUE(source.BeginDrag(&begin.hdr));
        ASSERT_TRUE(source.IsDragging());
    }
    CApp app;
    HWND host = nullptr;
    CDragListV source;
    CDragListV2 target;
};

TEST_F(DragListTest, DropReachesTheTargetAndItsParent)
{
    Begin();
    POINT pt = OverTargetItem(3);
    ::SendMessageA(source, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    // Hovering over the item alone highlights it, before any button-up happens.
    EXPECT_EQ(target.GetDropHilit(), 3) << "the item under the cursor is highlighted";
    ::SendMessageA(source, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_FALSE(source.IsDragging());
    EXPECT_EQ(g_seen.drops, 1);
    EXPECT_EQ(g_seen.source, &source);
    EXPECT_EQ(g_seen.item, 3);
    // The highlight is cleared once the drop completes.
    EXPECT_EQ(target.GetDropHilit(), -1);
}

TEST_F(DragListTest, EscapeOrAnUnregisteredWindowDropsNothing)
{
    Begin();
    POINT pt = OverTargetItem(1);
    ::SendMessageA(source, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(source, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(source.IsDragging());
    ::SendMessageA(source, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(g_seen.drops, 0);
    EXPECT_EQ(target.GetDropHilit(), -1);

    // The same path is repeated with registration turned off. The highlight check is left out here
    // because nothing is registered.
    target.SetDropTarget(0);
    Begin();
    ::SendMessageA(source, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageA(source, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(g_seen.drops, 0);
}

TEST_F(DragListTest, MultiDragImageHoldsEverySelectedItem)
{
    POINT origin;
    // This builds the list view's own image of one item, to compare sizes with the multi-drag
    // image.
    HIMAGELIST one = ListView_CreateDragImage(source, 0, &origin);
    ASSERT_NE(one, nullptr);
    int w1 = 0, h1 = 0;
    ::ImageList_GetIconSize(one, &w1, &h1);
    ::ImageList_Destroy(one);
    POINT hot;
    HIMAGELIST both = source.CreateMultiDrag(&hot);
    ASSERT_NE(both, nullptr);
    int w = 0, h = 0;
    ::ImageList_GetIconSize(both, &w, &h);
    ::ImageList_Destroy(both);
    // The two selected items are stacked vertically, so the height doubles while the width matches
    // a single row.
    EXPECT_EQ(h, 2 * h1);
    EXPECT_EQ(w, w1);
    // This clears the whole selection.
    source.SetSelect(-1);
    EXPECT_EQ(source.CreateMultiDrag(nullptr), nullptr) << "nothing selected, nothing to drag";
}

}  // namespace
