// The system-code-page half of the character stepping helpers.
#include "base/ShiftJis.h"

#include <windows.h>

#include <cstring>

bool AnsiIsLead(unsigned char c)
{
    return ::IsDBCSLeadByteEx(CP_ACP, c) != FALSE;
}

bool AnsiToUtf16Strict(const char* text, std::wstring& out)
{
    out.clear();
    if (!text) return false;
    const int len = static_cast<int>(std::strlen(text));
    if (len == 0) return true;
    // Some conversions let a lone trailing lead byte through as a default character; the system
    // would join it with whatever follows the text (a closing quote, a separator).
    int i = 0;
    while (i < len) {
        if (AnsiIsLead(static_cast<unsigned char>(text[i]))) {
            if (i + 1 >= len) return false;
            i += 2;
        } else {
            ++i;
        }
    }
    const int n = ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, len, nullptr, 0);
    if (n <= 0) return false;
    out.assign(static_cast<size_t>(n), L'\0');
    if (::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, len, &out[0], n) != n) {
        out.clear();
        return false;
    }
    return true;
}

int AnsiPathNameStart(const char* path)
{
    int start = 0;
    for (int i = 0; path[i]; i += AnsiStep(path + i))
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
    return start;
}

bool AnsiPathHasParentStep(const char* path)
{
    int start = 0;
    for (int i = 0;; i += AnsiStep(path + i)) {
        const char c = path[i];
        if (c == '\\' || c == '/' || c == '\0') {
            if (i - start == 2 && path[start] == '.' && path[start + 1] == '.') return true;
            if (!c) return false;
            start = i + 1;
        }
    }
}
