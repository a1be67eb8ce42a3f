// ShellExecuteOpener: opens targets through the shell.
#include "app/ui/ShellOpener.h"
#include <shellapi.h>

void ShellExecuteOpener::Open(HWND owner, const char* target)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.hwnd = owner;
    info.lpVerb = "open";
    info.lpFile = target;
    info.nShow = SW_SHOW;
    ::ShellExecuteExA(&info);
}
