// Tests of window objects: the window procedure's dispatch, CWnd operations, the window list with
// its temporary objects, subclassed controls, MDI windows and the exception barrier.
#include <gtest/gtest.h>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>
#include "winlib/CApp.h"
#include "winlib/CCtl.h"
#include "winlib/CDc.h"
#include "winlib/CDlg.h"
#include "winlib/CMenu.h"
#include "winlib/CWindow.h"
#include "winlib/WinHelpers.h"
#include "winlib/tests/window/framework_test_res.h"
#include "winlib/tests/window/framework_test_util.h"

namespace {

// Formats up to three ints into a 128-byte buffer, which snprintf cuts if the result is longer.
// Arguments the format does not use are ignored, so Fmt("command %d %d", 5, 1) gives "command 5
// 1".
std::string Fmt(const char* format, int a, int b = 0, int c = 0)
{
    char text[128];
    snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Records every handler call in order.
class LogWindow : public CWindow
{
public:
    // The test expects a window handle after this returns 0, so 0 lets creation go on.
    LRESULT OnCreate() override
    {
        log.push_back("create");
        return 0;
    }
    void OnCommand(int id, int code) override
    {
        log.push_back(Fmt("command %d %d", id, code));
        // Captures GetMesUse while the handler runs. The test expects 1 here and 0 once
        // SendMessage has returned.
        mesUseInside = GetMesUse();
    }
    void OnMove(POINT pt) override { moved = pt; }
    // id comes from the message's wParam and idFrom from the NMHDR in lParam. Sending wParam 9
    // with idFrom 42 logs "notify 9 42".
    void OnNotify(int id, NMHDR* header) override
    {
        log.push_back(Fmt("notify %d %d", id, static_cast<int>(header->idFrom)));
    }
    void OnPaint(CDc&) override { log.push_back("paint"); }
    void OnSize(int kind, int width, int height) override
    {
        log.push_back("size");
        sizeKind = kind;
        sizeW = width;
        sizeH = height;
    }
    // Logs first, then defers to the base. The expected log "close", "destroy" shows that the base
    // goes on to destroy the window.
    void OnClose() override
    {
        log.push_back("close");
        CWindow::OnClose();
    }
    void OnDestroy() override { log.push_back("destroy"); }
    // Logs after the typed handler has run: the expected order is "command 5 1" and then "message
    // command". That shows the procedure calls OnCommand or OnNotify before Message.
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND || msg == WM_NOTIFY)
            log.push_back(msg == WM_COMMAND ? "message command" : "message notify");
        return CWindow::Message(msg, wParam, lParam);
    }
    bool Logged(const std::string& entry) const
    {
        for (const auto& e : log)
            if (e == entry) return true;
        return false;
    }
    // Each field starts at -1 so that a handler that never ran can be told apart from one that
    // reported zero.
    std::vector<std::string> log;
    int sizeKind = -1, sizeW = -1, sizeH = -1;
    int mesUseInside = -1;
    POINT moved = {-1, -1};
};

class WindowTest : public ::testing::Test
{
protected:
    // Draining before and after each test keeps a leftover WM_QUIT or a pending message from
    // reaching another test's window or TakeQuit check.
    void SetUp() override { fwtest::DrainQueue(); }
    void TearDown() override { fwtest::DrainQueue(); }

    // Each call registers a fresh class name, so creating the window never collides with a class
    // registered by an earlier test in the same process.
    HWND MakeMain(CWindow& w, int menuId = 0)
    {
        std::string cls = fwtest::UniqueName("FwWnd");
        RECT rc = {20, 20, 320, 220};
        return w.CreateMain(cls.c_str(), "test", 0, 0, menuId, &rc, WHITE_BRUSH);
    }

    // True when a WM_QUIT with the given code is waiting; removes it.
    static bool TakeQuit(int code)
    {
        // Filters on WM_QUIT alone, so other queued messages stay put. A quit with a different
        // code is still removed, but the result is then false.
        MSG msg;
        if (!::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
        return static_cast<int>(msg.wParam) == code;
    }

    // The fixture's application object. GetMainWindow and GetMDIClientWindow are read from it.
    CApp app;
};

TEST_F(WindowTest, HandlersReceiveTheirMessagesInOrder)
{
    LogWindow w;
    HWND hwnd = MakeMain(w);
    ASSERT_NE(nullptr, hwnd);
    EXPECT_EQ(hwnd, static_cast<HWND>(w));
    EXPECT_EQ(&w, app.GetMainWindow());
    EXPECT_EQ(&w, CWnd::SearchList(hwnd));
    EXPECT_EQ(std::vector<std::string>{"create"}, w.log);
    // CreateMain is given no visible style, so the window stays hidden until ShowWindow.
    EXPECT_FALSE(::IsWindowVisible(hwnd));

    w.log.clear();
    ::ShowWindow(hwnd, SW_SHOW);
    ::UpdateWindow(hwnd);
    // UpdateWindow sends WM_PAINT straight to the procedure, so the entry is present as soon as it
    // returns.
    EXPECT_TRUE(w.Logged("paint"));

    // The window rectangle becomes 250x150. OnSize gets the client size, which is smaller by the
    // frame, so it is compared with GetClientRect rather than with 250 and 150.
    w.MoveWindow(20, 20, 250, 150, TRUE);
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    EXPECT_EQ(SIZE_RESTORED, w.sizeKind);
    EXPECT_EQ(rc.right, w.sizeW);
    EXPECT_EQ(rc.bottom, w.sizeH);

    w.log.clear();
    ::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(5, 1), 123);
    EXPECT_EQ((std::vector<std::string>{"command 5 1", "message command"}), w.log);
    // GetLPARAM gives the lParam of the last message handled, here the 123 sent with WM_COMMAND.
    EXPECT_EQ(123, w.GetLPARAM());
    EXPECT_EQ(1, w.mesUseInside);
    EXPECT_EQ(0, w.GetMesUse());

    // For a top-level window, WM_MOVE carries the client area's screen origin, hence the
    // comparison with ClientToScreen of (0,0).
    w.SetWindowPos(60, 70, TRUE);
    POINT origin = {0, 0};
    ::ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, w.moved.x);
    EXPECT_EQ(origin.y, w.moved.y);

    w.log.clear();
    // Fields in order: hwndFrom, idFrom 42 and code 7.
    NMHDR header = {hwnd, 42, 7};
    ::SendMessageA(hwnd, WM_NOTIFY, 9, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ((std::vector<std::string>{"notify 9 42", "message notify"}), w.log);

    w.log.clear();
    ::SendMessageA(hwnd, WM_CLOSE, 0, 0);
    // WM_CLOSE runs OnClose, whose base destroys the window, so both handlers are logged in one
    // send.
    EXPECT_EQ((std::vector<std::string>{"close", "destroy"}), w.log);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_FALSE(w.IsValid());
    EXPECT_EQ(nullptr, CWnd::SearchList(hwnd));
    EXPECT_EQ(nullptr, app.GetMainWindow());
    // Destroying the main window posts WM_QUIT with code 0 and clears the app's main window.
    EXPECT_TRUE(TakeQuit(0));
}

// Only the extended style makes an MDI child: a main window may have any class name.
TEST_F(WindowTest, AMainWindowWhoseClassNameSaysMDIChildIsStillAMainWindow)
{
    LogWindow w;
    std::string cls = fwtest::UniqueName("FwMDIChild");
    RECT rc = {20, 20, 120, 120};
    // Same call as MakeMain but with a class name containing "MDIChild". The create log shows it
    // was still made as a main window.
    HWND hwnd = w.CreateMain(cls.c_str(), "test", 0, 0, 0, &rc, WHITE_BRUSH);
    ASSERT_NE(nullptr, hwnd);
    EXPECT_EQ(hwnd, static_cast<HWND>(w));
    EXPECT_TRUE(w.Logged("create"));
    ::DestroyWindow(hwnd);
}

TEST_F(WindowTest, SendSizeReportsClientSizeAndKind)
{
    LogWindow w;
    ASSERT_NE(nullptr, MakeMain(w));
    // SendSize delivers a size notification built from the current client rectangle, with kind
    // SIZE_RESTORED.
    w.SendSize();
    RECT rc;
    ::GetClientRect(w, &rc);
    EXPECT_EQ(SIZE_RESTORED, w.sizeKind);
    EXPECT_EQ(rc.right, w.sizeW);
    EXPECT_EQ(rc.bottom, w.sizeH);

    // UpdateSize makes the window lay itself out again and leaves it at its own size.
    RECT before, after;
    ::GetWindowRect(w, &before);
    w.log.clear();
    w.UpdateSize();
    ::GetWindowRect(w, &after);
    // UpdateSize gives two size notifications, yet the window rectangle before and after is the
    // same.
    EXPECT_EQ((std::vector<std::string>{"size", "size"}), w.log);
    EXPECT_TRUE(::EqualRect(&before, &after));
    w.Destroy();
}

TEST_F(WindowTest, ClassMenuIsWrappedInAnOwnedMenuObject)
{
    LogWindow w;
    // Passing a menu id gives the window a class menu, which GetMenu returns wrapped in a CMenu.
    // The test resource has two items.
    ASSERT_NE(nullptr, MakeMain(w, IDM_FW_MENU));
    ASSERT_NE(nullptr, w.GetMenu());
    EXPECT_EQ(::GetMenu(w), static_cast<HMENU>(*w.GetMenu()));
    EXPECT_EQ(2, w.GetMenu()->GetCount());

    CMenu replacement;
    // This library's CreateMenu and InsertMenuA report success with 0.
    ASSERT_EQ(0, replacement.CreateMenu());
    ASSERT_EQ(0, replacement.InsertMenuA(0, 1, 77, "Only"));
    HMENU handle = replacement;
    // After SetMenu the window's CMenu holds the handle and the replacement object holds none.
    w.SetMenu(replacement);
    EXPECT_EQ(handle, ::GetMenu(w));
    EXPECT_EQ(handle, static_cast<HMENU>(*w.GetMenu()));
    // The menu moved into the window's own object: one owner.
    EXPECT_EQ(nullptr, static_cast<HMENU>(replacement));
    w.Destroy();
}

// A plain window object on a static control, for the text and style operations.
class PlainWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A plain STATIC popup is enough to host a CWnd: Attach wraps an existing window rather
        // than creating one.
        hwnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 120, 40, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, hwnd);
        wnd.Attach(hwnd);
    }
    void TearDown() override
    {
        // Detaching before DestroyWindow means the object no longer holds the handle when the
        // window goes away.
        wnd.Detach();
        ::DestroyWindow(hwnd);
        WindowTest::TearDown();
    }
    HWND hwnd = nullptr;
    CWnd wnd;
};

struct IntCase {
    const char* text;
    int base;
    int expected;
};

TEST_F(PlainWindowTest, GetIntDropsThousandsSeparators)
{
    // The expectations follow from dropping commas and then parsing: "-12,345,678" becomes
    // -12345678, "0x1F" in base 16 gives 31, "12abc" stops at 'a' giving 12, leading spaces are
    // skipped and "" gives 0.
    const IntCase cases[] = {
        {"1,234", 10, 1234}, {"-12,345,678", 10, -12345678},
        {"1,2,3", 10, 123},  {"ff", 16, 255},
        {"0x1F", 16, 31},    {"", 10, 0},
        {"12abc", 10, 12},   {"  7", 10, 7},
    };
    for (const IntCase& c : cases) {
        // SetTextDir sets the text as given, with no format processing, so the commas reach GetInt
        // unchanged.
        wnd.SetTextDir(c.text);
        EXPECT_EQ(c.expected, wnd.GetInt(c.base)) << '"' << c.text << '"';
    }
    wnd.SetTextDir("2.5");
    EXPECT_FLOAT_EQ(2.5f, wnd.GetFloat());
}

TEST_F(PlainWindowTest, SetTextFormatsBoundedAndDirLeavesPercentAlone)
{
    // SetText takes a printf-style format and arguments.
    wnd.SetText("%d-%s", 7, "x");
    EXPECT_STREQ("7-x", wnd.GetText());
    wnd.SetTextDir("100%d");
    EXPECT_STREQ("100%d", wnd.GetText());
    // Longer than the 1024-byte buffer: cut, never written past it.
    std::string longText(3000, 'q');
    // 3000 characters are cut to 1023, leaving room for the terminator in the 1024-byte buffer.
    wnd.SetText("%s", longText.c_str());
    EXPECT_EQ(1023, wnd.GetText().GetLength());
    // A double-byte character that would straddle the limit is left out whole.
    std::string straddling = std::string(1022, 'q') + "日本";
    // The first double-byte character would need bytes 1022 and 1023. Byte 1023 is the
    // terminator's slot, so the character is dropped whole, leaving exactly 1022 'q'.
    wnd.SetText("%s", straddling.c_str());
    EXPECT_EQ(std::string(1022, 'q'), static_cast<const char*>(wnd.GetText()));
    // GetInt reads a bounded copy of a text longer than its buffer.
    wnd.SetTextDir((std::string(2000, '9')).c_str());
    // 2000 nines overflow int. The test expects the largest int, so the result saturates rather
    // than wrapping.
    EXPECT_EQ(2147483647, wnd.GetInt(10));
}

TEST_F(PlainWindowTest, SetAlphaSetsAndClearsTheLayeredStyle)
{
    struct Step {
        int alpha;
        bool layeredAfter;
    };
    // Trace: 128 sets the layered style; -1 leaves it as it was (on); 255 clears it; -1 leaves it
    // off; 0 sets it again; 255 clears it.
    const Step steps[] = {{128, true}, {-1, true}, {255, false}, {-1, false}, {0, true}, {255, false}};
    for (const Step& s : steps) {
        EXPECT_EQ(0, wnd.SetAlpha(s.alpha));
        bool layered = (::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        EXPECT_EQ(s.layeredAfter, layered) << "alpha " << s.alpha;
    }
    // A colour key turns on the layered style. The all-ones value passed next turns it off again.
    EXPECT_EQ(0, wnd.SetTransColKey(RGB(1, 2, 3)));
    EXPECT_NE(0, ::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(0, wnd.SetTransColKey(0xFFFFFFFF));
    EXPECT_EQ(0, ::GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(PlainWindowTest, StyleBitsAndPlacement)
{
    // The second argument 1 sets the style bit and 0 clears it.
    wnd.SetWindowStyle(WS_BORDER, 1);
    EXPECT_NE(0, wnd.GetWindowLongA(GWL_STYLE) & WS_BORDER);
    wnd.SetWindowStyle(WS_BORDER, 0);
    EXPECT_EQ(0, wnd.GetWindowLongA(GWL_STYLE) & WS_BORDER);

    wnd.MoveWindow(30, 40, 100, 50, FALSE);
    // The position stays at 30,40 from MoveWindow, and only the size changes to 80x60.
    wnd.SetWindowSize(80, 60, 1);
    int x = 0, y = 0, width = 0, height = 0;
    wnd.GetWindowRect(&x, &y, &width, &height);
    EXPECT_EQ(30, x);
    EXPECT_EQ(40, y);
    EXPECT_EQ(80, width);
    EXPECT_EQ(60, height);
    wnd.SetWindowPos(5, 6, FALSE);
    POINT pt = {};
    wnd.GetWindowPos(&pt);
    EXPECT_EQ(5, pt.x);
    EXPECT_EQ(6, pt.y);
    // Null output pointers are skipped, so only the width is read.
    wnd.GetWindowRect(nullptr, nullptr, &width, nullptr);
    EXPECT_EQ(80, width);
}

TEST_F(PlainWindowTest, AttachedObjectIsFoundAndDetachedObjectIsNot)
{
    EXPECT_EQ(&wnd, CWnd::SearchList(hwnd));
    // MakeTempObj on a window that already has a listed object returns that object, not a
    // temporary.
    EXPECT_EQ(&wnd, CWnd::MakeTempObj(hwnd));
    wnd.Detach();
    EXPECT_EQ(nullptr, CWnd::SearchList(hwnd));
    EXPECT_EQ(nullptr, CWnd::SearchList(nullptr));
    // Reattaching lets TearDown's Detach find the object listed.
    wnd.Attach(hwnd);
}

TEST_F(PlainWindowTest, AddingAnObjectAlreadyListedKeepsTheObjectsAfterIt)
{
    HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, other);
    CWnd later;
    later.Attach(other);
    // The list is searched afterwards to check that re-adding wnd did not drop `later`, which was
    // listed after it.
    wnd.AddList();  // wnd was listed before `later`
    EXPECT_EQ(&wnd, CWnd::SearchList(hwnd));
    EXPECT_EQ(&later, CWnd::SearchList(other));
    later.Detach();
    ::DestroyWindow(other);
}

TEST_F(PlainWindowTest, ObjectWhoseWindowIsGoneStillLeavesTheListWhenDestroyed)
{
    // The object lives in storage the test controls, so that a list still pointing at it after
    // its destructor would walk into the garbage written over it.
    alignas(CWnd) unsigned char storage[sizeof(CWnd)];
    // Placement new keeps the object's memory in the test's hands after the destructor has run.
    CWnd* last = new (storage) CWnd;
    HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    last->Attach(other);
    // Destroy removes the window first, so the object has no window left when its destructor runs.
    last->Destroy();
    EXPECT_FALSE(::IsWindow(other));
    last->~CWnd();
    // Overwriting the storage turns any list link still pointing at it into garbage.
    std::memset(storage, 0xFF, sizeof storage);
    // A handle no listed object holds, so the search walks the whole list and passes over where
    // the object was.
    EXPECT_EQ(nullptr, CWnd::SearchList(reinterpret_cast<HWND>(0x1234)));
    EXPECT_EQ(&wnd, CWnd::SearchList(hwnd));
}

// Temporary objects of a dialog's controls.
class TempObjectTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The dialog comes from a resource. Create(1) must leave a valid window, or the tests stop
        // here.
        dlg.Init(IDD_FW_MODELESS, nullptr, nullptr);
        dlg.Create(1);
        ASSERT_TRUE(dlg.IsValid());
    }
    CDlg dlg;
};

TEST_F(TempObjectTest, GetDlgItemGivesOneTemporaryUntilARealObjectDetaches)
{
    HWND edit = ::GetDlgItem(dlg, IDC_FW_EDIT1);
    CWnd* item = dlg.GetDlgItem(IDC_FW_EDIT1);
    ASSERT_NE(nullptr, item);
    // IsTempObj returns 1 for a temporary wrapper.
    EXPECT_EQ(1, item->IsTempObj());
    EXPECT_EQ(edit, static_cast<HWND>(*item));
    // A second call returns the same temporary, which is also in the list.
    EXPECT_EQ(item, dlg.GetDlgItem(IDC_FW_EDIT1));
    EXPECT_EQ(item, CWnd::SearchList(edit));
    // A missing control still gives an object to call, one that wraps no window.
    CWnd* missing = dlg.GetDlgItem(9999);
    ASSERT_NE(nullptr, missing);
    EXPECT_FALSE(missing->IsValid());

    // Detaching a real object clears every temporary one.
    HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CWnd real;
    real.Attach(other);
    // Detaching any real object clears all temporaries, so the edit control is no longer listed.
    real.Detach();
    ::DestroyWindow(other);
    EXPECT_EQ(nullptr, CWnd::SearchList(edit));
}

TEST_F(TempObjectTest, GetDlgItemReturnsTheRealObjectOfASubclassedControl)
{
    CCtl ctl;
    // Init with a parent and a control id gives the control a real object, and GetDlgItem then
    // prefers it over a temporary.
    ctl.Init(dlg, IDC_FW_EDIT2);
    CWnd* item = dlg.GetDlgItem(IDC_FW_EDIT2);
    EXPECT_EQ(&ctl, item);
    EXPECT_EQ(0, item->IsTempObj());
}

TEST_F(TempObjectTest, DestroyingThroughATemporaryThatOwnsRealChildrenIsSafe)
{
    // The parent has no object; its child has one. Destroying the parent through a temporary
    // object detaches the child, which clears temporaries while the temporary is still running.
    HWND parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND child = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, child);
    CCtl ctl;
    // The child gets a real object; its parent has none.
    ctl.Create(child, 3);
    CWnd* temp = CWnd::MakeTempObj(parent);
    ASSERT_EQ(1, temp->IsTempObj());
    // Destroying the parent detaches the child's object, which clears temporaries while this
    // temporary's own call is still in progress.
    temp->Destroy();
    EXPECT_FALSE(::IsWindow(parent));
    EXPECT_FALSE(temp->IsValid());
    EXPECT_FALSE(ctl.IsValid());
    // Clears any temporary still left so the next test starts with none.
    CWnd::ClearTempObj();
}

// Records the control's messages and paints when asked to.
class LogCtl : public CCtl
{
public:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_SETTEXT) log.push_back("settext");
        // Passing WM_SETTEXT on is what keeps the edit control's text working.
        return CCtl::Message(msg, wParam, lParam);
    }
    // Returning nonzero tells the caller the control painted itself. The test then checks that the
    // update region was validated.
    int OnPaint(CDc&) override
    {
        log.push_back("paint");
        return paintItself;
    }
    void OnDestroy() override { log.push_back("destroy"); }
    std::vector<std::string> log;
    int paintItself = 0;
};

class CtlTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
        // Made visible so that it can be painted once the parent is shown.
        edit =
            ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 150, 24, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, edit);
        // The edit control's own procedure, saved before any subclassing, so tests can check that
        // it is put back.
        original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(edit, GWLP_WNDPROC));
    }
    void TearDown() override
    {
        ::DestroyWindow(parent);
        WindowTest::TearDown();
    }
    WNDPROC Proc() const { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(edit, GWLP_WNDPROC)); }
    HWND parent = nullptr, edit = nullptr;
    WNDPROC original = nullptr;
};

TEST_F(CtlTest, SubclassSeesMessagesFirstAndTheControlStillWorks)
{
    LogCtl ctl;
    // GetID gives -1 before Create assigns an id.
    EXPECT_EQ(-1, ctl.GetID());
    ctl.Create(edit, 7);
    EXPECT_EQ(7, ctl.GetID());
    // Create swaps in CCtlSubClassProc as the control's procedure.
    EXPECT_EQ(CCtlSubClassProc, Proc());
    EXPECT_EQ(&ctl, CWnd::SearchList(edit));
    ::SetWindowTextA(edit, "hello");
    EXPECT_EQ(std::vector<std::string>{"settext"}, ctl.log);
    EXPECT_STREQ("hello", ctl.GetText());
}

TEST_F(CtlTest, PaintingItselfValidatesTheControl)
{
    LogCtl ctl;
    ctl.Create(edit, 7);
    // Set after Create and before any painting, so the single WM_PAINT returns 1.
    ctl.paintItself = 1;
    ::ShowWindow(parent, SW_SHOW);
    ::InvalidateRect(edit, nullptr, TRUE);
    ::UpdateWindow(edit);
    EXPECT_EQ(std::vector<std::string>{"paint"}, ctl.log);
    RECT rc;
    // FALSE from GetUpdateRect means no region is left to paint.
    EXPECT_FALSE(::GetUpdateRect(edit, &rc, FALSE));
}

TEST_F(CtlTest, DestroyingTheControlRestoresItsProcedureAndDetaches)
{
    LogCtl ctl;
    ctl.Create(edit, 7);
    ::DestroyWindow(edit);
    // Destroying the window runs OnDestroy and detaches the object.
    EXPECT_EQ(std::vector<std::string>{"destroy"}, ctl.log);
    EXPECT_FALSE(ctl.IsValid());
    EXPECT_EQ(nullptr, CWnd::SearchList(edit));
}

TEST_F(CtlTest, DeletingTheObjectUnsubclassesDestroysAndFreesItsFont)
{
    LogCtl* ctl = new LogCtl;
    ctl->Create(edit, 7);
    // SetDefFont makes a font, sets it on the control, and the object holds it. The checks below
    // expect height 12 and weight 500.
    ctl->SetDefFont();
    HFONT font = ctl->GetFont();
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(font, reinterpret_cast<HFONT>(::SendMessageA(edit, WM_GETFONT, 0, 0)));
    LOGFONTA lf;
    EXPECT_NE(0, ::GetObjectA(font, sizeof lf, &lf));
    EXPECT_EQ(12, lf.lfHeight);
    EXPECT_EQ(500, lf.lfWeight);
    ctl->Delete();
    EXPECT_FALSE(::IsWindow(edit));
    // GetObjectA returns 0 once the font has been deleted.
    EXPECT_EQ(0, ::GetObjectA(font, sizeof lf, &lf));
}

TEST_F(CtlTest, RetargetingLetsGoOfTheFirstControl)
{
    HWND second = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 30, 150, 24, parent, nullptr, nullptr, nullptr);
    LogCtl ctl;
    ctl.Create(edit, 8);
    ctl.Create(second, 9);
    // Creating on a second control puts back the first control's own procedure and unlists it.
    EXPECT_EQ(original, Proc());
    EXPECT_EQ(nullptr, CWnd::SearchList(edit));
    EXPECT_EQ(&ctl, CWnd::SearchList(second));
    ::SetWindowTextA(edit, "still works");
    char text[32] = "";
    ::GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ("still works", text);
    // The first control's text messages no longer pass through the object.
    EXPECT_TRUE(ctl.log.empty());
}

TEST_F(CtlTest, SecondObjectOnTheSameControlTakesItOver)
{
    LogCtl first, second;
    first.Create(edit, 7);
    // The second object takes the control over. The first becomes invalid and sees none of its
    // messages.
    second.Create(edit, 8);
    ::SetWindowTextA(edit, "two");
    EXPECT_EQ(std::vector<std::string>{"settext"}, second.log);
    EXPECT_TRUE(first.log.empty());
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(&second, CWnd::SearchList(edit));
    EXPECT_STREQ("two", second.GetText());
    second.Detach();
    // After the second detaches, the first can subclass the control again.
    first.Create(edit, 7);  // and back again
    ::SetWindowTextA(edit, "one");
    EXPECT_EQ(std::vector<std::string>{"settext"}, first.log);
}

TEST_F(CtlTest, DetachedControlKeepsWorkingAndIsReleasedWithTheObject)
{
    {
        LogCtl ctl;
        ctl.Create(edit, 7);
        // After Detach the control's messages bypass the object, and the object's destructor
        // leaves the window alone.
        ctl.Detach();
        ::SetWindowTextA(edit, "detached");
        EXPECT_TRUE(ctl.log.empty());
    }
    // The control keeps its original procedure and stays alive after the object is gone.
    EXPECT_EQ(original, Proc());
    EXPECT_TRUE(::IsWindow(edit));
    char text[32] = "";
    ::GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ("detached", text);
}

// Exceptions thrown by handlers are caught at the procedure and reported.
std::vector<std::string> g_reports;
// Each report is stored as "where: what", in the order the barrier reports them.
void RecordReport(const char* where, const char* what)
{
    g_reports.push_back(std::string(where) + ": " + what);
}

class ThrowingWindow : public CWindow
{
public:
    void OnCommand(int, int) override { throw std::runtime_error("window boom"); }
    void OnDestroy() override { throw std::runtime_error("destroy boom"); }
};

class ThrowingCtl : public CCtl
{
public:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_APP) throw std::logic_error("ctl boom");
        return CCtl::Message(msg, wParam, lParam);
    }
};

class ThrowingDlg : public CDlg
{
public:
    ThrowingDlg() : CDlg(IDD_FW_MODELESS, nullptr, nullptr) {}
    void OnCommand(int id, int) override
    {
        // An int is not a standard exception, so it is reported as an unknown exception.
        if (id == 55) throw 42;
    }
};

TEST_F(WindowTest, HandlerExceptionsAreReportedAndNeverLeaveTheProcedure)
{
    g_reports.clear();
    // Put back when the test ends, also when an assertion ends it early.
    struct HandlerScope {
        // Saves the previous handler and puts it back in the destructor, which runs even when an
        // ASSERT returns early.
        CWndProcErrorHandler previous = CSetWndProcErrorHandler(RecordReport);
        ~HandlerScope() { CSetWndProcErrorHandler(previous); }
    } handlerScope;

    ThrowingWindow w;
    HWND hwnd = MakeMain(w);
    ASSERT_NE(nullptr, hwnd);
    // A SendMessage result of 0 shows that the exception was caught inside the procedure.
    EXPECT_EQ(0, ::SendMessageA(hwnd, WM_COMMAND, 1, 0));

    HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, hwnd, nullptr, nullptr, nullptr);
    ThrowingCtl ctl;
    ctl.Create(edit, 1);
    // WM_APP is the message ThrowingCtl throws on.
    EXPECT_EQ(0, ::SendMessageA(edit, WM_APP, 0, 0));

    ThrowingDlg dlg;
    dlg.Create(1);
    ASSERT_TRUE(dlg.IsValid());
    // 55 is the id ThrowingDlg throws on.
    EXPECT_EQ(0, ::SendMessageA(dlg, WM_COMMAND, 55, 0));

    // A throwing OnDestroy still leaves the object detached.
    ::DestroyWindow(hwnd);
    EXPECT_FALSE(w.IsValid());
    EXPECT_EQ(nullptr, CWnd::SearchList(hwnd));

    // Expected order: the command handler, the control, the dialog, then the throwing OnDestroy
    // when the main window is destroyed.
    ASSERT_EQ(4u, g_reports.size());
    EXPECT_NE(std::string::npos, g_reports[0].find("window boom"));
    EXPECT_NE(std::string::npos, g_reports[1].find("ctl boom"));
    EXPECT_NE(std::string::npos, g_reports[2].find("unknown exception"));
    EXPECT_NE(std::string::npos, g_reports[3].find("destroy boom"));
}

class LogChild : public CWindow
{
public:
    LRESULT OnCreate() override
    {
        created = true;
        return 0;
    }
    void OnDestroy() override { destroyed = true; }
    bool created = false, destroyed = false;
};

TEST_F(WindowTest, MDIFrameMakesItsClientAndChildrenGoThroughTheClient)
{
    LogWindow frame;
    std::string cls = fwtest::UniqueName("FwFrame");
    HWND hwnd =
        frame.CreateMDIMain(cls.c_str(), "frame", 0, 0, IDM_FW_MENU, 0, 0, 1, nullptr, WHITE_BRUSH, LTGRAY_BRUSH);
    ASSERT_NE(nullptr, hwnd);
    // CreateMDIMain marks the object as an MDI frame and creates an MDI client whose parent is the
    // frame.
    EXPECT_EQ(CWindow::KindMDIFrame, frame.GetKind());
    HWND client = app.GetMDIClientWindow();
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(hwnd, ::GetParent(client));
    EXPECT_EQ(1, ::GetDlgCtrlID(client));
    // The child class name is the frame's class name plus "MDIChild".
    EXPECT_STREQ((cls + "MDIChild").c_str(), app.GetMDIChClass());

    LogChild child;
    // The child is created under the MDI client, not directly under the frame.
    HWND childHwnd = child.CreateMDIChild("child", nullptr);
    ASSERT_NE(nullptr, childHwnd);
    EXPECT_TRUE(child.created);
    EXPECT_EQ(CWindow::KindMDIChild, child.GetKind());
    EXPECT_EQ(client, ::GetParent(childHwnd));
    // Creating a child leaves the frame as the app's main window.
    EXPECT_EQ(&frame, app.GetMainWindow());

    // Deleting a child object takes its window down through the client.
    LogChild* second = new LogChild;
    HWND secondHwnd = second->CreateMDIChild("second", nullptr);
    ASSERT_NE(nullptr, secondHwnd);
    // Delete destroys the child's window through the client; the test does not use the pointer
    // again.
    second->Delete();
    EXPECT_FALSE(::IsWindow(secondHwnd));
    // With the second child gone, the first one is active again.
    EXPECT_EQ(childHwnd, reinterpret_cast<HWND>(::SendMessageA(client, WM_MDIGETACTIVE, 0, 0)));

    child.Destroy();
    EXPECT_TRUE(child.destroyed);
    EXPECT_FALSE(::IsWindow(childHwnd));
    // Destroying an MDI child posts no WM_QUIT.
    EXPECT_FALSE(TakeQuit(0));

    frame.Destroy();
    EXPECT_TRUE(TakeQuit(0));
    // Destroying the frame posts quit code 0 and clears the app's MDI client.
    EXPECT_EQ(nullptr, app.GetMDIClientWindow());
}

// Paints the frame itself or leaves it to the default, and records what it was given.
class NcWindow : public CWindow
{
public:
    // Counts calls, records the DC's object type, optionally lets the default draw the frame, and
    // returns `paints`.
    int OnNcPaint(CDc& dc) override
    {
        ++calls;
        dcType = ::GetObjectType(static_cast<HDC>(dc));
        if (callDefault) DefWndNcPaint();
        return paints;
    }
    int paints = 0;
    bool callDefault = false;
    int calls = 0;
    DWORD dcType = 0;
};

TEST_F(WindowTest, NcPaintGetsTheWindowDcAndMayLeaveTheFrameToTheDefault)
{
    struct Case {
        int paints;
        bool callDefault;
    };
    // Covers painting itself, not painting, and painting after calling the default.
    const Case cases[] = {{1, false}, {0, false}, {1, true}};
    for (const Case& c : cases) {
        NcWindow w;
        w.paints = c.paints;
        w.callDefault = c.callDefault;
        ASSERT_NE(nullptr, MakeMain(w));
        // Reset because creating the window may already have painted the frame.
        w.calls = 0;
        // NCUpdate leads to exactly one OnNcPaint call.
        w.NCUpdate();
        EXPECT_EQ(1, w.calls) << c.paints << c.callDefault;
        // The handler gets a window DC, whose object type is OBJ_DC.
        EXPECT_EQ(static_cast<DWORD>(OBJ_DC), w.dcType) << c.paints << c.callDefault;
        // Calling the procedure directly with WM_NCPAINT returns 0 in all three cases.
        EXPECT_EQ(0, CWindowWndFunc(w, WM_NCPAINT, 1, 0));
        w.Destroy();
        // Each iteration's main window posts a quit on destroy. Taking it keeps the quit out of
        // the next iteration.
        EXPECT_TRUE(TakeQuit(0));
    }
}

TEST_F(WindowTest, DeletingAWindowObjectDestroysItsWindow)
{
    LogWindow* w = new LogWindow;
    HWND hwnd = MakeMain(*w);
    ASSERT_NE(nullptr, hwnd);
    // Delete destroys the window, unlists the object and clears the app's main window, as the
    // checks below expect.
    w->Delete();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(nullptr, CWnd::SearchList(hwnd));
    EXPECT_EQ(nullptr, app.GetMainWindow());
}

}  // namespace
