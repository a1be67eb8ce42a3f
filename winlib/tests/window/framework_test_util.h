// Shared helpers of the framework tests: queue draining, unique names and safety timers.
#pragma once
#include <windows.h>
#include <string>

namespace fwtest {

// Removes every message left in this thread's queue, WM_QUIT included, so one test's quit
// request never ends the next test's loop.
inline void DrainQueue()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

// A name no earlier run in the same Wine prefix has used.
inline std::string UniqueName(const char* stem)
{
    static int counter = 0;
    char text[128];
    snprintf(text, sizeof text, "%s_%lu_%lu_%d", stem, ::GetCurrentProcessId(), ::GetTickCount(), ++counter);
    return text;
}

const int kSafetyQuitCode = 77;

inline void CALLBACK SafetyQuit(HWND, UINT, UINT_PTR, DWORD)
{
    ::PostQuitMessage(kSafetyQuitCode);
}

// A thread timer that ends a message loop which would otherwise never end.
class SafetyTimer
{
public:
    explicit SafetyTimer(UINT ms, TIMERPROC proc = SafetyQuit) : m_id(::SetTimer(nullptr, 0, ms, proc)) {}
    ~SafetyTimer()
    {
        if (m_id) ::KillTimer(nullptr, m_id);
    }
    SafetyTimer(const SafetyTimer&) = delete;
    SafetyTimer& operator=(const SafetyTimer&) = delete;

private:
    UINT_PTR m_id;
};

}  // namespace fwtest
