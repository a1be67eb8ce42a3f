// Idle benchmark: the CPU time a window of 13 skinned buttons costs over 10 seconds with the mouse
// away from it, beside the same window of plain buttons, and beside skinned buttons whose glow
// timer is kept ticking (what an always-running 10 ms timer costs).
#include <windows.h>
#include <cstdio>
#include <memory>
#include "exbutton/CCGlimmer.h"

namespace {

const int kButtons = 13;
const DWORD kSeconds = 10;

// A button whose glow timer never rests: the picture is the same, the wake-ups are not.
class TickingGlimmer : public CCGlimmer
{
public:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT r = CCGlimmer::Message(msg, wParam, lParam);
        if (msg == WM_TIMER && !IsGlowTimerOn()) StartGlowTimer();
        return r;
    }
};

double CpuSeconds()
{
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return static_cast<double>(k.QuadPart + u.QuadPart) / 1e7;
}

enum Kind { Plain, Skinned, Ticking };

struct Cost {
    double cpu;     // seconds of process CPU time
    long messages;  // messages the loop dispatched (each a wake-up)
};

Cost IdleCost(Kind kind)
{
    // Far from the pointer, which Xvfb keeps in the middle of the screen.
    HWND host = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 420, 260, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    static const char* const captions[kButtons] = {"Add",    "Remove",    "Import",     "Export",    "About",
                                                   "Donate", "Associate", "Remove all", "Apply all", "New",
                                                   "Delete", "Icon",      "Close"};
    std::unique_ptr<CCGlimmer> buttons[kButtons];
    for (int i = 0; i < kButtons; ++i) {
        ::CreateWindowExA(0, "BUTTON", captions[i], WS_CHILD | WS_VISIBLE, 10 + (i % 4) * 100, 10 + (i / 4) * 60, 90,
                          24, host, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), ::GetModuleHandleA(nullptr),
                          nullptr);
        if (kind == Plain) continue;
        buttons[i].reset(kind == Ticking ? new TickingGlimmer : new CCGlimmer);
        buttons[i]->Init(host, 100 + i);
    }
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    double start = CpuSeconds();
    long messages = 0;
    DWORD end = ::GetTickCount() + kSeconds * 1000;
    for (;;) {
        DWORD now = ::GetTickCount();
        if (now >= end) break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageA(&msg);
            ++messages;
        }
    }
    double cpu = CpuSeconds() - start;
    Cost cost = {cpu > 0 ? cpu : 0.0, messages};
    for (auto& b : buttons) b.reset();
    ::DestroyWindow(host);
    return cost;
}

}  // namespace

int main()
{
    Cost plain = IdleCost(Plain);
    Cost skinned = IdleCost(Skinned);
    Cost ticking = IdleCost(Ticking);
    std::printf("A window with %d buttons, mouse away, for %lu s: process CPU time and messages handled\n", kButtons,
                kSeconds);
    std::printf("  plain buttons                         %8.0f ms  %7ld messages\n", plain.cpu * 1000, plain.messages);
    std::printf("  CCGlimmer (glow timer rests)          %8.0f ms  %7ld messages\n", skinned.cpu * 1000,
                skinned.messages);
    std::printf("  CCGlimmer with a ticking 10 ms timer  %8.0f ms  %7ld messages\n", ticking.cpu * 1000,
                ticking.messages);
    return 0;
}
