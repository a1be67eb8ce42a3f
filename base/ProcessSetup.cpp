// Process set-up: C locale, out-of-memory handling, common controls and unbuffered stdout.
#include "base/ProcessSetup.h"
#include <windows.h>
#include <commctrl.h>
#include <clocale>
#include <cstdio>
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

typedef int(__cdecl* NewHandler)(size_t);
typedef NewHandler(__cdecl* SetNewHandlerFn)(NewHandler);
typedef int(__cdecl* SetNewModeFn)(int);

// The C runtime exports these under its own C++ names (and, in some versions, plain C names too);
// the import library has neither, so they are looked up in the loaded runtime.
FARPROC CrtProc(const char* plain, const char* decorated)
{
    HMODULE crt = GetModuleHandleA("msvcrt.dll");
    if (crt == nullptr) return nullptr;
    FARPROC p = GetProcAddress(crt, plain);
    return p ? p : GetProcAddress(crt, decorated);
}

SetNewHandlerFn SetNewHandlerProc()
{
    return reinterpret_cast<SetNewHandlerFn>(
        reinterpret_cast<void*>(CrtProc("_set_new_handler", "?_set_new_handler@@YAP6AHI@ZP6AHI@Z@Z")));
}

SetNewModeFn SetNewModeProc()
{
    return reinterpret_cast<SetNewModeFn>(reinterpret_cast<void*>(CrtProc("_set_new_mode", "?_set_new_mode@@YAHH@Z")));
}

volatile LONG g_setupCount = 0;
NewHandler g_previousHandler = nullptr;
int g_previousNewMode = 0;

int __cdecl OnAllocFailure(size_t size)
{
    return g_handler.OnFailure(size);
}

}  // namespace

void GroveProcessSetup()
{
    if (InterlockedIncrement(&g_setupCount) != 1) return;
    std::setlocale(LC_ALL, "japanese");
    if (SetNewModeFn setMode = SetNewModeProc()) g_previousNewMode = setMode(1);
    if (SetNewHandlerFn setHandler = SetNewHandlerProc()) g_previousHandler = setHandler(OnAllocFailure);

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
    if (SetNewHandlerFn setHandler = SetNewHandlerProc()) setHandler(g_previousHandler);
    if (SetNewModeFn setMode = SetNewModeProc()) setMode(g_previousNewMode);
    g_previousHandler = nullptr;
}
