// Load and unload work of the window library DLL.
#include <windows.h>
#include "base/ProcessSetup.h"
#include "winlib/LibraryState.h"

#if !defined(GROVEWIN_STATIC)
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        // The library's module handle is found from its own code when asked (CGetDLLInstance).
        GroveProcessSetup();
        // Nothing here may load another module: this runs under the loader lock. The tooltip
        // size (which may load comctl32) and the finger cursor are found on first use.
        break;
    case DLL_PROCESS_DETACH:
        GroveDestroyFingerCursor();
        GroveProcessTeardown();
        break;
    default:
        break;
    }
    return TRUE;
}
#endif
