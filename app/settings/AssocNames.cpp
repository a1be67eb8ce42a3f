// Shared names and checks of the association engine.
#include "app/settings/AssocNames.h"

#include <windows.h>
#include <cstring>

const char kAssocFileExtsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";
const char kAssocShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kAssocClassPrefix[] = "Fextor";

CString AssocClassName(const CString& ext)
{
    return CString("Fextor.") + ext + ".File";
}

bool AssocExtIsSafe(const char* ext)
{
    if (!ext || !*ext)
        return false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(ext); *p; ++p) {
        if (IsDBCSLeadByteEx(932, *p) && p[1]) {
            ++p;
            continue;
        }
        if (*p < 0x20 || *p == 0x7F || std::strchr("\\/:*?\"<>|", *p))
            return false;
    }
    return true;
}

bool AssocExtRunsPrograms(const char* ext)
{
    static const char* const kPrograms[] = {"exe", "com", "bat", "cmd", "pif", "scr", "lnk"};
    for (const char* p : kPrograms)
        if (ext && _stricmp(ext, p) == 0)
            return true;
    return false;
}

bool AssocClassIsDeletable(const char* className)
{
    if (!className || !*className || className[0] == '.' || std::strchr(className, '\\'))
        return false;
    static const char* const kStructural[] = {"*",       "CLSID",     "Interface", "TypeLib",
                                              "AppID",   "MIME",      "Directory", "Folder",
                                              "Drive",   "AllFilesystemObjects",   "Applications",
                                              "SystemFileAssociations"};
    for (const char* k : kStructural)
        if (_stricmp(className, k) == 0)
            return false;
    return true;
}
