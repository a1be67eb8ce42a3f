// Fextor.exe: the one application object, built before WinMain with its window and pages.
#include <windows.h>

#include "app/ui/SApp.h"

namespace {
SApp g_app;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    return g_app.WinMainProc(instance, previous, commandLine, show);
}
