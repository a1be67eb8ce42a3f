// Internal to the window library: creating a child control window for a wrapper.
#pragma once
#include <windows.h>
#include "winlib/WinHelpers.h"

// CreateWindowExA of a child at rect (null: an empty rectangle) with the identifier id.
inline HWND GroveCreateChild(DWORD exStyle, const char* className, DWORD style, HWND parent, int id, const RECT* rect)
{
    RECT rc = rect ? *rect : RECT{0, 0, 0, 0};
    return ::CreateWindowExA(exStyle, className, "", style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                             parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), CGetInstance(), nullptr);
}
