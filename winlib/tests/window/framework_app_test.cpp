// Tests of the application object: command-line splitting, the message loop and its modeless list.
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>
#include "winlib/CApp.h"
#include "winlib/CDlg.h"
#include "winlib/CWindow.h"
#include "winlib/WinHelpers.h"
#include "winlib/tests/window/framework_test_res.h"
#include "winlib/tests/window/framework_test_util.h"

namespace {

// Each entry is one argument's text and the isOption value that AppCommandProc received for it,
// kept in the order of the calls.
typedef std::vector<std::pair<std::string, int>> ArgList;

// Splits the command line from StartProc and ends without a loop, as a program that refuses to
// start would.
class SplitApp : public CApp
{
public:
    // stopAt is compared with the index of the argument just recorded, so -1 never matches and
    // every argument of the line is taken.
    explicit SplitApp(int stopAt) : m_stopAt(stopAt) {}
    int StartProc() override
    {
        // StartProc splits the line and returns 1, and the test expects WinMainProc to give 0 for
        // it.
        CommandLine();
        return 1;
    }
    int AppCommandProc(const CString& arg, int isOption) override
    {
        // The argument is recorded before the stop check, so the argument that stops the splitting
        // is still in seen: "a b c" with stopAt 0 records only {"a", 0}.
        seen.emplace_back(static_cast<const char*>(arg), isOption);
        // A nonzero result stops the splitting after this argument: for "a /b c" with stopAt 1,
        // the second call (index 1, "b") returns 1, so "c" is never passed on.
        return static_cast<int>(seen.size()) - 1 == m_stopAt;
    }
    ArgList seen;

private:
    int m_stopAt;
};

struct SplitCase {
    const char* line;
    int stopAt;  // index of the argument whose handler stops the splitting, -1 for none
    ArgList expected;
};

// gtest prints each case through this overload, with tabs shown as \t so that whitespace-only
// lines stay readable in failure output.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << "line [";
    for (const char* p = c.line; *p; ++p) *os << (*p == '\t' ? "\\t" : std::string(1, *p));
    *os << "] stop " << c.stopAt;
}

class CommandLineSplit : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(CommandLineSplit, YieldsArgumentsAndOptions)
{
    const SplitCase& c = GetParam();
    SplitApp app(c.stopAt);
    // The line is copied into a modifiable buffer and passed as &line[0], as WinMain's own
    // command-line parameter is writable.
    std::string line = c.line;
    EXPECT_EQ(0, app.WinMainProc(::GetModuleHandleA(nullptr), nullptr, &line[0], SW_SHOW));
    EXPECT_EQ(c.expected, app.seen);
    // The stored argument count matches what the handler saw, also when a handler stopped the
    // splitting early.
    ASSERT_EQ(static_cast<int>(c.expected.size()), app.GetArgCnt());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_STREQ(c.expected[i].first.c_str(), app.GetArg(static_cast<int>(i)));
    }
    if (!c.expected.empty()) {
        // A negative index selects the last argument: for "a  b", GetArg(-1) is "b".
        EXPECT_STREQ(c.expected.back().first.c_str(), app.GetArg(-1));
    }
    // One past the end gives an empty string; for an empty or blank line, index 0 is already past
    // the end.
    EXPECT_STREQ("", app.GetArg(static_cast<int>(c.expected.size())));
}

// Cases: runs of blanks and tabs separate arguments, quotes group "x y" into one argument, a
// leading / marks an option and is dropped from its text, an unclosed quote runs to the end ("bc
// d"), a pair of quotes gives one empty argument, and blank-only lines give none.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineSplit,
    ::testing::Values(SplitCase{"a  b", -1, {{"a", 0}, {"b", 0}}}, SplitCase{"\"x y\" z", -1, {{"x y", 0}, {"z", 0}}},
                      SplitCase{"/x", -1, {{"x", 1}}}, SplitCase{"a \"bc d", -1, {{"a", 0}, {"bc d", 0}}},
                      SplitCase{"\"\" q", -1, {{"", 0}, {"q", 0}}}, SplitCase{"", -1, {}}, SplitCase{" \t ", -1, {}},
                      SplitCase{"\t/opt  file.txt ", -1, {{"opt", 1}, {"file.txt", 0}}},
                      SplitCase{"a b c", 0, {{"a", 0}}}, SplitCase{"a /b c", 1, {{"a", 0}, {"b", 1}}}));

TEST(CommandLineSplitLimits, OverlongArgumentIsCutAt255)
{
    SplitApp app(-1);
    // 300 a's, a blank, then b: the first argument keeps 255 characters, the rest of the run is
    // discarded, and "b" still becomes the second argument.
    std::string line = std::string(300, 'a') + " b";
    app.WinMainProc(::GetModuleHandleA(nullptr), nullptr, &line[0], SW_SHOW);
    ASSERT_EQ(2, app.GetArgCnt());
    EXPECT_EQ(std::string(255, 'a'), static_cast<const char*>(app.GetArg(0)));
    EXPECT_STREQ("b", app.GetArg(1));

    // A double-byte character across the limit is dropped whole, never split.
    SplitApp wide(-1);
    // The double-byte character would fill bytes 255 and 256, one past the 255 limit, so the
    // argument ends with the 254 a's.
    line = std::string(254, 'a') + "日";
    wide.WinMainProc(::GetModuleHandleA(nullptr), nullptr, &line[0], SW_SHOW);
    ASSERT_EQ(1, wide.GetArgCnt());
    EXPECT_EQ(std::string(254, 'a'), static_cast<const char*>(wide.GetArg(0)));
}

// CGetApp returns the first CApp built while none is registered; a second one does not replace it,
// destroying the second leaves it in place, and destroying the first clears it. The test needs no
// other CApp alive when it starts, which the first assertion checks.
TEST(AppObject, FirstConstructedIsGlobalUntilDestroyed)
{
    ASSERT_EQ(nullptr, CGetApp());
    {
        CApp first;
        {
            CApp second;
            EXPECT_EQ(&first, CGetApp());
        }
        EXPECT_EQ(&first, CGetApp());
    }
    EXPECT_EQ(nullptr, CGetApp());
}

TEST(AppObject, SetInstanceNullRestoresOwnInstance)
{
    CApp app;
    HINSTANCE own = ::GetModuleHandleA(nullptr);
    // The test needs the framework's library module already loaded in this process so that it has
    // a second, different instance handle to set.
    HINSTANCE other = ::GetModuleHandleA("grovewin.dll");
    ASSERT_NE(nullptr, other);
    app.SetInstance(other);
    EXPECT_EQ(other, app.GetInstance());
    // Setting null does not store null: GetInstance falls back to the executable's own module
    // handle.
    app.SetInstance(nullptr);
    EXPECT_EQ(own, app.GetInstance());
}

TEST(ModelessList, RegistersOnceAndKeepsOrderOnRemoval)
{
    CApp app;
    // These are arbitrary handle values, not real windows; the list is only filled, searched and
    // trimmed with them.
    HWND a = reinterpret_cast<HWND>(0x1000), b = reinterpret_cast<HWND>(0x2000), c = reinterpret_cast<HWND>(0x3000),
         absent = reinterpret_cast<HWND>(0x4000);
    app.MsgRegDlg(a);
    app.MsgRegDlg(b);
    // Registering a again adds no second entry, so c gets index 2 rather than 3.
    app.MsgRegDlg(a);
    app.MsgRegDlg(c);
    EXPECT_EQ(0, app.MsgFindDlg(a));
    EXPECT_EQ(1, app.MsgFindDlg(b));
    EXPECT_EQ(2, app.MsgFindDlg(c));
    // Removing a handle that was never registered changes nothing. Removing b then moves c from 2
    // to 1 while a stays at 0, so the remaining entries keep their order.
    app.MsgDelDlg(absent);
    app.MsgDelDlg(b);
    EXPECT_EQ(0, app.MsgFindDlg(a));
    EXPECT_EQ(-1, app.MsgFindDlg(b));
    EXPECT_EQ(1, app.MsgFindDlg(c));
}

// The thread's queue is emptied before and after each loop test so that a leftover posted message,
// such as a WM_QUIT, cannot end the next loop early.
class LoopTest : public ::testing::Test
{
protected:
    void SetUp() override { fwtest::DrainQueue(); }
    void TearDown() override { fwtest::DrainQueue(); }
};

// A main window that destroys itself from a timer once the loop runs.
class SelfClosingWindow : public CWindow
{
public:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_TIMER && wParam == 1) {
            // The timer is killed before Destroy so that no later tick reaches the window.
            KillTimer(1);
            Destroy();
            return 0;
        }
        // All other messages go to CWindow::Message so that the default handling, including the
        // call to OnDestroy, still runs.
        return CWindow::Message(msg, wParam, lParam);
    }
    void OnDestroy() override { destroyed = true; }
    bool destroyed = false;
};

class MainWindowApp : public CApp
{
public:
    int StartProc() override
    {
        std::string cls = fwtest::UniqueName("FwLoopMain");
        RECT rc = {10, 10, 210, 160};
        // If creation fails, StartProc returns 1 and the loop is not entered. On success it
        // returns 0, and the 20 ms timer below lets the loop run before the window destroys
        // itself.
        if (!window.CreateMain(cls.c_str(), "loop", 0, 0, 0, &rc, WHITE_BRUSH)) return 1;
        window.SetTimer(1, 20, nullptr);
        return 0;
    }
    void ExitProc() override { exited = true; }
    SelfClosingWindow window;
    bool exited = false;
};

// Ending through the main window's destruction must give exit code 0, call ExitProc, and leave
// both the window object and the app's main-window pointer cleared.
TEST_F(LoopTest, DestroyingTheMainWindowEndsTheLoopWithZero)
{
    MainWindowApp app;
    fwtest::SafetyTimer safety(5000);
    EXPECT_EQ(0, app.WinMainProc(::GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW));
    EXPECT_TRUE(app.window.destroyed);
    EXPECT_TRUE(app.exited);
    EXPECT_FALSE(app.window.IsValid());
    EXPECT_EQ(nullptr, app.GetMainWindow());
}

// A main window with an edit child; the accelerator's command closes it.
class AccelWindow : public CWindow
{
public:
    // Only the accelerator's command acts. Destroying the main window ends the loop, so the test
    // finishes only if the key was translated.
    void OnCommand(int id, int code) override
    {
        if (id == IDM_FW_ACCEL_CMD) {
            command = id;
            commandCode = code;
            Destroy();
        }
    }
    int command = 0, commandCode = -1;
};

class AccelApp : public CApp
{
public:
    int StartProc() override
    {
        // The table is set before the loop starts, so the key posted below is translated on its
        // first pass through the loop.
        SetAccelerators(IDA_FW_ACCEL);
        std::string cls = fwtest::UniqueName("FwAccel");
        if (!window.CreateMain(cls.c_str(), "accel", 0, 0, 0, nullptr, WHITE_BRUSH)) return 1;
        HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, window, nullptr, nullptr, nullptr);
        // The key goes to the child; the table sends its command to the main window.
        ::PostMessageA(edit, WM_KEYDOWN, VK_F5, 1);
        return 0;
    }
    AccelWindow window;
};

TEST_F(LoopTest, AcceleratorsTurnKeysIntoCommandsOfTheMainWindow)
{
    AccelApp app;
    fwtest::SafetyTimer safety(5000);
    EXPECT_EQ(0, app.WinMainProc(::GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW));
    EXPECT_EQ(IDM_FW_ACCEL_CMD, app.window.command);
    // Code 1 is what WM_COMMAND carries in its high word when the command came from an accelerator
    // rather than a menu or control.
    EXPECT_EQ(1, app.window.commandCode);
}

struct CaptureCase {
    UINT posted;
    bool quitPassedOn;
};

TEST_F(LoopTest, CaptureWaitEndsOnTheButtonUpOrAQuitRequest)
{
    // One case ends the wait with the button-up it is waiting for; the other ends it with a quit
    // request, which must stay visible to the caller.
    const CaptureCase cases[] = {{WM_LBUTTONUP, false}, {WM_QUIT, true}};
    // A hidden popup window serves only as the target of the capture and of the posted button-up.
    HWND hwnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hwnd);
    for (const CaptureCase& c : cases) {
        fwtest::DrainQueue();
        fwtest::SafetyTimer safety(5000);
        // Exit code 9 tells this quit apart from any other WM_QUIT that might be in the queue.
        if (c.posted == WM_QUIT)
            ::PostQuitMessage(9);
        else
            ::PostMessageA(hwnd, c.posted, 0, 0);
        // CCaptureButtonUp takes the capture for hwnd and runs until one of the two messages
        // arrives; afterwards the capture must be released.
        CCaptureButtonUp(hwnd, 0);
        EXPECT_NE(hwnd, ::GetCapture());
        MSG msg;
        // On a quit the wait puts WM_QUIT back with the same code 9, so an outer loop still ends;
        // after a button-up no quit is left.
        bool quit = ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && msg.wParam == 9;
        EXPECT_EQ(c.quitPassedOn, quit);
        // The wait took the button-up itself rather than returning before it.
        EXPECT_FALSE(::PeekMessageA(&msg, hwnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
    }
    ::DestroyWindow(hwnd);
}

class CountingIdleApp : public CApp
{
public:
    explicit CountingIdleApp(bool idle) : m_idle(idle) {}
    int StartProc() override
    {
        // SetIdleProc switches WinMainProc to the loop form that calls IdleProc; without it the
        // plain loop runs.
        if (m_idle) SetIdleProc();
        // Timer ticks keep the plain loop busy for a while before it is told to end.
        m_timer = ::SetTimer(nullptr, 0, 10, Tick);
        return 0;
    }
    void IdleProc() override
    {
        // In the idle form the 200th call posts quit code 5, which the test expects WinMainProc to
        // return.
        if (++idleCalls == 200) ::PostQuitMessage(5);
    }
    // ExitProc kills the thread timer so that no Tick runs after this app's loop has ended.
    void ExitProc() override { ::KillTimer(nullptr, m_timer); }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        // The callback is static and cannot see m_idle, so it reads s_idle. In the plain form the
        // third tick posts quit code 6; in the idle form ticks are only counted.
        if (++ticks == 3 && !s_idle) ::PostQuitMessage(6);
    }
    int idleCalls = 0;
    // Both statics are shared by every instance, so the test resets them before building each app.
    static int ticks;
    static bool s_idle;

private:
    bool m_idle;
    UINT_PTR m_timer = 0;
};
int CountingIdleApp::ticks = 0;
bool CountingIdleApp::s_idle = false;

TEST_F(LoopTest, IdleFormCallsIdleProcRepeatedlyAndPlainFormNever)
{
    {
        CountingIdleApp::ticks = 0;
        CountingIdleApp::s_idle = true;
        CountingIdleApp app(true);
        fwtest::SafetyTimer safety(5000);
        EXPECT_EQ(5, app.WinMainProc(::GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW));
        EXPECT_EQ(200, app.idleCalls);
    }
    // The queue is emptied between the two apps so that timer messages or a quit left by the idle
    // run cannot reach the plain run's loop.
    fwtest::DrainQueue();
    {
        CountingIdleApp::ticks = 0;
        CountingIdleApp::s_idle = false;
        CountingIdleApp app(false);
        fwtest::SafetyTimer safety(5000);
        EXPECT_EQ(6, app.WinMainProc(::GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW));
        // The plain form must never call IdleProc, even though the loop ran for at least three
        // ticks.
        EXPECT_EQ(0, app.idleCalls);
        EXPECT_GE(CountingIdleApp::ticks, 3);
    }
}

// A modeless dialog that, once the loop has handled a posted Tab, records where the focus went
// and destroys itself.
class TabProbeDlg : public CDlg
{
public:
    TabProbeDlg() : CDlg(IDD_FW_MODELESS, nullptr, nullptr) {}
    BOOL Message(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // WM_APP is posted after the Tab key, so when it arrives the loop has already handled the
        // key and the focus shows where navigation sent it.
        if (msg == WM_APP) {
            focusId = ::GetDlgCtrlID(::GetFocus());
            // The handle is read before Destroy, as the object is no longer valid afterwards.
            HWND hwnd = *this;
            Destroy();
            // Destroy must also remove the dialog from the app's modeless list; both cases expect
            // -1 here. The quit posted next ends the loop with code 0, which the test asserts.
            listedAfterDestroy = CGetApp()->MsgFindDlg(hwnd);
            ::PostQuitMessage(0);
            return TRUE;
        }
        return CDlg::Message(msg, wParam, lParam);
    }
    int focusId = 0;
    int listedAfterDestroy = -2;
};

class TabApp : public CApp
{
public:
    explicit TabApp(int child) : m_child(child) {}
    int StartProc() override
    {
        // The argument given to Create decides the list: the cases expect 0 to register the dialog
        // in the app's modeless list and 1 to leave it out.
        dlg.Create(m_child);
        if (!dlg.IsValid()) return 1;
        listed = MsgFindDlg(dlg);
        ::ShowWindow(dlg, SW_SHOW);
        // The focus goes to the first edit, then the Tab and WM_APP are posted in that order so
        // that the Tab is handled before the probe.
        HWND edit1 = ::GetDlgItem(dlg, IDC_FW_EDIT1);
        ::SetFocus(edit1);
        ::PostMessageA(edit1, WM_KEYDOWN, VK_TAB, 1);
        ::PostMessageA(dlg, WM_APP, 0, 0);
        return 0;
    }
    TabProbeDlg dlg;
    int listed = -2;

private:
    int m_child;
};

struct TabCase {
    int child;
    bool inList;
    int focusAfterTab;
};

void PrintTo(const TabCase& c, std::ostream* os)
{
    *os << "Create(" << c.child << ")";
}

class ModelessTab : public LoopTest, public ::testing::WithParamInterface<TabCase>
{};

// Only a listed dialog gets dialog navigation from the loop: there, Tab moves the focus from the
// first edit to the second; an unlisted dialog's edit gets the key as plain input and keeps the
// focus.
TEST_P(ModelessTab, LoopRoutesNavigationOnlyToListedDialogs)
{
    const TabCase& c = GetParam();
    TabApp app(c.child);
    fwtest::SafetyTimer safety(5000);
    ASSERT_EQ(0, app.WinMainProc(::GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOW));
    EXPECT_EQ(c.inList, app.listed >= 0);
    EXPECT_EQ(c.focusAfterTab, app.dlg.focusId);
    EXPECT_EQ(-1, app.dlg.listedAfterDestroy);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelessTab,
                         ::testing::Values(TabCase{0, true, IDC_FW_EDIT2}, TabCase{1, false, IDC_FW_EDIT1}));

}  // namespace
