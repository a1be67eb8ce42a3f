// CWnd: the operations every window object offers, and the window list that maps handles to objects.
#include "winlib/CWnd.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include "winlib/CDc.h"
#include "winlib/TextCut.h"
#include "base/UniqueHandle.h"

namespace {

// Head of the list of every attached object, in order of attachment.
CWnd* g_windowList = nullptr;

const int kTextBufferSize = 1024;

typedef BOOL(WINAPI* SetLayeredProc)(HWND, COLORREF, BYTE, DWORD);

// The layered-window call, looked up at run time in user32 (module held by the caller).
SetLayeredProc LayeredProc(HMODULE user32)
{
    if (!user32) return nullptr;
    return reinterpret_cast<SetLayeredProc>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "SetLayeredWindowAttributes")));
}

// The window text, cut to what fits a 1024-byte buffer.
void ReadTextBounded(HWND hwnd, char (&buffer)[kTextBufferSize])
{
    buffer[0] = '\0';
    if (hwnd) ::GetWindowTextA(hwnd, buffer, kTextBufferSize);
    buffer[kTextBufferSize - 1] = '\0';
}

}  // namespace

CWnd::CWnd() : m_hWnd(nullptr), m_font(nullptr), m_temp(0), m_mesUse(0), m_next(nullptr) {}

CWnd::~CWnd()
{
    // A plain object only lets go of its window; the derived classes destroy theirs. An object
    // whose window is already gone may still be listed, so it always leaves the list.
    m_hWnd = nullptr;
    m_font = nullptr;
    DelList();
    if (!m_temp) ClearTempObj();
}

void CWnd::Destroy()
{
    if (!m_hWnd) return;
    // Destroying a window detaches the objects of its children, which clears temporary objects;
    // the raised counter keeps this one alive while it is still running here.
    MesUseAdd();
    ::DestroyWindow(m_hWnd);
    MesUseRelease();
    m_hWnd = nullptr;
    if (m_temp) {
        // A temporary object stays in the list with no handle until the next ClearTempObj deletes it,
        // so the caller's pointer stays usable until then.
        m_font = nullptr;
    }
}

void CWnd::Delete()
{
    delete this;
}

int CWnd::IsValid()
{
    return m_hWnd != nullptr;
}

void CWnd::SetText(const char* format, ...)
{
    char buffer[kTextBufferSize];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) n = 0;
    // A longer text is cut at the last whole character that fits.
    buffer[GroveWholeCharBytes(buffer, n, kTextBufferSize - 1)] = '\0';
    ::SetWindowTextA(m_hWnd, buffer);
}

void CWnd::SetTextDir(const char* text)
{
    ::SetWindowTextA(m_hWnd, text ? text : "");
}

CString CWnd::GetText() const
{
    CString text;
    if (!m_hWnd) return text;
    int length = ::GetWindowTextLengthA(m_hWnd);
    if (length <= 0) return text;
    char* buffer = text.GetBuffer(length);
    int got = ::GetWindowTextA(m_hWnd, buffer, length + 1);
    buffer[got < 0 ? 0 : (got > length ? length : got)] = '\0';
    text.ReleaseBuffer();
    return text;
}

int CWnd::GetInt(int base) const
{
    char buffer[kTextBufferSize];
    ReadTextBounded(m_hWnd, buffer);
    // Thousands separators are dropped so "1,234" reads as 1234.
    char* out = buffer;
    for (const char* in = buffer; *in; ++in) {
        if (*in != ',') *out++ = *in;
    }
    *out = '\0';
    return static_cast<int>(strtol(buffer, nullptr, base));
}

float CWnd::GetFloat() const
{
    char buffer[kTextBufferSize];
    ReadTextBounded(m_hWnd, buffer);
    return static_cast<float>(strtod(buffer, nullptr));
}

long CWnd::GetWindowLongA(int index) const
{
    return ::GetWindowLongA(m_hWnd, index);
}

long CWnd::SetWindowLongA(int index, long value)
{
    return ::SetWindowLongA(m_hWnd, index, value);
}

void CWnd::SetWindowStyle(long bits, int set)
{
    long style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    ::SetWindowLongA(m_hWnd, GWL_STYLE, set ? (style | bits) : (style & ~bits));
}

void CWnd::SetWindowStyleEx(long bits, int set)
{
    long style = ::GetWindowLongA(m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, set ? (style | bits) : (style & ~bits));
}

LRESULT CWnd::SendMessageA(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageA(m_hWnd, msg, wParam, lParam);
}

BOOL CWnd::PostMessageA(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageA(m_hWnd, msg, wParam, lParam);
}

void CWnd::SendSize()
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_hWnd, &placement);
    WPARAM kind = SIZE_RESTORED;
    if (placement.showCmd == SW_SHOWMINIMIZED)
        kind = SIZE_MINIMIZED;
    else if (placement.showCmd == SW_SHOWMAXIMIZED)
        kind = SIZE_MAXIMIZED;
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    ::SendMessageA(m_hWnd, WM_SIZE, kind, MAKELPARAM(rc.right - rc.left, rc.bottom - rc.top));
}

void CWnd::UpdateSize(HWND parent)
{
    RECT rc = {};
    ::GetWindowRect(m_hWnd, &rc);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    int width = rc.right - rc.left, height = rc.bottom - rc.top;
    // A size change is what makes the window lay itself out again.
    ::MoveWindow(m_hWnd, rc.left, rc.top, width + 1, height + 1, FALSE);
    ::MoveWindow(m_hWnd, rc.left, rc.top, width, height, TRUE);
}

void CWnd::UpdateSize()
{
    UpdateSize(nullptr);
}

void CWnd::DrawFrame()
{
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

void CWnd::MoveWindow(int x, int y, int width, int height, int repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(RECT* rect, int repaint)
{
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::GetWindowRect(int* x, int* y, int* width, int* height) const
{
    RECT rc = {};
    ::GetWindowRect(m_hWnd, &rc);
    if (x) *x = rc.left;
    if (y) *y = rc.top;
    if (width) *width = rc.right - rc.left;
    if (height) *height = rc.bottom - rc.top;
}

void CWnd::GetWindowRect(RECT* rect) const
{
    ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(int* x, int* y, int* width, int* height) const
{
    RECT rc = {};
    ::GetClientRect(m_hWnd, &rc);
    if (x) *x = rc.left;
    if (y) *y = rc.top;
    if (width) *width = rc.right - rc.left;
    if (height) *height = rc.bottom - rc.top;
}

void CWnd::GetClientRect(RECT* rect) const
{
    ::GetClientRect(m_hWnd, rect);
}

void CWnd::SetWindowPos(int x, int y, int repaint)
{
    UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (!repaint) flags |= SWP_NOREDRAW;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, flags);
}

void CWnd::SetWindowPos(POINT* point, int repaint)
{
    SetWindowPos(point->x, point->y, repaint);
}

void CWnd::SetWindowSize(int width, int height, int noCopyBits)
{
    UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (noCopyBits) flags |= SWP_NOCOPYBITS;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, flags);
}

void CWnd::SetWindowSize(SIZE* size, int noCopyBits)
{
    SetWindowSize(size->cx, size->cy, noCopyBits);
}

void CWnd::GetWindowPos(int* x, int* y) const
{
    POINT pt = {};
    GetWindowPos(&pt);
    if (x) *x = pt.x;
    if (y) *y = pt.y;
}

void CWnd::GetWindowPos(POINT* point) const
{
    RECT rc = {};
    ::GetWindowRect(m_hWnd, &rc);
    point->x = rc.left;
    point->y = rc.top;
    // The same coordinates SetWindowPos takes: the parent's client area for a child window.
    if (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), point, 1);
}

void CWnd::ScreenToClient(RECT* rect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}

void CWnd::ScreenToClient(POINT* point) const
{
    ::ScreenToClient(m_hWnd, point);
}

void CWnd::ClientToScreen(RECT* rect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rect->right));
}

void CWnd::ClientToScreen(POINT* point) const
{
    ::ClientToScreen(m_hWnd, point);
}

void CWnd::SetForegroundWindow()
{
    ::SetForegroundWindow(m_hWnd);
}

void CWnd::SetAbsoltForegroundWindow()
{
    // Windows only lets the thread that owns the foreground take it over; sharing its input for a
    // moment makes this window's thread count as that thread.
    DWORD foreground = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
    DWORD own = ::GetWindowThreadProcessId(m_hWnd, nullptr);
    bool attached = foreground && own && foreground != own && ::AttachThreadInput(own, foreground, TRUE);
    ::SetForegroundWindow(m_hWnd);
    if (attached) ::AttachThreadInput(own, foreground, FALSE);
}

void CWnd::SetTopMostWindow(int topmost)
{
    ::SetWindowPos(m_hWnd, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CWnd::Enable(int enable)
{
    ::EnableWindow(m_hWnd, enable ? TRUE : FALSE);
}

int CWnd::IsEnabled()
{
    return ::IsWindowEnabled(m_hWnd) ? 1 : 0;
}

void CWnd::Show(int show)
{
    ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
}

int CWnd::IsVisible()
{
    return ::IsWindowVisible(m_hWnd) ? 1 : 0;
}

int CWnd::IsWindow() const
{
    return m_hWnd && ::IsWindow(m_hWnd) ? 1 : 0;
}

int CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd) ? 1 : 0;
}

int CWnd::IsZoom() const
{
    return ::IsZoomed(m_hWnd) ? 1 : 0;
}

void CWnd::SetFont(HFONT font)
{
    m_font = font;
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void CWnd::SetFocus()
{
    ::SetFocus(m_hWnd);
}

CWnd* CWnd::GetParent()
{
    HWND parent = ::GetParent(m_hWnd);
    return parent ? SearchList(parent) : nullptr;
}

void CWnd::SetCapture()
{
    ::SetCapture(m_hWnd);
}

CDc* CWnd::GetDC() const
{
    return new CDc(::GetDC(m_hWnd));
}

void CWnd::ReleaseDC(CDc* dc)
{
    if (!dc) return;
    HDC hdc = *dc;
    delete dc;  // puts the fonts back while the context is still valid
    if (hdc) ::ReleaseDC(m_hWnd, hdc);
}

void CWnd::Invalidate(int erase)
{
    ::InvalidateRect(m_hWnd, nullptr, erase ? TRUE : FALSE);
}

void CWnd::SetTimer(int id, int milliseconds, TIMERPROC proc)
{
    ::SetTimer(m_hWnd, static_cast<UINT_PTR>(id), static_cast<UINT>(milliseconds), proc);
}

void CWnd::KillTimer(int id)
{
    ::KillTimer(m_hWnd, static_cast<UINT_PTR>(id));
}

void CWnd::SetIcon(HICON icon, int smallIcon)
{
    ::SendMessageA(m_hWnd, WM_SETICON, smallIcon ? ICON_SMALL : ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

int CWnd::SetAlpha(int alpha)
{
    const UniqueHmodule user32(::LoadLibraryA("user32.dll"));
    SetLayeredProc setLayered = LayeredProc(user32.Get());
    if (!setLayered) return -1;
    if (alpha >= 0) {
        SetWindowStyleEx(WS_EX_LAYERED, alpha != 255);
        setLayered(m_hWnd, 0, static_cast<BYTE>(alpha & 0xFF), LWA_ALPHA);
    }
    return 0;
}

int CWnd::SetTransColKey(COLORREF key)
{
    const UniqueHmodule user32(::LoadLibraryA("user32.dll"));
    SetLayeredProc setLayered = LayeredProc(user32.Get());
    if (!setLayered) return -1;
    SetWindowStyleEx(WS_EX_LAYERED, key != 0xFFFFFFFF);
    setLayered(m_hWnd, key, 0, LWA_COLORKEY);
    return 0;
}

int CWnd::GetMesUse() const
{
    return m_mesUse > 0 ? 1 : 0;
}

HFONT CWnd::GetFont() const
{
    return m_font;
}

void CWnd::Attach(HWND hwnd)
{
    DelList();
    m_hWnd = hwnd;
    m_font = hwnd ? reinterpret_cast<HFONT>(::SendMessageA(hwnd, WM_GETFONT, 0, 0)) : nullptr;
    m_temp = 0;
    AddList();
}

void CWnd::Detach()
{
    m_hWnd = nullptr;
    m_font = nullptr;
    DelList();
    if (!m_temp) ClearTempObj();
}

CWnd* CWnd::MakeTempObj(HWND hwnd)
{
    if (CWnd* found = SearchList(hwnd)) return found;
    CWnd* temp = new CWnd;
    temp->Attach(hwnd);
    temp->m_temp = 1;
    return temp;
}

void CWnd::ClearTempObj()
{
    CWnd** link = &g_windowList;
    while (*link) {
        CWnd* w = *link;
        // A temporary object whose own call is still running is kept until a later clear.
        if (w->m_temp && w->m_mesUse <= 0) {
            *link = w->m_next;
            w->m_next = nullptr;
            w->m_hWnd = nullptr;
            delete w;
        } else {
            link = &w->m_next;
        }
    }
}

CWnd* CWnd::SearchList(HWND hwnd)
{
    if (!hwnd) return nullptr;
    for (CWnd* w = g_windowList; w; w = w->m_next) {
        if (w->m_hWnd == hwnd) return w;
    }
    return nullptr;
}

void CWnd::AddList()
{
    CWnd** link = &g_windowList;
    while (*link) {
        // Already listed: its link still carries the objects after it.
        if (*link == this) return;
        link = &(*link)->m_next;
    }
    m_next = nullptr;
    *link = this;
}

void CWnd::DelList()
{
    for (CWnd** link = &g_windowList; *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
    m_next = nullptr;
}

void CWnd::MesUseAdd()
{
    ++m_mesUse;
}

void CWnd::MesUseRelease()
{
    if (m_mesUse > 0) --m_mesUse;
}

void CWnd::NCUpdate()
{
    ::SendMessageA(m_hWnd, WM_NCPAINT, 1, 0);
}
