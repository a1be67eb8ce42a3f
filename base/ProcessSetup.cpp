// Process set-up: C locale, out-of-memory handling, common controls and unbuffered stdout.
#include "base/ProcessSetup.h"
#include <windows.h>
#include <commctrl.h>
#include <clocale>
#include <cstdio>
#include <new.h>
#include "base/AllocFailure.h"

namespace {

class CRealAllocFailureActions : public IAllocFailureActions
{
public:
    void Warn(const char* text) override { MessageBoxA(nullptr, text, text, MB_OK | MB_ICONWARNING | MB_TASKMODAL); }
    void PostQuit(int exitCode) override { PostQuitMessage(exitCode); }
    void Wait(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
    void Terminate(int exitCode) override { TerminateProcess(GetCurrentProcess(), static_cast<UINT>(exitCode)); }
};

CRealAllocFailureActions g_actions;
CAllocFailureHandler g_handler(g_actions);

volatile LONG g_setupCount = 0;
_PNH g_previousHandler = nullptr;
int g_previousNewMode = 0;

int __cdecl OnAllocFailure(size_t size) { return g_handler.OnFailure(size); }

}  // namespace

void GroveProcessSetup()
{
    if (InterlockedIncrement(&g_setupCount) != 1) return;
    std::setlocale(LC_ALL, "japanese");
    g_previousNewMode = _set_new_mode(1);
    g_previousHandler = _set_new_handler(OnAllocFailure);

    INITCOMMONCONTROLSEX icc = {};
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_BAR_CLASSES | ICC_HOTKEY_CLASS | ICC_USEREX_CLASSES | ICC_COOL_CLASSES;  // 0x644
    InitCommonControlsEx(&icc);

    std::setvbuf(stdout, nullptr, _IONBF, 0);
}

void GroveProcessTeardown()
{
    // a teardown without a set-up must not make the next set-up look nested
    LONG count;
    do {
        count = g_setupCount;
        if (count <= 0) return;
    } while (InterlockedCompareExchange(&g_setupCount, count - 1, count) != count);
    if (count != 1) return;
    _set_new_handler(g_previousHandler);
    _set_new_mode(g_previousNewMode);
    g_previousHandler = nullptr;
}
