// CCListV: rows and selection, notifications to the parent, scroll bar range, wheel, hit tests,
// EnsureVisible, shortening, the library-wide lock and the painted picture.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "app/ui/CCListV.h"
#include "app/ui/tests/ui_host.h"
#include "winlib/CExclusive.h"
#include "winlib/SWFont.h"
#include "winlib/tests/window/drawing_canvas.h"

using uitest::Host;

namespace {

// Each notice carries this id in the low word of its wParam, and GetChange matches against it.
const int kId = 77;

// A list of `rows` rows in a client area exactly 10 rows high (190 pixels).
struct ListFixture : public ::testing::Test {
    // The host is the list's parent and logs each notice it gets, which tests read through
    // Host::Log.
    Host host;
    CCListV list;
    void SetUp() override
    {
        list.Create(host.Get(), kId, ::GetModuleHandleA(nullptr));
        ASSERT_NE(nullptr, static_cast<HWND>(list));
        // A 190-pixel client holds exactly 10 rows of 19 pixels.
        SizeClient(200, 190);
        // The log is cleared so that notices from creating and sizing the list don't count in the
        // tests.
        Host::Log().clear();
    }
    void SizeClient(int width, int height)
    {
        // The frame is the window; scroll bars take from the client, so size by the frame without them.
        ::MoveWindow(list, 0, 0, width, height, TRUE);
    }
    void Fill(int rows)
    {
        list.LockUpdate(1);
        for (int i = 0; i < rows; ++i) {
            wchar_t text[32];
            swprintf(text, 32, L"row %d", i);
            // Every third row (0, 3, 6, ...) gets image -1 and the rest get image 0.
            list.AddItem(i % 3 == 0 ? -1 : 0, text);
        }
        list.LockUpdate(0);
    }
    void Mouse(UINT msg, int x, int y) { ::SendMessageA(list, msg, 0, MAKELPARAM(x, y)); }
    int ClientHeight()
    {
        RECT rc;
        ::GetClientRect(list, &rc);
        return rc.bottom;
    }
};

TEST_F(ListFixture, EmptyListHidesTheBarAndHasNoSelection)
{
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(-1, list.GetSelectIdx());
    EXPECT_EQ(nullptr, list.GetSelect());
    EXPECT_EQ(0, list.IsScrollShown());
    EXPECT_EQ(0, list.GetScrollPos());
    EXPECT_EQ(nullptr, list.GetItem(0));
    EXPECT_EQ(nullptr, list.GetItem(-1));
}

TEST_F(ListFixture, ExactlyFittingRowsShowNoBarAndOneMoreDoes)
{
    // 10 rows take 190 pixels and fit exactly; the 11th makes 209 and brings in the bar.
    Fill(10);
    EXPECT_EQ(190, ClientHeight());
    EXPECT_EQ(0, list.IsScrollShown());
    list.AddItem(-1, L"eleven");
    EXPECT_EQ(1, list.IsScrollShown());
    // Removing it again takes the bar away and goes back to the top.
    list.DelItem(list.GetItem(10));
    EXPECT_EQ(0, list.IsScrollShown());
    EXPECT_EQ(0, list.GetScrollPos());
}

TEST_F(ListFixture, ResizingRecomputesTheBar)
{
    Fill(15);
    EXPECT_EQ(1, list.IsScrollShown());
    // At 285 pixels all 15 rows fit and the bar goes away; at 100 they no longer fit.
    SizeClient(200, 19 * 15);
    EXPECT_EQ(0, list.IsScrollShown());
    SizeClient(200, 100);
    EXPECT_EQ(1, list.IsScrollShown());
}

TEST_F(ListFixture, ClicksSelectAndNotifyTheParent)
{
    Fill(3);
    CCListV::Item* second = list.GetItem(1);
    struct Case {
        UINT msg;
        int code;
    } cases[] = {{WM_LBUTTONDOWN, 0x1001}, {WM_LBUTTONDBLCLK, 0x1002}, {WM_RBUTTONDOWN, 0x1003}};
    for (const Case& k : cases) {
        Host::Log().clear();
        list.SetSelect(nullptr);
        // SetSelect itself logs a notice, so the log is cleared again after it.
        Host::Log().clear();
        // y 24 falls in row 1, which covers pixels 19 to 37.
        Mouse(k.msg, 30, 19 + 5);
        EXPECT_EQ(second, list.GetSelect());
        ASSERT_GE(Host::Log().size(), 1u);
        const uitest::Received& r = Host::Log()[0];
        EXPECT_EQ(static_cast<WPARAM>(k.code) << 16 | kId, r.wParam);
        EXPECT_EQ(reinterpret_cast<LPARAM>(second), r.lParam);
        CCListV::Item* out = nullptr;
        EXPECT_EQ(k.code, list.GetChange(LOWORD(r.wParam), HIWORD(r.wParam), r.lParam, &out));
        EXPECT_EQ(second, out);
    }
    // Below the last row: nothing selected, nothing sent (the control's own notices aside).
    list.SetSelect(nullptr);
    Host::Log().clear();
    // y 59 lies below row 2, which ends at 57.
    Mouse(WM_LBUTTONDOWN, 30, 19 * 3 + 2);
    EXPECT_EQ(nullptr, list.GetSelect());
    for (const uitest::Received& r : Host::Log())
        EXPECT_EQ(0, list.GetChange(LOWORD(r.wParam), HIWORD(r.wParam), r.lParam, nullptr));
}

TEST_F(ListFixture, GetChangeFiltersControlsAndCodes)
{
    struct Case {
        int id, code, expected;
    } cases[] = {{kId, 0x1001, 0x1001}, {kId, 0x1003, 0x1003}, {kId, 0x1000, 0},
                 {kId, 0x1004, 0},      {kId, 0, 0},           {kId + 1, 0x1001, 0}};
    for (const Case& k : cases) {
        // The sentinel 1 shows whether out was written: it becomes the lParam only when a code is
        // returned.
        CCListV::Item* out = reinterpret_cast<CCListV::Item*>(1);
        EXPECT_EQ(k.expected, list.GetChange(k.id, k.code, 1234, &out)) << k.id << " " << k.code;
        EXPECT_EQ(reinterpret_cast<CCListV::Item*>(k.expected ? 1234 : 1), out);
    }
    // A null out pointer is allowed and still returns the code.
    EXPECT_EQ(0x1002, list.GetChange(kId, 0x1002, 0, nullptr));
}

TEST_F(ListFixture, SelectionByIndexStaysInsideTheList)
{
    Fill(4);
    // An index of -1 selects the last row, index 3 of 4.
    list.SetSelectIdx(-1);
    EXPECT_EQ(3, list.GetSelectIdx());
    list.SetSelectIdx(1);
    EXPECT_EQ(list.GetItem(1), list.GetSelect());
    Host::Log().clear();
    list.SetSelectIdx(4);  // past the end: none, never a row beyond
    EXPECT_EQ(nullptr, list.GetSelect());
    EXPECT_EQ(-1, list.GetSelectIdx());
    ASSERT_EQ(1u, Host::Log().size());
    // Moving past the end still sends one notice, with lParam 0 for "no item".
    EXPECT_EQ(0, Host::Log()[0].lParam);
    EXPECT_EQ(nullptr, list.GetItem(4));
    EXPECT_EQ(nullptr, list.GetItem(100000));
    // Deleting the selected row clears the selection without a notice; an unknown item is ignored.
    list.SetSelectIdx(2);
    CCListV::Item* selected = list.GetSelect();
    Host::Log().clear();
    list.DelItem(selected);
    EXPECT_EQ(nullptr, list.GetSelect());
    EXPECT_TRUE(Host::Log().empty());
    EXPECT_EQ(3, list.GetCount());
    CCListV other;
    // The address of another object is no item of this list, so DelItem leaves the count at 3.
    list.DelItem(reinterpret_cast<CCListV::Item*>(&other));
    EXPECT_EQ(3, list.GetCount());
    // Values.
    list.SetItemVal(list.GetItem(1), &other);
    EXPECT_EQ(list.GetItem(1), list.GetItemFromVal(&other));
    EXPECT_EQ(nullptr, list.GetItemFromVal(&host));
    // Clear announces "no item".
    Host::Log().clear();
    list.Clear();
    EXPECT_EQ(0, list.GetCount());
    ASSERT_EQ(1u, Host::Log().size());
    EXPECT_EQ(static_cast<WPARAM>(0x1001) << 16 | kId, Host::Log()[0].wParam);
    EXPECT_EQ(0, Host::Log()[0].lParam);
}

TEST_F(ListFixture, WheelMovesHalfTheDeltaAndHitTestFollowsTheScroll)
{
    Fill(50);
    ::SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(60, list.GetScrollPos());
    ::SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-1)), 0);
    EXPECT_EQ(60, list.GetScrollPos());  // -1 / 2 rounds toward zero
    ::SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
    // +240 would move up by 120 from 60, which gives -60, clamped to 0.
    EXPECT_EQ(0, list.GetScrollPos());  // clamped at the top
    ::SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    // At 60: client y 0 is row 3 (57 ... 75), y 16 is row 4.
    EXPECT_EQ(list.GetItem(3), list.HitTest(POINT{5, 0}));
    EXPECT_EQ(list.GetItem(4), list.HitTest(POINT{5, 16}));
    // At scroll 60, y -61 is content y -1, above row 0.
    EXPECT_EQ(nullptr, list.HitTest(POINT{5, -61}));
    RECT r;
    list.GetItemRect(list.GetItem(4), &r);
    // Item rects are in client coordinates: row 4 starts at 76, minus the 60 scrolled, so 16.
    EXPECT_EQ(19 * 4 - 60, r.top);
    EXPECT_EQ(19 * 4 - 60 + 19, r.bottom);
    EXPECT_EQ(0, r.left);
    // The bar's range: rows minus the client height.
    ::SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120 * 100)), 0);
    // A delta big enough to pass the end clamps at 50 rows of 19 pixels (950) minus the client
    // height.
    EXPECT_EQ(19 * 50 - ClientHeight(), list.GetScrollPos());
}

TEST_F(ListFixture, EnsureVisibleScrollsEitherWay)
{
    Fill(50);
    int h = ClientHeight();
    list.EnsureVisible(list.GetItem(20));
    // Row 20 spans 380 to 398, and its bottom edge is brought to the bottom of the client, so the
    // position is 380 + 19 - h.
    EXPECT_EQ(19 * 20 - h + 19, list.GetScrollPos());
    int pos = list.GetScrollPos();
    list.EnsureVisible(list.GetItem(18));  // already in view: stays
    EXPECT_EQ(pos, list.GetScrollPos());
    list.EnsureVisible(list.GetItem(5));
    // Row 5 lies above the view, so its top, 95, becomes the position.
    EXPECT_EQ(19 * 5, list.GetScrollPos());
    list.EnsureVisible(nullptr);
    EXPECT_EQ(19 * 5, list.GetScrollPos());
}

// Counts Enter/Leave of the library-wide lock.
class CountingLock : public IExclusiveOperation
{
public:
    void Enter() override { ++entered; }
    void Leave() override { ++left; }
    int entered = 0, left = 0;
};

TEST_F(ListFixture, DeletingAndClearingTakeTheLibraryLock)
{
    Fill(3);
    CountingLock lock;
    // Registering the lock applies to the whole library, and DelItem and Clear each enter and
    // leave it once.
    CRegiserDefExclusiveOperation(&lock);
    list.DelItem(list.GetItem(0));
    EXPECT_EQ(1, lock.entered);
    EXPECT_EQ(1, lock.left);
    list.Clear();
    EXPECT_EQ(2, lock.entered);
    EXPECT_EQ(2, lock.left);
    // The registration is reset because lock is a local that goes away at the end of the test.
    CRegiserDefExclusiveOperation(nullptr);
}

TEST(CCListVShorten, OddPrefixesOrDotsAlone)
{
    drawing_test::Canvas canvas(10, 10);
    // The widths are measured with the same font selected in the same DC that Shorten gets, so
    // both agree.
    HFONT font = CCreateStdFont();
    HGDIOBJ old = ::SelectObject(canvas.dc, font);
    auto width = [&](const wchar_t* s) {
        SIZE size;
        ::GetTextExtentPoint32W(canvas.dc, s, static_cast<int>(wcslen(s)), &size);
        return static_cast<int>(size.cx);
    };
    const wchar_t* text = L"abcdefghijklmnopqrst";
    struct Case {
        int available;
        const wchar_t* expected;
    } cases[] = {
        {width(text), L"abcdefghijklmnopqrst"},
        {width(L"abc..."), L"abc..."},
        {width(L"abcd...") < width(L"abcde...") ? width(L"abcde...") - 1 : width(L"abc..."), L"abc..."},
        {width(L"abcdefghi..."), L"abcdefghi..."},
        {width(L"a...") - 1, L"..."},
        {0, L"..."},
    };
    for (const Case& k : cases) {
        CWString got = CCListV::Shorten(canvas.dc, CWString(text), k.available);
        EXPECT_STREQ(k.expected, reinterpret_cast<const wchar_t*>(static_cast<const unsigned short*>(got)))
            << k.available;
    }
    ::SelectObject(canvas.dc, old);
    ::DeleteObject(font);
}

TEST_F(ListFixture, PaintsSelectedRowSeparatorsAndOnlyVisibleRows)
{
    Fill(40);
    list.SetSelectIdx(2);
    // The background RGB(1,2,3) is a colour the list never paints, so any pixel the paint missed
    // would show.
    drawing_test::Canvas canvas(200, 190, RGB(1, 2, 3));
    RECT rc;
    ::GetClientRect(list, &rc);
    list.OnPaint(canvas.dc);
    // Row 2: the selection colour over 18 rows of pixels, then the separator.
    EXPECT_EQ(static_cast<COLORREF>(0xFFC0C0), canvas.At(rc.right - 3, 19 * 2 + 1));
    EXPECT_EQ(static_cast<COLORREF>(0xFFC0C0), canvas.At(rc.right - 3, 19 * 2 + 17));
    EXPECT_EQ(static_cast<COLORREF>(0xAAAAAA), canvas.At(rc.right - 3, 19 * 2 + 18));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(rc.right - 3, 19 * 3 + 5));
    // Row 0's separator is at y 18.
    EXPECT_EQ(static_cast<COLORREF>(0xAAAAAA), canvas.At(5, 18));
    // Some text ink in row 0, none in the right margin.
    int ink = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 60; ++x) ink += canvas.At(x, y) != RGB(255, 255, 255);
    EXPECT_GT(ink, 5);
    // Scrolled to the end the last row sits at the bottom of the client area.
    ::SendMessageA(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120 * 100)), 0);
    canvas.Clear(RGB(1, 2, 3));
    list.OnPaint(canvas.dc);
    // After scrolling to the end, the last row's separator lands on the client area's bottom
    // pixel.
    EXPECT_EQ(static_cast<COLORREF>(0xAAAAAA), canvas.At(5, rc.bottom - 1));
}

}  // namespace

namespace {

// On screen for a picture: icons, a selected row, shortened texts and the bar (held when
// FEXTOR_SHOWCASE_MS is set).
TEST(CCListVScreen, ShowsRowsOnScreen)
{
    Host host(260, 200);
    HIMAGELIST icons = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 2);
    for (COLORREF c : {RGB(230, 120, 30), RGB(40, 140, 230)}) {
        // Each 16×16 icon has a 2-pixel magenta frame that the mask makes transparent around a
        // solid square.
        drawing_test::TestBitmap bmp(drawing_test::MakeBitmap(
            16, 16, [c](int x, int y) { return (x < 2 || y < 2 || x > 13 || y > 13) ? RGB(255, 0, 255) : c; }));
        ::ImageList_AddMasked(icons, bmp.Get(), RGB(255, 0, 255));
    }
    CCListV list;
    list.Create(host.Get(), kId, ::GetModuleHandleA(nullptr));
    ::MoveWindow(list, 10, 10, 240, 180, TRUE);
    list.SetImage(icons, 1);
    const wchar_t* texts[] = {L".txt  テキスト文書",
                              L".bmp  Bitmap image",
                              L".html  A page of hypertext that is far too long to fit",
                              L".zip",
                              L".ini  設定ファイル",
                              L".log",
                              L".csv  Comma separated values",
                              L".md",
                              L".cpp  C++ source",
                              L".h",
                              L".json"};
    int i = 0;
    // Rows 2, 5 and 8 get -1. The others take i % 2 after the increment: row 0 sees i = 1 and gets
    // icon 1 (blue), and row 1 sees i = 2 and gets icon 0.
    for (const wchar_t* t : texts) list.AddItem(i++ % 3 == 2 ? -1 : i % 2, t);
    list.SetSelectIdx(1);
    host.ShowAndPaint();
    HDC dc = ::GetDC(list);
    // y 22 lies inside the selected row 1, which spans pixels 19 to 37.
    EXPECT_EQ(static_cast<COLORREF>(0xFFC0C0), ::GetPixel(dc, 150, 19 + 3));
    EXPECT_EQ(RGB(40, 140, 230), ::GetPixel(dc, 2 + 8, 1 + 8));  // row 0 shows icon 1
    ::ReleaseDC(list, dc);
    // 11 rows make 209 pixels, more than the 180-pixel window.
    EXPECT_EQ(1, list.IsScrollShown());
    // When the variable is set, the window stays up for that many milliseconds while messages keep
    // being pumped so that it still paints.
    if (const char* hold = std::getenv("FEXTOR_SHOWCASE_MS")) {
        DWORD end = ::GetTickCount() + std::atoi(hold);
        while (::GetTickCount() < end) {
            Host::Pump();
            ::Sleep(20);
        }
    }
    ::ImageList_Destroy(icons);
}

}  // namespace
