// Crash handlers and their shared state.
#include "app/ui/CrashGuard.h"

#include "app/ui/ExceptionNames.h"

namespace {

// Shared by Install, Remove and both handlers; Remove clears these, so the next Install starts
// again from the filter that is current at that time.
HWND g_mainWindow = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
void* g_vectored = nullptr;
bool g_filterInstalled = false;
// The report line stays here after Report returns, so CrashText can still give it; SendMessageA
// blocks until the main window has handled the pointer.
char g_crashText[kCrashTextSize] = "";

void Report(EXCEPTION_POINTERS* info, const char* name)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    FxFormatCrashText(g_crashText, record->ExceptionAddress, record->ExceptionCode, name);
    SendMessageA(g_mainWindow, WM_FX_CRASH_REPORT, 0, reinterpret_cast<LPARAM>(g_crashText));
    // Removing both handlers after the first report means a later fault produces no second report.
    CrashGuard::Remove();
}

}  // namespace

void CrashGuard::Install(HWND mainWindow)
{
    g_mainWindow = mainWindow;
    // Only the first Install saves the previous filter; a repeated call would otherwise store
    // UnhandledFilter as its own predecessor.
    if (!g_filterInstalled) {
        g_previousFilter = SetUnhandledExceptionFilter(UnhandledFilter);
        g_filterInstalled = true;
    }
    if (!g_vectored) g_vectored = AddVectoredExceptionHandler(0, VectoredHandler);
}

void CrashGuard::Remove()
{
    if (g_filterInstalled) {
        SetUnhandledExceptionFilter(g_previousFilter);
        g_filterInstalled = false;
    }
    if (g_vectored) {
        RemoveVectoredExceptionHandler(g_vectored);
        g_vectored = nullptr;
    }
}

bool CrashGuard::Installed()
{
    return g_filterInstalled || g_vectored;
}

const char* CrashGuard::CrashText()
{
    return g_crashText;
}

LONG WINAPI CrashGuard::UnhandledFilter(EXCEPTION_POINTERS* info)
{
    Report(info, FxExceptionName(info->ExceptionRecord->ExceptionCode));
    // After the report, the search goes on to the system's default handling.
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI CrashGuard::VectoredHandler(EXCEPTION_POINTERS* info)
{
    const char* name = FxExceptionName(info->ExceptionRecord->ExceptionCode);
    // Codes not in the table pass on with no report and leave the handlers in place.
    if (!name) return EXCEPTION_CONTINUE_SEARCH;
    Report(info, name);
    // The faulting instruction runs again and now takes the ordinary path without our handlers.
    return EXCEPTION_CONTINUE_EXECUTION;
}
