// The crash handlers: the first fault of the process is formatted and sent to the main window as
// message 0x838F, which hands it to the trace tool. At most one report is made per process.
#pragma once
#include <windows.h>

enum : UINT { WM_FX_CRASH_REPORT = 0x8000 + 0x38F };

class CrashGuard
{
public:
    // Installs the unhandled-exception filter (keeping the previous one) and the vectored handler
    // at the end of the list; reports go to `mainWindow`.
    static void Install(HWND mainWindow);
    // Puts the previous filter back and removes the vectored handler (also done after a report).
    static void Remove();
    static bool Installed();
    // The last formatted report line.
    static const char* CrashText();

    // The handlers themselves, reachable for tests.
    static LONG WINAPI UnhandledFilter(EXCEPTION_POINTERS* info);
    static LONG WINAPI VectoredHandler(EXCEPTION_POINTERS* info);
};
