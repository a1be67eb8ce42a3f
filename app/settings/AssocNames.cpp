// Shared names and checks of the association engine.
//
// Every text checked here goes on to an "A" function (registry path, file name, the registry
// tool's command line), which converts it with the system's ANSI code page. The checks therefore
// convert it the same way first and judge the UTF-16 text the system will see: a byte that is a
// harmless trail byte in one code page is a backslash or a quote in another.
#include "app/settings/AssocNames.h"

#include <windows.h>
#include <cwchar>
#include <string>

#include "base/ShiftJis.h"

const char kAssocFileExtsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";
const char kAssocShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kAssocClassPrefix[] = "Fextor";

namespace {

// C0 and C1 controls and DEL: nothing a key or file name should hold, and a line break would
// split the tool's command line.
bool IsControl(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// A text the "A" functions take as the same characters, with no control character and none of
// the characters in `forbidden`.
bool ConvertsWithout(const char* text, const wchar_t* forbidden, std::wstring& wide)
{
    if (!text || !*text || !AnsiToUtf16Strict(text, wide) || wide.empty()) return false;
    for (wchar_t c : wide)
        if (IsControl(c) || std::wcschr(forbidden, c)) return false;
    return true;
}

}  // namespace

CString AssocClassName(const CString& ext)
{
    return CString("Fextor.") + ext + ".File";
}

bool AssocExtIsSafe(const char* ext)
{
    std::wstring wide;
    return ConvertsWithout(ext, L"\\/:*?\"<>|", wide);
}

bool AssocKeyNameIsQuotable(const char* keyName)
{
    std::wstring wide;
    return !keyName || !*keyName || ConvertsWithout(keyName, L"\"", wide);
}

bool AssocExtRunsPrograms(const char* ext)
{
    static const wchar_t* const kPrograms[] = {L"exe", L"com", L"bat", L"cmd", L"pif", L"scr", L"lnk"};
    std::wstring wide;
    if (!ext || !AnsiToUtf16Strict(ext, wide)) return false;
    for (const wchar_t* p : kPrograms)
        if (_wcsicmp(wide.c_str(), p) == 0) return true;
    return false;
}

bool AssocNameIsDevice(const char* fileName)
{
    std::wstring wide;
    if (!fileName || !AnsiToUtf16Strict(fileName, wide)) return false;
    size_t n = wide.find_first_of(L".:");
    if (n == std::wstring::npos) n = wide.size();
    while (n > 0 && wide[n - 1] == L' ') --n;
    const std::wstring base = wide.substr(0, n);
    for (const wchar_t* d : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
        if (_wcsicmp(base.c_str(), d) == 0) return true;
    // COM1-9 and LPT1-9; the file system also takes the superscript digits 1, 2 and 3.
    if (n != 4 || (_wcsnicmp(base.c_str(), L"COM", 3) != 0 && _wcsnicmp(base.c_str(), L"LPT", 3) != 0)) return false;
    const wchar_t d = base[3];
    return (d >= L'1' && d <= L'9') || d == 0x00B9 || d == 0x00B2 || d == 0x00B3;
}

bool AssocClassIsDeletable(const char* className)
{
    std::wstring wide;
    if (!ConvertsWithout(className, L"\\\"", wide) || wide[0] == L'.') return false;
    static const wchar_t* const kStructural[] = {L"*",
                                                 L"CLSID",
                                                 L"Interface",
                                                 L"TypeLib",
                                                 L"AppID",
                                                 L"MIME",
                                                 L"Directory",
                                                 L"Folder",
                                                 L"Drive",
                                                 L"AllFilesystemObjects",
                                                 L"Applications",
                                                 L"SystemFileAssociations"};
    for (const wchar_t* k : kStructural)
        if (_wcsicmp(wide.c_str(), k) == 0) return false;
    return true;
}
