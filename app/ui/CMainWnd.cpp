// The main window.
#include "app/ui/CMainWnd.h"

#include "app/res/resource.h"
#include "app/settings/SettingsStore.h"
#include "app/ui/AppLanguage.h"
#include "app/ui/CAboutDlg.h"
#include "app/ui/CrashGuard.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SettingsPath.h"
#include "app/ui/WindowPlacement.h"
#include "winlib/CDc.h"
#include "winlib/CMenu.h"
#include "winlib/SWFont.h"

CMainWnd::CMainWnd() = default;
CMainWnd::~CMainWnd() = default;

LRESULT CMainWnd::OnCreate()
{
    // The crash guard is installed first, with this window as the receiver of reports; OnDestroy
    // removes it.
    CrashGuard::Install(m_hWnd);
    m_font.Reset(CCreateStdFont());
    SetFont(m_font.Get());

    // Both pages are children of this window, their dialog resource chosen by language.
    m_filePage.Init(FxRes(IDD_FILEPAGE_JA, IDD_FILEPAGE_EN), m_hWnd, nullptr);
    m_filePage.Create(0);
    m_extPage.Init(FxRes(IDD_SETPAGE_JA, IDD_SETPAGE_EN), m_hWnd, nullptr);
    m_extPage.Create(0);
    // The file page needs the other page so that export can save it and import can reload it.
    m_filePage.SetExtPage(&m_extPage);
    ::ShowWindow(m_filePage, SW_SHOW);
    ::ShowWindow(m_extPage, SW_SHOW);

    RECT file = {}, ext = {};
    ::GetWindowRect(m_filePage, &file);
    ::GetWindowRect(m_extPage, &ext);
    // With a page 400 pixels wide and a border of 4, the window is 408 wide: a border on each
    // side.
    m_fixedWidth = (file.right - file.left) + 2 * kFrameBorder;
    // The two pages are stacked, with the caption above them and one border below.
    m_fixedHeight = (file.bottom - file.top) + (ext.bottom - ext.top) + kFrameCaption + kFrameBorder;

    // The program draws the whole frame itself: the window keeps no system caption or sizing
    // border, which a window manager would otherwise draw over it (as Wine's X11 driver asks).
    LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    style &= ~(WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX);
    style |= WS_SYSMENU | WS_MINIMIZEBOX;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, style);

    int x = 0, y = 0;
    LoadWindowPos(FxIniPath(), x, y);
    // The saved position is adjusted so a window of the fixed size lands on a monitor.
    const POINT pos = FxPosOnMonitor(POINT{x, y}, SIZE{m_fixedWidth, m_fixedHeight});
    ::SetWindowPos(m_hWnd, nullptr, pos.x, pos.y, m_fixedWidth, m_fixedHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return 0;
}

void CMainWnd::OnSize(int, int, int)
{
    // OnSize can come before the pages exist; once they do, the other page sits at the top left
    // and the file page directly below it.
    if (!m_extPage.IsWindow()) return;
    RECT ext = {};
    ::GetWindowRect(m_extPage, &ext);
    ::SetWindowPos(m_extPage, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(m_filePage, nullptr, 0, ext.bottom - ext.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainWnd::OnClose()
{
    Destroy();
}

void CMainWnd::OnDestroy()
{
    // The restored position is saved, so a minimized window still remembers its normal place.
    const POINT pos = FxRestoredWindowPos(m_hWnd);
    SaveWindowPos(FxIniPath(), pos.x, pos.y);
    // A report needs the window that hands it on.
    CrashGuard::Remove();
}

void CMainWnd::OnNotify(int, NMHDR*) {}
void CMainWnd::OnPaint(CDc&) {}

int CMainWnd::OnNcPaint(CDc& dc)
{
    RECT r = {};
    ::GetWindowRect(m_hWnd, &r);
    // The active flag stored from WM_NCACTIVATE selects the frame's active or inactive look.
    FxDrawMainFrame(dc, m_hWnd, r.right - r.left, r.bottom - r.top, m_active != 0);
    return 1;
}

void CMainWnd::OnCommand(int id, int)
{
    if (id == ID_FILE_EXIT)
        Close();
    else if (id == ID_FILE_ABOUT)
        ShowAbout(m_hWnd);
}

void CMainWnd::ShowAbout(HWND parent)
{
    CAboutDlg about(parent, FxIsEnglish() ? 0 : 1);
    about.DoModal();
}

void CMainWnd::ShowCaptionMenu(POINT screen)
{
    CMenu menu;
    // A nonzero result from LoadMenuA is taken as failure and no menu is shown.
    if (menu.LoadMenuA(FxRes(IDM_CAPTION_JA, IDM_CAPTION_EN)) != 0) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    popup->SetImage(IDB_MENU, 0xFF00FF);
    popup->PopupMenu(0, &screen, m_hWnd, nullptr);
}

LRESULT CMainWnd::OnNcHitTest(LPARAM lParam)
{
    RECT r = {};
    ::GetWindowRect(m_hWnd, &r);
    // The short cast keeps coordinates negative on monitors left of or above the primary one.
    const int dx = static_cast<short>(LOWORD(lParam)) - r.left;
    const int dy = static_cast<short>(HIWORD(lParam)) - r.top;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (dx < 0 || dy < 0 || dx >= w || dy >= h) return HTNOWHERE;
    // Inside the borders and below the caption is client area; caption points outside the three
    // buttons move the window, and everything else is HTBORDER, which offers no resizing.
    if (dx >= kFrameBorder && dx < w - kFrameBorder && dy >= kFrameCaption && dy < h - kFrameBorder) return HTCLIENT;
    // The caption moves the window, except on its three buttons, which act on the click alone.
    if (dy < kFrameCaption && FxFrameHotArea(dx, dy, w) == FrameHotArea::None) return HTCAPTION;
    return HTBORDER;
}

LRESULT CMainWnd::OnNcLButtonDown(WPARAM wParam, LPARAM lParam)
{
    RECT r = {};
    ::GetWindowRect(m_hWnd, &r);
    const int dx = static_cast<int>(LOWORD(lParam)) - r.left;
    const int dy = static_cast<int>(HIWORD(lParam)) - r.top;
    switch (FxFrameHotArea(dx, dy, r.right - r.left)) {
    case FrameHotArea::Menu:
        // The menu opens at a fixed offset from the window's top-left corner.
        ShowCaptionMenu(POINT{r.left + 12, r.top + 23});
        break;
    case FrameHotArea::Close:
        Close();
        break;
    case FrameHotArea::Minimize:
        ::ShowWindow(m_hWnd, SW_MINIMIZE);
        break;
    case FrameHotArea::None:
        break;
    }
    // Close can destroy the window, so default handling runs only while it still exists.
    if (!::IsWindow(m_hWnd) || !m_hWnd) return 0;
    return DefWndProc(WM_NCLBUTTONDOWN, wParam, lParam);
}

LRESULT CMainWnd::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The caption menu's items are drawn by the library (icons from the "%N" prefixes).
    if (msg != WM_ERASEBKGND) CMenuDrawItem(m_hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_NCCALCSIZE:
        // The proposed rectangle is inset by the frame, and both the new and the old client
        // rectangles are set to it.
        if (wParam) {
            NCCALCSIZE_PARAMS* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            RECT client = p->rgrc[0];
            client.left += kFrameBorder;
            client.top += kFrameCaption;
            client.right -= kFrameBorder;
            client.bottom -= kFrameBorder;
            p->rgrc[0] = client;
            p->rgrc[1] = client;
            return WVR_REDRAW;
        }
        return DefWndProc(msg, wParam, lParam);
    case WM_NCACTIVATE:
        // The frame is redrawn at once in its new look; returning 1 accepts the change without the
        // system painting its own frame.
        m_active = static_cast<int>(wParam);
        DefWndProc(WM_ACTIVATE, wParam, lParam);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        return 1;
    case WM_NCHITTEST:
        return OnNcHitTest(lParam);
    case WM_NCLBUTTONDOWN:
        return OnNcLButtonDown(wParam, lParam);
    case WM_SIZING: {
        RECT* r = reinterpret_cast<RECT*>(lParam);
        // A drag on the edges cannot change the size: the rectangle is forced back to the fixed
        // width and height.
        r->right = r->left + m_fixedWidth;
        r->bottom = r->top + m_fixedHeight;
        return DefWndProc(msg, wParam, lParam);
    }
    case WM_FX_CRASH_REPORT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // A launcher set by a test replaces the default trace tool.
        TraceLauncher& trace = m_trace ? *m_trace : m_defaultTrace;
        // A null text starts the trace with the prefix alone.
        trace.Start(CString(kTraceReportPrefix) + (text ? text : ""));
        return 0;
    }
    default:
        return DefWndProc(msg, wParam, lParam);
    }
}
