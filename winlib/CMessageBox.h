// One-call message boxes: formatted text, a fixed English caption, the icon and buttons of their
// kind. A box that can't be shown counts as dismissed (the yes/no box then answers 0).
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

// "Error", warning icon, OK.
GROVEWIN_API void CMessageEBox(HWND owner, char const* format, ...);
// "Information", information icon, OK.
GROVEWIN_API void CMessageIBox(HWND owner, char const* format, ...);
// "Warning", warning icon, OK.
GROVEWIN_API void CMessageWBox(HWND owner, char const* format, ...);
// "Confirmation", question icon, Yes and No; 1 only when the user chose Yes.
GROVEWIN_API int CMessageYNBox(HWND owner, char const* format, ...);

GROVEWIN_API void CMessageEBoxW(HWND owner, wchar_t const* format, ...);
GROVEWIN_API void CMessageIBoxW(HWND owner, wchar_t const* format, ...);
GROVEWIN_API void CMessageWBoxW(HWND owner, wchar_t const* format, ...);
GROVEWIN_API int CMessageYNBoxW(HWND owner, wchar_t const* format, ...);

// The fixed out-of-memory notice (Japanese caption and text), no formatting.
GROVEWIN_API void CMessageMemEBox(HWND owner);
