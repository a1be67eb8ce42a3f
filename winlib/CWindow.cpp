// CWindow: window classes of the program's own top-level windows and their window procedure.
#include "winlib/CWindow.h"
#include <cstring>
#include "winlib/CApp.h"
#include "winlib/CDc.h"
#include "winlib/GdiOwner.h"
#include "winlib/CMenu.h"
#include "winlib/WinHelpers.h"
#include "winlib/WndProcGuard.h"

namespace {

// The MDI client numbers the window-menu entries of its children from this command id, so program
// commands should use other ids.
const int kFirstMDIChildId = 900;
// Control id of the MDI client under the frame.
const int kMDIClientId = 1;

HINSTANCE ClassInstance()
{
    CApp* app = CGetApp();
    // Window classes belong to the program module; resources may come from elsewhere.
    HINSTANCE own = app ? app->GetOwnInstance() : nullptr;
    // With no application object, or none that names its own instance, the executable module is
    // used.
    return own ? own : ::GetModuleHandleA(nullptr);
}

// Every class shares CWindowWndFunc and gets double-click messages; brush is an index for
// GetStockObject.
bool RegisterWindowClass(const char* className, int iconId, int smallIconId, int menuId, int brush)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = CWindowWndFunc;
    wc.hInstance = ClassInstance();
    // An id of 0 leaves the class without that icon.
    wc.hIcon = iconId ? CLoadIcon(iconId) : nullptr;
    wc.hIconSm = smallIconId ? CLoadIcon(smallIconId) : nullptr;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszMenuName = menuId ? MAKEINTRESOURCEA(menuId) : nullptr;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(brush));
    wc.lpszClassName = className;
    // A class registered by an earlier window of the same name is simply used again.
    return ::RegisterClassExA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

CWindow::CWindow()
    : m_menu(nullptr), m_kind(KindMain), m_mdiClient(nullptr), m_windowMenuIndex(0), m_ncMsg(0), m_ncWParam(0),
      m_ncLParam(0), m_lParam(0)
{}

// Clearing the user data first means messages sent while the window is torn down find no object
// and go to DefWindowProcA.
CWindow::~CWindow()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
        HWND hwnd = m_hWnd;
        // Detach clears m_hWnd, so the handle is kept in hwnd for the calls below.
        Detach();
        // The window destroys its own menu; the wrapper must not do so a second time.
        if (m_menu && ::GetMenu(hwnd) == *m_menu) m_menu->Detach();
        // An MDI child is taken down by its client, which keeps its own list of children.
        if (m_kind == KindMDIChild && m_mdiClient && ::IsWindow(m_mdiClient)) {
            ::SendMessageA(m_mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
        } else {
            ::DestroyWindow(hwnd);
        }
    }
    // The application must not keep pointing at this object or at its MDI client.
    CApp* app = CGetApp();
    if (app && app->GetMainWindow() == this) app->RegMainWindow(nullptr);
    if (app && m_kind == KindMDIFrame && m_mdiClient && app->GetMDIClientWindow() == m_mdiClient) {
        app->RegMDIClientWindow(nullptr);
    }
    // The menu wrapper was detached above when the window still owned it, so deleting it here does
    // not take down the window's menu.
    delete m_menu;
}

HWND CWindow::RegisterAndCreate(const char* className, const char* title, int iconId, int smallIconId, int menuId,
                                RECT* rect, int brush)
{
    if (!RegisterWindowClass(className, iconId, smallIconId, menuId, brush)) return nullptr;
    // With no rect, Windows picks the position and size; a rect gives left, top, and width and
    // height as right - left and bottom - top.
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    if (rect) {
        x = rect->left;
        y = rect->top;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
    // this travels as the creation parameter, and CWindowWndFunc ties it to the handle on
    // WM_CREATE.
    return ::CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, x, y, width,
                             height, nullptr, nullptr, ClassInstance(), this);
}

HWND CWindow::CreateMain(const char* className, const char* title, int iconId, int smallIconId, int menuId, RECT* rect,
                         int brush)
{
    m_kind = KindMain;
    return RegisterAndCreate(className, title, iconId, smallIconId, menuId, rect, brush);
}

HWND CWindow::CreateMDIMain(const char* className, const char* title, int iconId, int smallIconId, int menuId,
                            int childIconId, int childSmallIconId, int windowMenuIndex, RECT* rect, int brush,
                            int childBrush)
{
    // The child class is named after the frame: "Main" gives "MainMDIChild". It is registered
    // before the frame, so a failure leaves no frame behind.
    CString childClass(className);
    childClass += "MDIChild";
    if (!RegisterWindowClass(childClass, childIconId, childSmallIconId, 0, childBrush)) return nullptr;
    if (CApp* app = CGetApp()) app->RegMDIChClass(childClass);
    m_kind = KindMDIFrame;
    // OnSetInCreate uses this index to find the submenu where the MDI client lists the children.
    m_windowMenuIndex = windowMenuIndex;
    return RegisterAndCreate(className, title, iconId, smallIconId, menuId, rect, brush);
}

HWND CWindow::CreateMDIChild(const char* title, RECT* rect)
{
    CApp* app = CGetApp();
    // A frame made by CreateMDIMain must already exist, because its client is registered with the
    // application.
    if (!app || !app->GetMDIClientWindow()) return nullptr;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    if (rect) {
        x = rect->left;
        y = rect->top;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
    // The kind decides the default procedure, which the child needs from its first message on.
    m_kind = KindMDIChild;
    m_mdiClient = app->GetMDIClientWindow();
    // this goes into the MDICREATESTRUCT's lParam, where CWindowWndFunc finds it through the
    // WS_EX_MDICHILD branch.
    return ::CreateMDIWindowA(app->GetMDIChClass(), title, 0, x, y, width, height, m_mdiClient, ClassInstance(),
                              reinterpret_cast<LPARAM>(this));
}

LRESULT CWindow::DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (m_kind) {
    case KindMDIFrame:
        // m_mdiClient is null until OnSetInCreate makes the client while WM_CREATE is handled.
        return ::DefFrameProcA(m_hWnd, m_mdiClient, msg, wParam, lParam);
    case KindMDIChild:
        return ::DefMDIChildProcA(m_hWnd, msg, wParam, lParam);
    default:
        return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
    }
}

void CWindow::Close()
{
    ::SendMessageA(m_hWnd, WM_CLOSE, 0, 0);
}

void CWindow::SetMenu(CMenu& menu)
{
    CSetWindowMenu(m_hWnd, m_menu, menu);
}

CMenu* CWindow::GetMenu() const
{
    return m_menu;
}

LPARAM CWindow::GetLPARAM() const
{
    return m_lParam;
}

LRESULT CWindow::DefWndNcPaint()
{
    // This replays the arguments WndDispatch stored, so it is meaningful only while OnNcPaint
    // runs.
    return DefWndProc(m_ncMsg, m_ncWParam, m_ncLParam);
}

LRESULT CWindow::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Messages that WndDispatch does not finish itself end here. An override that returns without
    // calling this keeps them from the default procedure.
    return DefWndProc(msg, wParam, lParam);
}

LRESULT CWindow::OnCreate()
{
    return 0;
}
void CWindow::OnCommand(int, int) {}
void CWindow::OnNotify(int, NMHDR*) {}
void CWindow::OnPaint(CDc&) {}
int CWindow::OnNcPaint(CDc&)
{
    return 0;
}
void CWindow::OnSize(int, int, int) {}
void CWindow::OnMove(POINT) {}
void CWindow::OnClose()
{
    // WM_CLOSE returns 0 without reaching the default procedure, so an override that does not call
    // Destroy keeps the window open.
    Destroy();
}
void CWindow::OnDestroy() {}

void CWindow::Destroy()
{
    if (m_kind == KindMDIChild && m_hWnd && m_mdiClient) {
        ::SendMessageA(m_mdiClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
        return;
    }
    CWnd::Destroy();
}

// Called from CWindowWndFunc before WM_CREATE reaches OnCreate, so OnCreate already finds the menu
// wrapper and the MDI client.
void CWindow::OnSetInCreate()
{
    CApp* app = CGetApp();
    // MDI children are never the main window: the loop's accelerators go to the frame, and a child
    // that closes would leave the application pointing at a dead object.
    if (app && m_kind != KindMDIChild) app->RegMainWindow(this);
    if (HMENU menu = ::GetMenu(m_hWnd)) {
        // An existing wrapper is reused and attached to the menu the class gave the window.
        if (!m_menu) m_menu = new CMenu;
        m_menu->Attach(menu);
    }
    if (m_kind == KindMDIFrame) {
        CLIENTCREATESTRUCT ccs = {};
        ccs.hWindowMenu = m_menu ? ::GetSubMenu(*m_menu, m_windowMenuIndex) : nullptr;
        ccs.idFirstChild = kFirstMDIChildId;
        // The client starts with no size; WM_SIZE passes through Message to DefFrameProcA, which
        // fits the client to the frame.
        m_mdiClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0,
                                        m_hWnd, reinterpret_cast<HMENU>(kMDIClientId), ClassInstance(), &ccs);
        if (m_mdiClient) {
            ::ShowWindow(m_mdiClient, SW_SHOW);
            if (app) app->RegMDIClientWindow(m_mdiClient);
        }
    }
}

void CWindow::OnSetInDestroy()
{
    CApp* app = CGetApp();
    // Only a main window or a frame ends the message loop; closing an MDI child does not.
    if (m_kind == KindMain || m_kind == KindMDIFrame) ::PostQuitMessage(0);
    if (app && app->GetMainWindow() == this) app->RegMainWindow(nullptr);
    if (m_kind == KindMDIFrame && app && app->GetMDIClientWindow() == m_mdiClient) {
        app->RegMDIClientWindow(nullptr);
    }
}

LRESULT CWindow::WndDispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // WM_CREATE, WM_PAINT, WM_NCPAINT, WM_CLOSE and WM_DESTROY end here; the other handled
    // messages go on to Message after their handler.
    switch (msg) {
    case WM_CREATE:
        return OnCreate();
    case WM_PAINT: {
        CPaintDc dc(m_hWnd);
        OnPaint(dc);
        return 0;
    }
    case WM_NOTIFY:
        OnNotify(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam));
        return Message(msg, wParam, lParam);
    case WM_NCPAINT: {
        // Stored so that DefWndNcPaint can replay this message from inside OnNcPaint.
        m_ncMsg = msg;
        m_ncWParam = wParam;
        m_ncLParam = lParam;
        int painted;
        {
            // The inner scope releases the whole-window context before the default painting draws
            // the frame.
            gdi::WindowDc owner(m_hWnd, gdi::WindowDc::Whole);
            CDc dc(owner.Get());
            painted = OnNcPaint(dc);
        }
        return painted ? 0 : DefWndProc(msg, wParam, lParam);
    }
    case WM_COMMAND:
        // Kept for GetLPARAM while OnCommand runs; for a control's notification it is the
        // control's handle.
        m_lParam = lParam;
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return Message(msg, wParam, lParam);
    case WM_DESTROY: {
        // Detach clears m_hWnd, so the handle is copied for the calls after it.
        HWND hwnd = m_hWnd;
        // The window goes away whatever OnDestroy does, so the object is detached in any case.
        GroveGuardedCall("CWindow::OnDestroy", 0, [this] {
            OnDestroy();
            return 0;
        });
        // Runs after OnDestroy, so OnDestroy still finds the application's registrations.
        OnSetInDestroy();
        // The menu on the window goes with it; its wrapper lets go now.
        if (m_menu && ::GetMenu(hwnd) == *m_menu) m_menu->Detach();
        Detach();
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        return 0;
    }
    case WM_MOVE: {
        // The short casts keep negative coordinates negative.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        OnMove(pt);
        return Message(msg, wParam, lParam);
    }
    case WM_SIZE:
        // wParam is the kind of sizing; the client width and height are the low and high words of
        // lParam.
        OnSize(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return Message(msg, wParam, lParam);
    case WM_CLOSE:
        OnClose();
        return 0;
    default:
        return Message(msg, wParam, lParam);
    }
}

LRESULT CALLBACK CWindowWndFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The object is tied on WM_CREATE. Earlier messages such as WM_NCCREATE find no user data and
    // go to DefWindowProcA.
    if (msg == WM_CREATE) {
        CREATESTRUCTA* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        CWindow* window = nullptr;
        // An MDI child's creation data is the client's MDICREATESTRUCT; the extended style says
        // which kind this is, whatever the class is called.
        if (create->dwExStyle & WS_EX_MDICHILD) {
            MDICREATESTRUCTA* mdi = static_cast<MDICREATESTRUCTA*>(create->lpCreateParams);
            if (mdi) window = reinterpret_cast<CWindow*>(mdi->lParam);
        } else {
            window = static_cast<CWindow*>(create->lpCreateParams);
        }
        if (window) {
            ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
            window->Attach(hwnd);
            bool ok = GroveGuardedCall("CWindow::OnSetInCreate", false, [window] {
                window->OnSetInCreate();
                return true;
            });
            // -1 from WM_CREATE makes the creation call fail and return null.
            if (!ok) return -1;
        }
    }
    // Every message, including the WM_CREATE just handled above, reaches its object through the
    // user data.
    CWindow* window = reinterpret_cast<CWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!window) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    MesUseScope scope(*window);
    // A failed creation must not leave a half-made window behind.
    LRESULT onError = msg == WM_CREATE ? -1 : 0;
    return GroveGuardedCall("CWindow window procedure", onError,
                            [&] { return window->WndDispatch(msg, wParam, lParam); });
}
