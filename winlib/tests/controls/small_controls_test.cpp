// Static, edit and button wrappers; radio groups; window scroll bars; mouse tracking.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include "winlib/CBtn.h"
#include "winlib/CEdit.h"
#include "winlib/CMouseEvent.h"
#include "winlib/CRadio.h"
#include "winlib/CStatic.h"
#include "winlib/CWScroll.h"
#include "winlib/CWnd.h"
#include "winlib/tests/controls/controls_host.h"

namespace {

using ctltest::Host;

// Returns the window class name of the handle, or an empty string when the lookup fails, because
// the buffer starts empty and is left unwritten in that case.
std::string ClassOf(HWND hwnd)
{
    char name[64] = "";
    ::GetClassNameA(hwnd, name, sizeof name);
    return name;
}

HBITMAP SmallBitmap()
{
    HDC screen = ::GetDC(nullptr);
    // Makes an 8 by 8 bitmap that is compatible with the screen. The caller owns it until a
    // control takes it over, and the picture test then checks whether that control destroyed it.
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 8, 8);
    ::ReleaseDC(nullptr, screen);
    return bmp;
}

TEST(SmallControls, CreatedWithTheirStylesAndTheStandardFont)
{
    Host host;
    RECT rc = {4, 4, 104, 24};
    CStatic label;
    // The last argument is the static type (SS_CENTER here). The checks below expect the wrapper
    // to add SS_NOTIFY and WS_VISIBLE and to set a font.
    label.Create(host, 100, &rc, SS_CENTER);
    ASSERT_TRUE(::IsWindow(label));
    EXPECT_EQ("Static", ClassOf(label));
    EXPECT_EQ(100, ::GetDlgCtrlID(label));
    long style = label.GetWindowLongA(GWL_STYLE);
    EXPECT_TRUE(style & SS_NOTIFY);
    EXPECT_TRUE(style & WS_VISIBLE);
    // SS_TYPEMASK keeps only the type value out of the style, so SS_CENTER can be compared exactly
    // rather than as a single set bit.
    EXPECT_EQ(SS_CENTER, style & SS_TYPEMASK);
    EXPECT_NE(nullptr, reinterpret_cast<HFONT>(::SendMessageA(label, WM_GETFONT, 0, 0)));

    // For each case, every bit in want must be set and no bit in notWant may be set. The value 2
    // checks that the multiline flag reads only its lowest bit.
    struct EditCase {
        int multiline;
        long want;
        long notWant;
    } cases[] = {
        {0, WS_TABSTOP | ES_AUTOHSCROLL, ES_MULTILINE | WS_VSCROLL},
        {1, WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL, 0},
        {2, WS_TABSTOP | ES_AUTOHSCROLL, ES_MULTILINE},  // only bit 0 counts
    };
    int id = 200;
    for (const EditCase& c : cases) {
        CEdit edit;
        // The pre-increment gives the ids 201, 202 and 203. The GetUpdate checks below reuse the
        // same id.
        edit.Create(host, ++id, c.multiline, &rc, ES_NUMBER);
        ASSERT_TRUE(::IsWindow(edit)) << c.multiline;
        EXPECT_EQ("Edit", ClassOf(edit));
        long es = edit.GetWindowLongA(GWL_STYLE);
        // Masking with the wanted bits plus ES_NUMBER checks that the caller's extra style
        // survives next to the bits the wrapper adds.
        EXPECT_EQ(c.want | ES_NUMBER, es & (c.want | ES_NUMBER)) << c.multiline;
        EXPECT_EQ(0, es & c.notWant) << c.multiline;
        EXPECT_TRUE(edit.GetWindowLongA(GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
        EXPECT_NE(nullptr, reinterpret_cast<HFONT>(::SendMessageA(edit, WM_GETFONT, 0, 0)));
        // GetUpdate answers 1 only when both the id and the code match: this edit's id with
        // EN_UPDATE. EN_CHANGE or the next id answers 0.
        EXPECT_EQ(1, edit.GetUpdate(id, EN_UPDATE));
        EXPECT_EQ(0, edit.GetUpdate(id, EN_CHANGE));
        EXPECT_EQ(0, edit.GetUpdate(id + 1, EN_UPDATE));
    }

    CBtn ok, other;
    // A fourth argument of 1 turns the button into the default push button. A value of 0 leaves a
    // plain push button that still keeps the caller's BS_FLAT.
    ok.Create(host, IDOK, 1, &rc, 0);
    other.Create(host, 301, 0, &rc, BS_FLAT);
    EXPECT_EQ(BS_DEFPUSHBUTTON, ok.GetWindowLongA(GWL_STYLE) & BS_TYPEMASK);
    EXPECT_EQ(BS_PUSHBUTTON, other.GetWindowLongA(GWL_STYLE) & BS_TYPEMASK);
    EXPECT_TRUE(other.GetWindowLongA(GWL_STYLE) & BS_FLAT);
    // GetClick matches on the control id alone: IDOK gives 1 and any other id gives 0.
    EXPECT_EQ(1, ok.GetClick(IDOK));
    EXPECT_EQ(0, ok.GetClick(301));
}

TEST(SmallControls, EditInitLimitsTheText)
{
    Host host;
    host.Child("EDIT", 10, ES_AUTOHSCROLL, 0, 0, 100, 20);
    host.Child("EDIT", 11, ES_AUTOHSCROLL, 0, 30, 100, 20);
    CEdit limited, unlimited;
    // Init attaches to an existing child by id, and its last argument becomes the text limit. With
    // 0, no limit is set, and the control's own default is expected to be larger than 5.
    limited.Init(host, 10, 5);
    unlimited.Init(host, 11, 0);
    EXPECT_EQ(5, ::SendMessageA(limited, EM_GETLIMITTEXT, 0, 0));
    EXPECT_GT(::SendMessageA(unlimited, EM_GETLIMITTEXT, 0, 0), 5);
    ::SendMessageA(limited, WM_CHAR, 'a', 0);
    // One 'a' and eight 'b's make nine characters typed, and the limit of 5 keeps only the first
    // five.
    for (int i = 0; i < 8; ++i) ::SendMessageA(limited, WM_CHAR, 'b', 0);
    EXPECT_EQ(5, limited.GetText().GetLength());
}

TEST(SmallControls, FocusEditSelectsAllOnFocusAndNothingAfter)
{
    Host host(200, 80, true);
    host.Child("EDIT", 10, ES_AUTOHSCROLL, 0, 0, 100, 20);
    host.Child("EDIT", 11, ES_AUTOHSCROLL, 0, 30, 100, 20);
    CFEdit edit;
    edit.Init(host, 10, 0);
    edit.SetTextDir("hello");
    ::SendMessageA(edit, EM_SETSEL, 2, 2);
    ::SetForegroundWindow(host);
    edit.SetFocus();
    ctltest::Drain();
    // Both values start at 1, so the check fails if EM_GETSEL writes nothing.
    DWORD start = 1, end = 1;
    ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(5u, end);
    ::SetFocus(::GetDlgItem(host, 11));
    ctltest::Drain();
    ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end);
}

TEST(SmallControls, PicturesAreOwnedAndReplaced)
{
    Host host;
    RECT rc = {0, 0, 40, 40};
    // All three bitmaps are owned by the test until they are handed to a control.
    HBITMAP first = SmallBitmap(), second = SmallBitmap(), third = SmallBitmap();
    {
        CBtn button;
        button.Create(host, 10, 0, &rc, BS_BITMAP);
        button.SetImage(first);
        button.SetImage(second);
        // GetObjectType returns 0 for a deleted GDI handle, so this shows that SetImage destroyed
        // the image it replaced.
        EXPECT_EQ(0u, ::GetObjectType(first)) << "the replaced bitmap is destroyed";
        EXPECT_EQ(static_cast<DWORD>(OBJ_BITMAP), ::GetObjectType(second));
        CStatic picture;
        picture.Create(host, 11, &rc, SS_BITMAP);
        picture.SetBmp(third);
        EXPECT_NE(0u, ::GetObjectType(third));
    }
    // Checked after the scope closes: the destructors of both wrappers must have deleted the
    // bitmaps they were given.
    EXPECT_EQ(0u, ::GetObjectType(second)) << "destroyed with the button";
    EXPECT_EQ(0u, ::GetObjectType(third)) << "destroyed with the static";
}

// Radio groups over the same six buttons: a range, and a list in an order of its own.
class RadioGroups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Six radio buttons with ids 100 to 105, one every 20 pixels. Each test uses only part of
        // them, so there are buttons outside every group.
        for (int i = 0; i < 6; ++i) host.Child("BUTTON", 100 + i, BS_RADIOBUTTON, 0, i * 20, 80, 18, "r");
    }
    // Turns the tri-state check result into 1 for checked and 0 for anything else.
    int Checked(int id) { return ::IsDlgButtonChecked(host, id) == BST_CHECKED ? 1 : 0; }
    Host host;
};

TEST_F(RadioGroups, RangeSelectsOneAndMinusOneClearsAll)
{
    CRadio radio;
    // The range is inclusive, 101 to 104. Selection indexes count from the first id, so 0 to 3 map
    // to 101 to 104.
    radio.Init(host, 101, 104);
    EXPECT_EQ(-1, radio.GetSelect());
    // Index 2 maps to id 101 + 2 = 103.
    radio.SetSelect(2);
    EXPECT_EQ(1, Checked(103));
    EXPECT_EQ(2, radio.GetSelect());
    ::CheckDlgButton(host, 101, BST_CHECKED);
    // Both 101 and 103 are now checked, and GetSelect reports the lowest checked index, 0.
    EXPECT_EQ(0, radio.GetSelect()) << "the first checked one";
    // Selecting index 3 must clear every other button in the range, including the 101 that was
    // checked by hand.
    radio.SetSelect(3);
    EXPECT_EQ(0, Checked(101));
    EXPECT_EQ(0, Checked(103));
    EXPECT_EQ(1, Checked(104));
    radio.SetSelect(-1);
    EXPECT_EQ(-1, radio.GetSelect());
    ::CheckDlgButton(host, 100, BST_CHECKED);
    ::CheckDlgButton(host, 105, BST_CHECKED);
    EXPECT_EQ(-1, radio.GetSelect()) << "buttons outside the range do not count";
    // GetClick is 1 only for ids inside 101 to 104, the ends included.
    EXPECT_EQ(0, radio.GetClick(100));
    EXPECT_EQ(1, radio.GetClick(101));
    EXPECT_EQ(1, radio.GetClick(104));
    EXPECT_EQ(0, radio.GetClick(105));
    // Enable(0) disables only the buttons in the range and leaves 100 alone.
    radio.Enable(0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(host, 102)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(host, 100)));
    radio.Enable(1);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(host, 102)));
}

TEST_F(RadioGroups, ListKeepsItsOrderAndNoneCheckedIsMinusOne)
{
    CRadio2 radio;
    radio.Init(host);
    // Ids are added out of numeric order. Index 0 is 105, index 1 is 100 and index 2 is 103.
    for (int id : {105, 100, 103}) radio.AddID(id);
    EXPECT_EQ(3, radio.GetIDCount());
    EXPECT_EQ(105, radio.GetID(0));
    EXPECT_EQ(103, radio.GetID(2));
    // An index past the end of the list gives -1 rather than an id.
    EXPECT_EQ(-1, radio.GetID(3));
    EXPECT_EQ(-1, radio.GetSelect());
    // Index 1 is the second id added, 100.
    radio.SetSelect(1);
    EXPECT_EQ(1, Checked(100));
    EXPECT_EQ(1, radio.GetSelect());
    radio.SetSelect(-1);
    EXPECT_EQ(0, Checked(100));
    EXPECT_EQ(-1, radio.GetSelect());
    EXPECT_EQ(1, radio.GetClick(103));
    EXPECT_EQ(0, radio.GetClick(101));
    radio.Enable(0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(host, 105)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(host, 101)));
    // Calling Init again empties the id list.
    radio.Init(host);
    EXPECT_EQ(0, radio.GetIDCount());
}

// Reads back every scroll field of the window's own bar, so the tests compare against the system
// rather than the wrapper.
SCROLLINFO BarInfo(HWND hwnd, int bar)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(hwnd, bar, &info);
    return info;
}

// Runs the same expectations against any bar class that has the CWScroll interface.
template <class Bar> void CheckScrollBar()
{
    Host host;
    Bar bar;
    // Before Init the bar has no window, and GetPos answers 0.
    EXPECT_EQ(0, bar.GetPos()) << "no window yet";
    // Bar 1 is the vertical bar (SB_VERT is read back below). The range is 0 to 100 with a page of
    // 10, and the requested position 150 is clamped to 100.
    bar.Init(host, 1, 0, 100, 10, 150);
    EXPECT_EQ(100, bar.GetPos());
    SCROLLINFO info = BarInfo(host, SB_VERT);
    EXPECT_EQ(0, info.nMin);
    // The system maximum includes the page: 100 + 10 - 1 = 109.
    EXPECT_EQ(109, info.nMax);
    EXPECT_EQ(10u, info.nPage);
    EXPECT_EQ(100, info.nPos);

    bar.SetPos(0);
    // Each step sends one message and gives the expected GetChange result and the position
    // afterwards. Steps run in order, each starting from the position the previous one left.
    struct Step {
        UINT msg;
        int code;
        LPARAM control;
        int changed;
        int pos;
    } steps[] = {
        {WM_VSCROLL, SB_LINEUP, 0, 0, 0},  // at the minimum: nothing moves
        {WM_VSCROLL, SB_LINEDOWN, 0, 1, 1},     {WM_VSCROLL, SB_PAGEDOWN, 0, 1, 11},
        {WM_HSCROLL, SB_LINEDOWN, 0, 0, 11},                                       // the other bar's message
        {WM_VSCROLL, SB_LINEDOWN, 1234, 0, 11},                                    // from a scroll-bar control
        {WM_VSCROLL, SB_PAGEUP, 0, 1, 1},       {WM_VSCROLL, SB_PAGEUP, 0, 1, 0},  // clamped at the minimum
        {WM_VSCROLL, SB_ENDSCROLL, 0, 0, 0},                                       // ignored code
        {WM_MOUSEMOVE, SB_LINEDOWN, 0, 0, 0},
    };
    for (const Step& s : steps) {
        // GetChange returns 1 only when the position moved. The scroll code goes in the low word
        // of wParam, and a non-zero lParam marks a scroll-bar control.
        EXPECT_EQ(s.changed, bar.GetChange(s.msg, MAKEWPARAM(s.code, 0), s.control)) << s.code;
        EXPECT_EQ(s.pos, bar.GetPos()) << s.code;
        EXPECT_EQ(s.pos, BarInfo(host, SB_VERT).nPos) << s.code;
    }
    bar.SetPos(100);
    // At position 100, which is the maximum, line down and page down both report no change.
    EXPECT_EQ(0, bar.GetChange(WM_VSCROLL, SB_LINEDOWN, 0)) << "at the maximum";
    EXPECT_EQ(0, bar.GetChange(WM_VSCROLL, SB_PAGEDOWN, 0));
    // The new maximum 50 clamps the position from 100 to 50. The system maximum becomes 50 + 5 - 1
    // = 54.
    bar.SetRang(0, 50, 5);
    EXPECT_EQ(50, bar.GetPos()) << "a smaller range clamps the position";
    EXPECT_EQ(54, BarInfo(host, SB_VERT).nMax);
    // A negative position is clamped up to the minimum, 0.
    bar.SetPos(-5);
    EXPECT_EQ(0, bar.GetPos());
    bar.Show(1);
    EXPECT_EQ(1, bar.IsShow());
    bar.Show(0);
    EXPECT_EQ(0, bar.IsShow());
}

TEST(WindowScroll, InitClampsAndGetChangeMovesWithinRange)
{
    CheckScrollBar<CWScroll>();
}

TEST(WindowScroll, FlatBarBehavesTheSame)
{
    CheckScrollBar<CWFLScroll>();
}

TEST(WindowScroll, ScrollRangesFollowTheContentAndIgnoreNestedCalls)
{
    Host host(200, 150);
    CWnd wnd;
    wnd.Attach(host);
    CWScroll horizontal, vertical;
    // Bar 0 is horizontal and bar 1 is vertical, both starting with empty ranges.
    horizontal.Init(host, 0, 0, 0, 0, 0);
    vertical.Init(host, 1, 0, 0, 0, 0);
    // nested starts at -1, so the final check can tell whether the WM_SIZE hook ran at all.
    int nested = -1;
    host.hook = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
        // Showing or hiding a bar resizes the client area and sends WM_SIZE. The re-entrant call
        // asks for 1 by 1 content, which outside a nested call would return 3, so a 0 shows that
        // the nested call was turned away.
        if (msg == WM_SIZE) nested = CSetScrollRanges(&wnd, horizontal, vertical, 1, 1, 0);
        return false;
    };
    // In result, bit 0 is set when the horizontal bar is not needed and bit 1 when the vertical
    // bar is not needed. For example, 500 by 100 content in this host needs only the horizontal
    // bar, giving 2.
    struct Case {
        int width, height, result, hShown, vShown;
    } cases[] = {
        {100, 100, 3, 0, 0},
        {500, 100, 2, 1, 0},
        {100, 400, 1, 0, 1},
        {500, 400, 0, 1, 1},
        // Only the vertical bar is needed at first, and it takes the room the width needed.
        {195, 400, 0, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, CSetScrollRanges(&wnd, horizontal, vertical, c.width, c.height, 0)) << c.width;
        EXPECT_EQ(c.hShown, horizontal.IsShow()) << c.width;
        EXPECT_EQ(c.vShown, vertical.IsShow()) << c.width;
        RECT client;
        ::GetClientRect(host, &client);
        if (c.hShown) {
            // The horizontal maximum is the content width minus the client width that remains
            // after any vertical bar has taken its room.
            EXPECT_EQ(c.width - client.right, horizontal.GetMax()) << c.width;
            EXPECT_EQ(160, horizontal.GetPage());
        } else {
            // A hidden horizontal bar is expected to be scrolled back to 0.
            EXPECT_EQ(0, horizontal.GetPos());
        }
    }
    EXPECT_EQ(0, nested) << "the call made from WM_SIZE returned at once";
    host.hook = nullptr;
    wnd.Detach();
}

// Records the events it sees.
class Recorder : public CMouseEvent
{
public:
    // Each callback appends one letter and keeps the value pointer, so the tests can check both
    // the order of calls and what was passed.
    void OnEnter(void* value) override
    {
        events += "E";
        last = value;
    }
    void OnMove(void* value, UINT keys, POINT* point) override
    {
        events += "M";
        last = value;
        lastKeys = keys;
        // Keeps a copy of the point rather than the pointer.
        lastPoint = *point;
    }
    void OnLeave(void* value) override
    {
        events += "L";
        last = value;
    }
    void OnHover(void* value, POINT* point) override
    {
        events += "H";
        last = value;
        lastPoint = *point;
    }
    std::string events;
    void* last = nullptr;
    UINT lastKeys = 0;
    POINT lastPoint = {};
};

TEST(MouseEvents, ReturnCodesAndEvents)
{
    Host host;
    Recorder rec;
    // Before Init there is no window: the message answers 0 and no callback runs.
    EXPECT_EQ(0, rec.MouseMessage(WM_MOUSEMOVE, 0, 0)) << "no window";
    int value = 0;
    // The pointer passed here comes back as the first argument of every callback.
    rec.Init(host, &value, 100);
    struct Step {
        UINT msg;
        int result;
        const char* events;
    } steps[] = {
        {WM_MOUSEMOVE, 1, "EM"},     {WM_MOUSEMOVE, 2, "EMM"},     {WM_MOUSEHOVER, 4, "EMMH"},
        {WM_MOUSELEAVE, 3, "EMMHL"}, {WM_LBUTTONDOWN, 0, "EMMHL"}, {WM_MOUSEMOVE, 1, "EMMHLEM"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.result, rec.MouseMessage(s.msg, MK_SHIFT, ctltest::Point(7, 9))) << s.msg;
        EXPECT_EQ(s.events, rec.events);
    }
    EXPECT_EQ(&value, rec.last);
    EXPECT_EQ(static_cast<UINT>(MK_SHIFT), rec.lastKeys);
    EXPECT_EQ(7, rec.lastPoint.x);
    // The next checks look only at the hover, so one more hover is sent on its own.
    rec.MouseMessage(WM_MOUSEHOVER, 0, ctltest::Point(7, 9));
    POINT screen = {7, 9};
    ::ClientToScreen(host, &screen);
    // Move callbacks get the client point as it was passed, but hover callbacks get it converted
    // to screen coordinates.
    EXPECT_EQ(screen.x, rec.lastPoint.x) << "hover points are in screen coordinates";
    EXPECT_EQ(screen.y, rec.lastPoint.y);
}

}  // namespace
