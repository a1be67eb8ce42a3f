#include "app/ui/ProgramFolder.h"

#include <windows.h>
#include <cstring>

CString FxProgramFolder()
{
    char path[MAX_PATH * 2] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return CString();
    if (char* slash = std::strrchr(path, '\\'))
        slash[1] = '\0';
    return CString(path);
}
