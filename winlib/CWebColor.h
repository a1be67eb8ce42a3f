// Colours in the hexadecimal web notation ("#RGB", "#RRGGBB", and with alpha "#RGBA",
// "#RRGGBBAA") to and from COLORREF (red in the low byte, alpha in the high byte).
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

class CString;

// Empty, null or malformed texts (a length other than 3 or 6, or 4 or 8 with alpha) give
// 0x01010101, the library's "no colour". A character that is no hex digit counts as 0.
GROVEWIN_API COLORREF CGetColorFromWebColor(char const* text, bool withAlpha);
// Upper-case digits; the short form when every component's two digits are equal.
GROVEWIN_API CString CGetWebColor(COLORREF colour, bool withAlpha);
