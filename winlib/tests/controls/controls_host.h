// Shared by the control tests: a host window with a hook for its messages, queue draining and
// the process's GDI and USER object counts.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

namespace ctltest {

// Called for every message of the host; return true with result set to answer it.
using Hook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

inline LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Hook* hook = reinterpret_cast<Hook*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    LRESULT result = 0;
    if (hook && *hook && (*hook)(hwnd, msg, wParam, lParam, result)) return result;
    return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A top-level window (hidden unless shown) whose messages go to hook first.
class Host
{
public:
    explicit Host(int width = 320, int height = 240, bool visible = false, DWORD style = WS_OVERLAPPEDWINDOW)
    {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = HostProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "GroveControlTestHost";
        ::RegisterClassA(&wc);
        RECT rc = {0, 0, width, height};
        ::AdjustWindowRect(&rc, style, FALSE);
        m_hwnd = ::CreateWindowExA(0, wc.lpszClassName, "Controls", style | (visible ? WS_VISIBLE : 0), 10, 10,
                                   rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&hook));
    }
    ~Host()
    {
        if (::IsWindow(m_hwnd)) ::DestroyWindow(m_hwnd);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    operator HWND() const { return m_hwnd; }
    HWND Get() const { return m_hwnd; }

    // A child control made the plain way, for the wrappers' Init.
    HWND Child(const char* className, int id, DWORD style, int x, int y, int width, int height, const char* text = "",
               DWORD exStyle = 0)
    {
        return ::CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleA(nullptr),
                                 nullptr);
    }

    Hook hook;

private:
    HWND m_hwnd;
};

inline void Drain()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Pumps messages for about ms milliseconds.
inline void Pump(DWORD ms)
{
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < ms) {
        Drain();
        ::Sleep(10);
    }
}

inline DWORD GdiCount()
{
    return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
}
inline DWORD UserCount()
{
    return ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS);
}

// The pixel at (x, y) of a window's client area as it is drawn now.
inline COLORREF ClientPixel(HWND hwnd, int x, int y)
{
    HDC dc = ::GetDC(hwnd);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(hwnd, dc);
    return c;
}

inline LPARAM Point(int x, int y)
{
    return MAKELPARAM(x, y);
}

}  // namespace ctltest
