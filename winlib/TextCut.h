// Internal to the window library: cutting Shift-JIS text to a byte limit without splitting a
// double-byte character.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <windows.h>
#include "base/ShiftJis.h"

// The number of leading bytes of text (length bytes long) that form whole characters and fit
// in limit bytes.
inline int GroveWholeCharBytes(const char* text, int length, int limit)
{
    return SjisWholeBytes(text, length, limit);
}

// The length of text (length bytes, perhaps cut by someone else at a byte limit) without a
// lead byte left alone at its end.
inline int GroveWholeCharPrefix(const char* text, int length)
{
    return GroveWholeCharBytes(text, length + 1, length);
}

// Formats into buffer (size bytes) and cuts the result at the last whole character that fits;
// returns the length.
inline int GroveFormatWhole(char* buffer, int size, const char* format, va_list args)
{
    int n = vsnprintf(buffer, static_cast<size_t>(size), format, args);
    if (n < 0) n = 0;
    n = GroveWholeCharBytes(buffer, n, size - 1);
    buffer[n] = '\0';
    return n;
}
