// CIPCtl: IP address control messages as plain calls.
#include "winlib/CIPCtl.h"
#include <commctrl.h>
#include "winlib/ControlCreate.h"

void CIPCtl::Create(HWND parent, int id, RECT* rect, DWORD style)
{
    CCtl::Create(
        GroveCreateChild(WS_EX_CLIENTEDGE, WC_IPADDRESSA, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, parent, id, rect),
        id);
}
void CIPCtl::SetIP(DWORD address)
{
    ::SendMessageA(m_hWnd, IPM_SETADDRESS, 0, static_cast<LPARAM>(address));
}
int CIPCtl::GetIP(DWORD* address) const
{
    DWORD value = 0;
    // IPM_GETADDRESS returns how many fields are not blank. With only "10" and "0" typed it
    // returns 2, and the blank fields read as 0 in value.
    int filled = static_cast<int>(::SendMessageA(m_hWnd, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&value)));
    if (address) *address = value;
    return filled;
}
int CIPCtl::IsBlank() const
{
    return ::SendMessageA(m_hWnd, IPM_ISBLANK, 0, 0) ? 1 : 0;
}
void CIPCtl::Clear()
{
    ::SendMessageA(m_hWnd, IPM_CLEARADDRESS, 0, 0);
}
int CIPCtl::GetChange(NMHDR* header, int* field) const
{
    // Notifications from other windows, or with other codes, return 0 and leave field untouched.
    if (!header || !m_hWnd || header->hwndFrom != m_hWnd || header->code != static_cast<UINT>(IPN_FIELDCHANGED))
        return 0;
    // iField is the 0-based field (0–3) that changed.
    if (field) *field = reinterpret_cast<NMIPADDRESS*>(header)->iField;
    return 1;
}
