#include "app/ui/SettingsPath.h"

#include <windows.h>

#include "app/settings/SettingsStore.h"

namespace {
CString g_folder;
}

CString FxDataFolder()
{
    if (g_folder.GetLength() == 0) return GetFextorDataDir();
    CreateDirectoryA(g_folder, nullptr);
    return g_folder;
}

CString FxIniPath()
{
    return FxDataFolder() + "Fxlink.ini";
}

void FxSetDataFolder(const CString& folder)
{
    g_folder = folder;
    if (g_folder.GetLength() && g_folder[g_folder.GetLength() - 1] != '\\') g_folder += "\\";
}
