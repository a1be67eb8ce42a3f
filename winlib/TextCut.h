// Internal to the window library: cutting Shift-JIS text to a byte limit without splitting a
// double-byte character.
#pragma once
#include "base/ShiftJis.h"

// The number of leading bytes of text (length bytes long) that form whole characters and fit
// in limit bytes.
inline int GroveWholeCharBytes(const char* text, int length, int limit) {
  return SjisWholeBytes(text, length, limit);
}
