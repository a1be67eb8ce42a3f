// The main window in the test process: size, frame pixels, hot areas, the caption menu, the
// remembered position and the crash report.
#include "app/ui/tests/ui_fixture.h"

#include <fstream>
#include <iterator>

#include "app/settings/SettingsStore.h"
#include "app/ui/CrashGuard.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ProgramFolder.h"

namespace {

using ui_test::Pump;

struct PixelProbe {
    // A window DC covers the whole window including its frame, so coordinates are relative to the
    // window's top-left corner rather than the client area.
    explicit PixelProbe(HWND w) : wnd(w), dc(GetWindowDC(w)) {}
    ~PixelProbe() { ReleaseDC(wnd, dc); }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    HWND wnd;
    HDC dc;
};

int Red(COLORREF c)
{
    return GetRValue(c);
}
int Green(COLORREF c)
{
    return GetGValue(c);
}
int Blue(COLORREF c)
{
    return GetBValue(c);
}

class MainWindowTest : public ui_test::UiTest
{
protected:
    // The rectangle is in screen coordinates; the tests use it for sizes and for the screen points
    // of non-client clicks.
    RECT WindowRect()
    {
        RECT r = {};
        GetWindowRect(*main, &r);
        return r;
    }
    std::string Ini(const char* section, const char* key)
    {
        char buf[256] = "";
        GetPrivateProfileStringA(section, key, "<none>", buf, sizeof buf, FxIniPath());
        return buf;
    }
};

TEST_F(MainWindowTest, SizeIsFixedByThePagesAndDraggingNeverChangesIt)
{
    CMainWnd& w = OpenMain();
    RECT file = {}, ext = {};
    GetWindowRect(w.FilePage(), &file);
    GetWindowRect(w.ExtPage(), &ext);
    const RECT r = WindowRect();
    // The frame adds 12 pixels to the page width and 36 to the two stacked page heights. Since the
    // pages start at (6, 30) from the window corner, that leaves 6 on each side and 6 at the
    // bottom.
    EXPECT_EQ(file.right - file.left + 12, r.right - r.left);
    EXPECT_EQ((file.bottom - file.top) + (ext.bottom - ext.top) + 36, r.bottom - r.top);

    // The pages fill the client area: extension page on top, executables below.
    POINT extAt = {ext.left, ext.top}, fileAt = {file.left, file.top};
    ScreenToClient(w, &extAt);
    ScreenToClient(w, &fileAt);
    EXPECT_EQ(0, extAt.x);
    EXPECT_EQ(0, extAt.y);
    EXPECT_EQ(0, fileAt.x);
    EXPECT_EQ(ext.bottom - ext.top, fileAt.y);
    EXPECT_EQ(r.left + 6, ext.left);
    EXPECT_EQ(r.top + 30, ext.top);

    // One drag is far too large and one far too small. WM_SIZING lets the handler rewrite the
    // dragged rectangle, and in both cases it comes back at the fixed size.
    for (RECT drag : {RECT{10, 10, 2000, 2000}, RECT{100, 50, 120, 60}}) {
        SendMessageA(w, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&drag));
        EXPECT_EQ(w.FixedWidth(), drag.right - drag.left);
        EXPECT_EQ(w.FixedHeight(), drag.bottom - drag.top);
    }
}

TEST_F(MainWindowTest, FrameIsDrawnByTheProgram)
{
    CMainWnd& w = OpenMain();
    // RDW_FRAME makes the frame repaint as well, and RDW_UPDATENOW paints before the pixels are
    // read.
    RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    const RECT r = WindowRect();
    const int W = r.right - r.left, H = r.bottom - r.top;
    PixelProbe px(w);

    // COLORREF is 0x00BBGGRR, so 0x808080 is mid grey and 0xFFFFFF white whatever the byte order.
    EXPECT_EQ(0x808080u, px.At(W / 2, 0));      // caption outline
    EXPECT_EQ(0x808080u, px.At(W / 2, H - 1));  // bottom outline
    EXPECT_EQ(0x808080u, px.At(0, H / 2));      // left outline
    EXPECT_EQ(0x808080u, px.At(W - 1, H / 2));  // right outline
    EXPECT_EQ(0xFFFFFFu, px.At(W / 2, 1));      // caption highlight
    EXPECT_EQ(0xFFFFFFu, px.At(1, H / 2));      // left highlight

    // Caption: base colour to white over the first 15 rows, then base to the edge colour.
    const COLORREF top = px.At(W / 2, 2), mid = px.At(W / 2, 14), low = px.At(W / 2, 15);
    EXPECT_GE(Red(mid), 0xF0);
    EXPECT_LT(Red(top), Red(mid));
    EXPECT_TRUE(Red(low) == 0xC0 || Red(low) == 0xAA) << std::hex << low;
    EXPECT_EQ(Red(low), Blue(low));

    // Borders: grey gradients from the edge colour down to 0x808080.
    const COLORREF side = px.At(3, 40), sideLow = px.At(3, H - 8);
    EXPECT_EQ(Red(side), Green(side));
    EXPECT_GT(Red(side), Red(sideLow));
    EXPECT_LE(std::abs(Red(px.At(W / 2, H - 2)) - 0x80), 12);

    // Icons: the close button is red, the minimise button blue, the program icon blue-ish.
    const COLORREF close = px.At(W - 28 + 4, 6 + 8), minimize = px.At(W - 48 + 3, 6 + 4);
    EXPECT_GT(Red(close), Blue(close) + 40) << std::hex << close;
    EXPECT_GT(Blue(minimize), Red(minimize) + 20) << std::hex << minimize;
    // (13, 20) lies in the program icon's area, while (8, 20) is frame left of it, so the icon
    // must draw something other than the frame there.
    const COLORREF icon = px.At(12 + 1, 6 + 14);
    EXPECT_NE(px.At(8, 20), icon);
}

TEST_F(MainWindowTest, CaptionButtonsCloseAndMinimise)
{
    CMainWnd& w = OpenMain();
    RECT r = WindowRect();
    const int W = r.right - r.left;
    // A click between the buttons only moves the window (default processing): nothing happens.
    SendMessageA(w, WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(r.left + W - 30, r.top + 10));
    EXPECT_TRUE(IsWindow(w));
    EXPECT_FALSE(IsIconic(w));

    // W-40 lies inside the minimise square (W-48 to W-33), so the window becomes iconic.
    SendMessageA(w, WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(r.left + W - 40, r.top + 14));
    Pump();
    EXPECT_TRUE(IsIconic(w));
    ShowWindow(w, SW_RESTORE);
    Pump();

    // The rectangle is read again after the restore, so the position checked against the settings
    // file is the one the window has when it closes.
    r = WindowRect();
    HWND hwnd = w;
    // W-20 lies inside the close square (W-28 to W-13). Closing destroys the window, so the handle
    // is kept in hwnd to test it afterwards.
    SendMessageA(w, WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(r.left + W - 20, r.top + 14));
    Pump();
    EXPECT_FALSE(IsWindow(hwnd));
    // Closing wrote the position and both pages' sections.
    EXPECT_EQ(std::to_string(r.left), Ini("Window", "X"));
    EXPECT_EQ(std::to_string(r.top), Ini("Window", "Y"));
    EXPECT_NE("<none>", Ini("Exts", "Max"));
    EXPECT_NE("<none>", Ini("Files", "Max"));
}

// The menu is checked while it is open, from a timer of the menu's own loop, then closed.
struct MenuSeen {
    bool open = false;
    RECT rect = {};
    std::string about, exit;
};
MenuSeen g_menu;

// It runs inside the popup menu's own modal loop. "#32768" is the window class of popup menus.
// Killing the timer makes it fire once, and EndMenu ends the loop so that the SendMessage in the
// test returns.
void CALLBACK ReadMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND popup = FindWindowA("#32768", nullptr);
    if (popup && IsWindowVisible(popup)) {
        g_menu.open = true;
        GetWindowRect(popup, &g_menu.rect);
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
        char text[128] = "";
        GetMenuStringA(menu, ID_FILE_ABOUT, text, sizeof text, MF_BYCOMMAND);
        g_menu.about = text;
        GetMenuStringA(menu, ID_FILE_EXIT, text, sizeof text, MF_BYCOMMAND);
        g_menu.exit = text;
    }
    KillTimer(nullptr, id);
    EndMenu();
}

TEST_F(MainWindowTest, CaptionIconOpensTheMenuBelowIt)
{
    CMainWnd& w = OpenMain();
    const RECT r = WindowRect();
    g_menu = MenuSeen();
    // The timer is set before the click because SendMessageA does not return while the menu is
    // open. A thread timer (no window) still fires inside the menu loop.
    SetTimer(nullptr, 0, 1500, ReadMenu);
    SendMessageA(w, WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(r.left + 15, r.top + 10));
    Pump();
    ASSERT_TRUE(g_menu.open);
    // The menu's top-left is at (12, 23) in window coordinates. That is the icon's left edge and
    // the row just below its hot area, whose last row is 22.
    EXPECT_EQ(r.left + 12, g_menu.rect.left);
    EXPECT_EQ(r.top + 23, g_menu.rect.top);
    EXPECT_EQ("%0About this application", g_menu.about);
    EXPECT_EQ("%1Exit", g_menu.exit);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(MainWindowTest, ExitCommandAndAcceleratorClose)
{
    CMainWnd& w = OpenMain();
    HWND hwnd = w;
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(ID_FILE_EXIT, 0), 0);
    Pump();
    EXPECT_FALSE(IsWindow(hwnd));

    CMainWnd& again = OpenMain();
    HACCEL accel = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_ACCEL));
    ASSERT_NE(nullptr, accel);
    ACCEL entry = {};
    // With a count of 1, CopyAcceleratorTableA copies one entry and returns how many it copied.
    // The table's first entry must be Ctrl+E for exit.
    ASSERT_EQ(1, CopyAcceleratorTableA(accel, &entry, 1));
    EXPECT_EQ('E', entry.key);
    EXPECT_EQ(ID_FILE_EXIT, entry.cmd);
    // Only these five flags are compared, so any other bits in fVirt are ignored; Shift and Alt
    // must be clear.
    EXPECT_EQ(FVIRTKEY | FCONTROL | FNOINVERT, entry.fVirt & (FVIRTKEY | FCONTROL | FNOINVERT | FSHIFT | FALT));
    EXPECT_TRUE(IsWindow(again));
}

TEST_F(MainWindowTest, StoredPositionOffEveryMonitorIsBroughtBack)
{
    // MONITOR_DEFAULTTONULL returns null for a rectangle on no monitor. The saved point far off
    // every screen must therefore be moved onto one when the window opens.
    SaveWindowPos(FxIniPath(), -30000, -30000);
    CMainWnd& w = OpenMain();
    RECT r = WindowRect();
    EXPECT_NE(nullptr, MonitorFromRect(&r, MONITOR_DEFAULTTONULL));

    CloseMain();
    SaveWindowPos(FxIniPath(), 40, 50);
    OpenMain();
    r = WindowRect();
    EXPECT_EQ(40, r.left);
    EXPECT_EQ(50, r.top);
    (void)w;
}

TEST_F(MainWindowTest, MinimisedWindowStoresWhereItComesBack)
{
    // The position written on close must be the stored one the window would come back to, 70 and
    // 80, not wherever Windows places the minimised window.
    SaveWindowPos(FxIniPath(), 70, 80);
    CMainWnd& w = OpenMain();
    ShowWindow(w, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(w));
    CloseMain();
    EXPECT_EQ("70", Ini("Window", "X"));
    EXPECT_EQ("80", Ini("Window", "Y"));
}

// The Japanese pages are checked where Wine runs in Japanese (tests/ja).
TEST_F(MainWindowTest, PagesFollowTheLanguage)
{
    struct Case {
        bool english;
        const char* extLabel;
        const char* fileLabel;
    } cases[] = {{true, "Registered extensions", "Registered executable files"}};
    for (const Case& c : cases) {
        CMainWnd& w = OpenMain(c.english);
        EXPECT_EQ(c.extLabel, Text(w.ExtPage(), IDC_SET_LIST_LABEL));
        EXPECT_EQ(c.fileLabel, Text(w.FilePage(), IDC_FILE_LIST_LABEL));
        CloseMain();
    }
}

// Counts the reports and hands them to the real tool.
class CountingTrace : public TraceLauncher
{
public:
    // It records the command and still calls the base, so the real trace tool is started and
    // writes its log.
    void Start(const CString& command) override
    {
        commands.push_back(std::string(command));
        TraceLauncher::Start(command);
    }
    std::vector<std::string> commands;
};

// It returns the whole file as bytes; a file that cannot be opened gives an empty string, which
// the polling loops treat as not yet written.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(MainWindowTest, FirstFaultIsReportedOnceToTheTraceTool)
{
    // The variable points the trace tool's log at the test's data folder, where the log is read
    // below.
    SetEnvironmentVariableA("TRACEBEACON_LOG_DIR", dataFolder.c_str());
    CountingTrace trace;
    CMainWnd& w = OpenMain();
    w.SetTraceLauncher(&trace);
    ASSERT_TRUE(CrashGuard::Installed());

    // An exception outside the table is not ours to report: the search goes on.
    EXCEPTION_RECORD record = {};
    // The code is not in the exception name table, so the handler passes it on, reports nothing
    // and stays installed.
    record.ExceptionCode = 0xE0001234;
    CONTEXT context = {};
    EXCEPTION_POINTERS pointers = {&record, &context};
    EXPECT_EQ(EXCEPTION_CONTINUE_SEARCH, CrashGuard::VectoredHandler(&pointers));
    EXPECT_TRUE(trace.commands.empty());
    EXPECT_TRUE(CrashGuard::Installed());

    // The code is INTEGER_DIVIDE_BY_ZERO. The guard reports it and then uninstalls itself, so a
    // second fault would not be reported.
    RaiseException(0xC0000094, 0, 0, nullptr);
    ASSERT_EQ(1u, trace.commands.size());
    EXPECT_EQ(0u, trace.commands[0].find("Trace,FXLK,ExceptionAddress : "));
    EXPECT_NE(std::string::npos, trace.commands[0].find(", ExceptionCode : INTEGER_DIVIDE_BY_ZERO(C0000094)"));
    EXPECT_FALSE(CrashGuard::Installed());
    // 11 skips the "Trace,FXLK," prefix (5+1+4+1 characters), so CrashText holds the report
    // without the tool's prefix.
    EXPECT_STREQ(trace.commands[0].c_str() + 11, CrashGuard::CrashText());

    const std::string log = dataFolder + "TraceBeacon.log";
    std::string text;
    // The loop waits up to 600 x 100 ms, 60 seconds, for the tool to write a complete line.
    for (int i = 0; i < 600 && text.find("\n") == std::string::npos; ++i) {
        Sleep(100);
        text = ReadFile(log);
    }
    EXPECT_NE(std::string::npos, text.find(" accepted Trace,FXLK,ExceptionAddress : ")) << text;
    EXPECT_NE(std::string::npos, text.find("INTEGER_DIVIDE_BY_ZERO(C0000094)")) << text;
    SetEnvironmentVariableA("TRACEBEACON_LOG_DIR", nullptr);
}

TEST_F(MainWindowTest, UnhandledFilterNamesUnknownCodes)
{
    CountingTrace trace;
    CMainWnd& w = OpenMain();
    // Quiet does not call the base, so this report starts no tool.
    struct Quiet : TraceLauncher {
        void Start(const CString& c) override { seen = std::string(c); }
        std::string seen;
    } quiet;
    w.SetTraceLauncher(&quiet);
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = 0xE0000001;
    record.ExceptionAddress = reinterpret_cast<void*>(0x1234);
    CONTEXT context = {};
    EXCEPTION_POINTERS pointers = {&record, &context};
    EXPECT_EQ(EXCEPTION_CONTINUE_SEARCH, CrashGuard::UnhandledFilter(&pointers));
    // The address is printed as 8 upper-case hex digits, so 0x1234 becomes 00001234. A code
    // outside the table is printed as <unknown>.
    EXPECT_EQ("Trace,FXLK,ExceptionAddress : 00001234, ExceptionCode : <unknown>(E0000001)", quiet.seen);
    EXPECT_FALSE(CrashGuard::Installed());
}

}  // namespace

namespace {

// Closes the About box from a timer of its own modal loop, noting that it was there.
bool g_aboutSeen = false;
// It kills the timer first so it acts once. The active window counts as the About box only if it
// has IDC_ABOUT_VIEW, and EndDialog then lets the modal call return.
void CALLBACK CloseAbout(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND box = GetActiveWindow();
    if (box && GetDlgItem(box, IDC_ABOUT_VIEW)) {
        g_aboutSeen = true;
        EndDialog(box, 0);
    }
}

TEST_F(MainWindowTest, AboutCommandShowsTheAboutBox)
{
    CMainWnd& w = OpenMain();
    g_aboutSeen = false;
    // SendMessageA stays in the dialog's modal loop until the box closes, so the timer set
    // beforehand is what closes it and sets g_aboutSeen.
    SetTimer(nullptr, 0, 1500, CloseAbout);
    SendMessageA(w, WM_COMMAND, MAKEWPARAM(ID_FILE_ABOUT, 0), 0);
    EXPECT_TRUE(g_aboutSeen);
    g_aboutSeen = false;
    SetTimer(nullptr, 0, 500, CloseAbout);
    Click(w.FilePage(), IDC_FILE_ABOUT);
    EXPECT_TRUE(g_aboutSeen);
    EXPECT_TRUE(IsWindow(w));
}

}  // namespace
