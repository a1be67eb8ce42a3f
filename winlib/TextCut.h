// Internal to the window library: cutting Shift-JIS text to a byte limit without splitting a
// double-byte character.
#pragma once
#include <windows.h>

// The number of leading bytes of text (length bytes long) that form whole characters and fit
// in limit bytes.
inline int GroveWholeCharBytes(const char* text, int length, int limit) {
  if (length <= limit) return length;
  int at = 0;
  while (at < limit) {
    int step = ::IsDBCSLeadByteEx(932, static_cast<BYTE>(text[at])) ? 2 : 1;
    if (at + step > limit) break;
    at += step;
  }
  return at;
}
