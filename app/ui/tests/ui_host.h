// Test host for the UI library's controls: a hidden pop-up window that records the WM_COMMAND
// and WM_NOTIFY messages its children send, and makes child controls of a given class.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace uitest {

// One logged message as the host window received it; text stays empty for WM_COMMAND and for a
// WM_NOTIFY without a target.
struct Received {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    std::string text;  // WM_NOTIFY from the markup view: the link target
};

class Host
{
public:
    Host(int width = 400, int height = 300)
    {
        // The lambda runs only on the first construction in the process, so the window class is
        // registered once and later hosts reuse its name.
        static const char* cls = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = "FextorUiTestHost";
            ::RegisterClassA(&wc);
            return "FextorUiTestHost";
        }();
        // The log is one static vector shared by every host, so a new host discards whatever an
        // earlier one recorded.
        Log().clear();
        // WS_POPUP without WS_VISIBLE leaves the window hidden until ShowAndPaint.
        m_hwnd = ::CreateWindowExA(0, cls, "host", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    }
    ~Host()
    {
        if (m_hwnd) ::DestroyWindow(m_hwnd);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The id travels as the child's HMENU, so it becomes the control ID that the child reports in
    // its WM_COMMAND and WM_NOTIFY messages; WS_CHILD and WS_VISIBLE are always added to style.
    HWND AddChild(const char* cls, int id, const char* text, int x, int y, int width, int height, DWORD style = 0)
    {
        return ::CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleA(nullptr),
                                 nullptr);
    }
    HWND Get() const { return m_hwnd; }
    // A function-local static, so the static Proc, which has no Host instance, can reach it.
    static std::vector<Received>& Log()
    {
        static std::vector<Received> log;
        return log;
    }
    // Shows the window and lets it paint.
    void ShowAndPaint()
    {
        ::ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
        ::UpdateWindow(m_hwnd);
        Pump();
    }
    // Drains every queued message of the calling thread without blocking, then returns.
    static void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A posted quit is removed and dropped, so code under test that posts one does not
            // stop later pumping.
            if (msg.message == WM_QUIT) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_COMMAND) Log().push_back(Received{msg, wParam, lParam, ""});
        if (msg == WM_NOTIFY) {
            struct LinkNotify {
                NMHDR header;
                const char* target;
            };
            const LinkNotify* n = reinterpret_cast<const LinkNotify*>(lParam);
            // The target is copied into the record's string; a null lParam or null target logs
            // empty text.
            Log().push_back(Received{msg, wParam, lParam, n && n->target ? n->target : ""});
        }
        return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    // Null when window creation failed, which the destructor checks.
    HWND m_hwnd;
};

}  // namespace uitest
