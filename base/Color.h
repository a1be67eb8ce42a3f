// Conversion between colour values (red, green, blue, alpha bytes) and hexadecimal colour text.
#pragma once
#include "base/GroveBase.h"

// Parses 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA; alpha 255 when absent; a single
// digit d stands for d * 17). Returns red, green, blue, alpha in a buffer that the next call on
// the same thread overwrites. Throws const char* "Illegal color string length." or
// "Invalid color string.".
GROVEBASE_API const unsigned char* GetRGBAFromHex(const char* text);
// "RRGGBB" in upper case, followed by "AA" when a >= 0; each value contributes its low 8 bits.
// The text lives in a buffer that the next call on the same thread overwrites.
GROVEBASE_API const char* GetHexFromRGBA(int r, int g, int b, int a = -1);
