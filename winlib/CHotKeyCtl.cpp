// CHotKeyCtl: hot-key control messages as plain calls.
#include "winlib/CHotKeyCtl.h"
#include <commctrl.h>
#include "winlib/ControlCreate.h"

void CHotKeyCtl::Create(HWND parent, int id, RECT* rect, DWORD style)
{
    CCtl::Create(GroveCreateChild(0, HOTKEY_CLASSA, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, parent, id, rect), id);
    if (m_hWnd) SetDefFont();
}
// MAKEWORD packs the key into the low byte and the HOTKEYF_ modifiers into the high byte, the
// HKM_SETHOTKEY layout. Each value is cut to its low byte.
void CHotKeyCtl::SetHotKey(WORD virtualKey, WORD modifiers)
{
    ::SendMessageA(m_hWnd, HKM_SETHOTKEY, MAKEWORD(virtualKey, modifiers), 0);
}
int CHotKeyCtl::GetHotKey(WORD* virtualKey, WORD* modifiers) const
{
    WORD value = LOWORD(::SendMessageA(m_hWnd, HKM_GETHOTKEY, 0, 0));
    if (virtualKey) *virtualKey = LOBYTE(value);
    if (modifiers) *modifiers = HIBYTE(value);
    // Only a nonzero key byte counts as set; modifiers alone report 0.
    return LOBYTE(value) ? 1 : 0;
}
