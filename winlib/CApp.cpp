// CApp: the application object, its message loop and the splitting of the command line.
#include "winlib/CApp.h"
#include <objbase.h>
#include <ole2.h>
#include <cstdlib>
#include <cstring>
#include "winlib/CWindow.h"
#include "winlib/TextCut.h"

namespace {

// The first application object of the process.
CApp* g_app = nullptr;

const int kMaxArgLength = 255;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

CApp* CGetApp()
{
    return g_app;
}

CApp::CApp()
    : m_instance(nullptr), m_ownInstance(nullptr), m_accel(nullptr), m_mdiClient(nullptr), m_mainWindow(nullptr),
      m_commandLine(nullptr), m_dlgs(nullptr), m_dlgCnt(0), m_idle(0)
{
    // Only the first object takes the global slot; a later one never does, even once the first is
    // gone.
    if (!g_app) g_app = this;
    m_ownInstance = m_instance = ::GetModuleHandleA(nullptr);
}

CApp::~CApp()
{
    free(m_dlgs);
    m_dlgs = nullptr;
    m_dlgCnt = 0;
    if (g_app == this) g_app = nullptr;
}

int CApp::StartProc()
{
    return 0;
}
int CApp::AppCommandProc(const CString&, int)
{
    return 0;
}
void CApp::ExitProc() {}
void CApp::IdleProc() {}

int CApp::WinMainProc(HINSTANCE instance, HINSTANCE, char* commandLine, int)
{
    // A null instance falls back to the process module, and both the current and the own instance
    // are reset.
    m_instance = m_ownInstance = instance ? instance : ::GetModuleHandleA(nullptr);
    m_commandLine = commandLine;
    HRESULT com = ::CoInitialize(nullptr);
    HRESULT ole = ::OleInitialize(nullptr);
    int code = 0;
    // When StartProc fails, a registered main window is destroyed and the loop is skipped; the
    // exit code stays 0 and ExitProc still runs.
    if (StartProc() != 0) {
        if (m_mainWindow) m_mainWindow->Destroy();
    } else {
        code = RunLoop();
    }
    ExitProc();
    // Each uninitialise runs only if its initialise succeeded, S_FALSE included, so the calls stay
    // balanced.
    if (SUCCEEDED(com)) ::CoUninitialize();
    if (SUCCEEDED(ole)) ::OleUninitialize();
    return code;
}

int CApp::RunLoop()
{
    MSG msg;
    for (;;) {
        if (m_idle) {
            // While the queue is empty the idle work runs without pause.
            while (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) IdleProc();
        }
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        // WM_QUIT ends the loop with its wParam as the code; -1 is a GetMessage error.
        if (got == 0) break;
        if (got == -1) return -1;
        // The filters run in order: MDI system keys, then the accelerator table against the main
        // window, then each registered modeless dialog; only a message none of them claims is
        // dispatched.
        if (m_mdiClient && ::TranslateMDISysAccel(m_mdiClient, &msg)) continue;
        if (m_accel && m_mainWindow && ::TranslateAcceleratorA(*m_mainWindow, m_accel, &msg)) continue;
        bool handled = false;
        for (int i = 0; i < m_dlgCnt && !handled; ++i) {
            HWND dlg = m_dlgs[i];
            handled = ::IsWindow(dlg) && ::IsDialogMessageA(dlg, &msg);
        }
        if (handled) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void CApp::CommandLine()
{
    const char* p = m_commandLine;
    // m_commandLine is set by WinMainProc, so a call made before it splits nothing.
    if (!p) return;
    for (;;) {
        while (IsBlank(*p)) ++p;
        if (!*p) break;
        const char* start;
        const char* end;
        bool unterminated = false;
        // Quotes are dropped and blanks inside them kept: a "b c" /d gives a, b c and option d.
        if (*p == '"') {
            start = ++p;
            while (*p && *p != '"') ++p;
            end = p;
            // An unclosed quote takes the rest of the line, and splitting stops after it.
            if (*p == '"')
                ++p;
            else
                unterminated = true;
        } else {
            start = p;
            while (*p && !IsBlank(*p)) ++p;
            end = p;
        }
        int isOption = 0;
        // The slash is stripped even inside quotes, so "/x" is option x and a lone / is an empty
        // option.
        if (start < end && *start == '/') {
            ++start;
            isOption = 1;
        }
        // Arguments longer than the limit are cut at a whole character, not allowed to run over.
        int length = GroveWholeCharBytes(start, static_cast<int>(end - start), kMaxArgLength);
        CString arg;
        char* buffer = arg.GetBuffer(length);
        std::memcpy(buffer, start, length);
        buffer[length] = '\0';
        arg.ReleaseBuffer();
        // The argument is stored before AppCommandProc sees it, so one that stops the splitting is
        // still kept.
        m_args.AddTail(arg);
        if (AppCommandProc(arg, isOption) != 0 || unterminated) break;
    }
}

CString CApp::GetArg(int index) const
{
    int count = m_args.GetCount();
    if (index < 0) index = count - 1;
    auto* node = m_args.GetNode(index);
    return node ? node->data : CString();
}

int CApp::GetArgCnt() const
{
    return m_args.GetCount();
}

void CApp::SetAccelerators(int id)
{
    // The table is loaded from the current instance, which SetInstance may have changed; a failed
    // load leaves null and turns accelerator translation off.
    m_accel = ::LoadAcceleratorsA(m_instance, MAKEINTRESOURCEA(id));
}

void CApp::SetIdleProc()
{
    m_idle = 1;
}

void CApp::RegMainWindow(CWindow* window)
{
    m_mainWindow = window;
}
CWindow* CApp::GetMainWindow()
{
    return m_mainWindow;
}
void CApp::RegMDIClientWindow(HWND client)
{
    m_mdiClient = client;
}
HWND CApp::GetMDIClientWindow()
{
    return m_mdiClient;
}
void CApp::RegMDIChClass(const CString& name)
{
    m_mdiChClass = name;
}
const CString& CApp::GetMDIChClass() const
{
    return m_mdiChClass;
}

void CApp::MsgRegDlg(HWND dialog)
{
    if (MsgFindDlg(dialog) >= 0) return;
    HWND* grown = static_cast<HWND*>(realloc(m_dlgs, sizeof(HWND) * (m_dlgCnt + 1)));
    // On allocation failure the old array stays and the dialog is simply not registered.
    if (!grown) return;
    m_dlgs = grown;
    m_dlgs[m_dlgCnt++] = dialog;
}

void CApp::MsgDelDlg(HWND dialog)
{
    int at = MsgFindDlg(dialog);
    if (at < 0) return;
    // Later entries shift down one place and keep their order; the array is not shrunk.
    std::memmove(m_dlgs + at, m_dlgs + at + 1, sizeof(HWND) * (m_dlgCnt - at - 1));
    --m_dlgCnt;
}

int CApp::MsgFindDlg(HWND dialog) const
{
    for (int i = 0; i < m_dlgCnt; ++i) {
        if (m_dlgs[i] == dialog) return i;
    }
    return -1;
}

HINSTANCE CApp::GetInstance() const
{
    return m_instance;
}

void CApp::SetInstance(HINSTANCE instance)
{
    // Null restores the program's own module.
    m_instance = instance ? instance : m_ownInstance;
}
