// Internal to the window library: a CWString's units as the wchar_t text the "W" functions take
// (both are 16-bit UTF-16 units on Windows).
#pragma once
#include "base/CString.h"

inline const wchar_t* GroveWide(const CWString& text)
{
    return reinterpret_cast<const wchar_t*>(static_cast<const unsigned short*>(text));
}
