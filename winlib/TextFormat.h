// Internal to the window library: printf-style formatting of UTF-16 text into a fixed buffer, cut
// at a whole character (never half a surrogate pair); the 8-bit form is GroveFormatWhole.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include "winlib/TextCut.h"

// Formats into buffer (size wchar_t units, size > 0); returns the length.
inline int GroveFormatWV(wchar_t* buffer, int size, const wchar_t* format, va_list args)
{
    buffer[0] = L'\0';
    if (!format) return 0;
    int n = ::_vsnwprintf(buffer, static_cast<size_t>(size), format, args);
    buffer[size - 1] = L'\0';
    int length = static_cast<int>(std::wcslen(buffer));
    // Truncated: never end on the first half of a surrogate pair.
    if ((n < 0 || n >= size) && length > 0 && buffer[length - 1] >= 0xD800 && buffer[length - 1] <= 0xDBFF)
        buffer[--length] = L'\0';
    return length;
}
