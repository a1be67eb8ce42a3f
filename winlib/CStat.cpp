// CStat: status bar messages as plain calls.
#include "winlib/CStat.h"
#include <commctrl.h>
#include <cstdarg>
#include "winlib/ControlCreate.h"
#include "winlib/TextCut.h"

void CStat::Create(HWND parent, int id, DWORD style)
{
    // Null rectangle: the status bar places and sizes itself along its parent's bottom edge.
    CCtl::Create(GroveCreateChild(0, STATUSCLASSNAMEA, WS_CHILD | WS_VISIBLE | style, parent, id, nullptr), id);
    // The font is set only when creation succeeded.
    if (m_hWnd) SetDefFont();
}

void CStat::SetParts(int count, int* rights)
{
    ::SendMessageA(m_hWnd, SB_SETPARTS, count, reinterpret_cast<LPARAM>(rights));
}

int CStat::GetParts() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, SB_GETPARTS, 0, 0));
}

void CStat::SetText(int part, const char* format, ...)
{
    // With a null format the part gets an empty text; formatted output is limited to this
    // 1024-byte buffer.
    char text[1024] = "";
    va_list args;
    va_start(args, format);
    if (format) GroveFormatWhole(text, sizeof text, format, args);
    va_end(args);
    ::SendMessageA(m_hWnd, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text));
}

void CStat::SetSimple(int simple)
{
    ::SendMessageA(m_hWnd, SB_SIMPLE, simple ? TRUE : FALSE, 0);
}

int CStat::GetHeight() const
{
    RECT rc = {};
    ::GetWindowRect(m_hWnd, &rc);
    // Outer height in pixels, border included.
    return rc.bottom - rc.top;
}

// A WM_SIZE with zero sizes makes the bar recompute its place from its parent.
void CStat::Resize()
{
    ::SendMessageA(m_hWnd, WM_SIZE, 0, 0);
}
