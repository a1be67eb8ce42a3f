// Internal to the window library: printf-style formatting into fixed buffers, cut at a whole
// character (Shift-JIS lead/trail pair or UTF-16 surrogate pair) when the text does not fit.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include "winlib/TextCut.h"

// Formats into buffer (size bytes, size > 0); returns the length of the zero-terminated text.
inline int GroveFormatV(char* buffer, int size, const char* format, va_list args) {
  if (!format) {
    buffer[0] = '\0';
    return 0;
  }
  int n = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
  if (n < 0) n = 0;
  int length = GroveWholeCharBytes(buffer, n, size - 1);
  buffer[length] = '\0';
  return length;
}

// The UTF-16 form; size counts wchar_t units.
inline int GroveFormatWV(wchar_t* buffer, int size, const wchar_t* format, va_list args) {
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
