// Plain font description shared by the drawing context and the controls, and the functions
// that turn it into a Windows font and back.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

struct SWFont {
    int height;               // character height in logical units, always positive
    int weight;               // 400 normal, 700 bold; the library's standard font uses 500
    unsigned char italic;     // 0 or 1
    unsigned char underline;  // 0 or 1
    unsigned char strikeOut;  // 0 or 1
    unsigned char charset;    // 128 (SHIFTJIS_CHARSET) throughout the library
    char face[32];            // zero-terminated face name
};

// CreateFontA with width, escapement and orientation 0 and default precision, quality and pitch.
GROVEWIN_API HFONT CCreateFont(int height, int weight, int italic, int underline, int strikeOut, char const* face,
                               DWORD charset);
// The same from a description; null for a null description.
GROVEWIN_API HFONT CCreateFontIndirect(SWFont const* font);
// Fills the description from the font's LOGFONTA (height made positive). A null or unreadable
// font leaves the description unchanged.
GROVEWIN_API void CGetSWFont(HFONT hfont, SWFont* font);

// The library's standard user-interface font: 12 px, weight 500, "ＭＳ Ｐゴシック", charset 128.
GROVEWIN_API void CGetStdSWFont(SWFont* font);
GROVEWIN_API HFONT CCreateStdFont();
