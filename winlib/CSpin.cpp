// CSpin and CSpinEdit: up-down messages as plain calls.
#include "winlib/CSpin.h"
#include <utility>
#include "winlib/ControlCreate.h"

void CSpin::Create(HWND parent, int id, RECT* rect, HWND buddy, DWORD style)
{
    // Arrow keys move the control, and its number is written into the buddy without thousands
    // separators; right-edge alignment applies only when a buddy is given.
    DWORD base =
        WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS | (buddy ? UDS_ALIGNRIGHT : 0);
    CCtl::Create(GroveCreateChild(0, UPDOWN_CLASSA, base | style, parent, id, rect), id);
    if (buddy) SetBuddy(buddy);
}

void CSpin::SetBuddy(HWND buddy)
{
    ::SendMessageA(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
}

// The 32-bit range message, so limits beyond 16 bits are kept.
void CSpin::SetRange(int min, int max)
{
    ::SendMessageA(m_hWnd, UDM_SETRANGE32, min, max);
}

// Either output pointer may be null.
void CSpin::GetRange(int* min, int* max) const
{
    int low = 0, high = 0;
    ::SendMessageA(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    if (min) *min = low;
    if (max) *max = high;
}

void CSpin::SetAccel(int count, UDACCEL* accel)
{
    ::SendMessageA(m_hWnd, UDM_SETACCEL, count, reinterpret_cast<LPARAM>(accel));
}

// UDM_SETPOS32 takes the position in lParam.
void CSpin::SetPos(int position)
{
    ::SendMessageA(m_hWnd, UDM_SETPOS32, 0, position);
}

int CSpin::GetPos() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, UDM_GETPOS32, 0, 0));
}

// Only scroll messages whose lParam is this control's window count; the position is read back from
// the control after its move.
int CSpin::GetChange(UINT msg, WPARAM, LPARAM lParam, int* position) const
{
    if ((msg != WM_HSCROLL && msg != WM_VSCROLL) || !m_hWnd || reinterpret_cast<HWND>(lParam) != m_hWnd) return 0;
    if (position) *position = GetPos();
    return 1;
}

// UDN_DELTAPOS comes before the position changes, so iPos is the old position and iDelta the
// proposed step; 0 for any other notification or sender.
int CSpin::GetDelta(NMHDR* header, int* position, int* delta) const
{
    if (!header || !m_hWnd || header->hwndFrom != m_hWnd || header->code != UDN_DELTAPOS) return 0;
    NMUPDOWN* change = reinterpret_cast<NMUPDOWN*>(header);
    if (position) *position = change->iPos;
    if (delta) *delta = change->iDelta;
    return 1;
}

// Wraps the two existing dialog controls and makes the edit the spin's buddy unless it already is.
void CSpinEdit::Init(HWND dialog, int editId, int spinId)
{
    CCtl::Init(dialog, editId);
    m_spin.Init(dialog, spinId);
    // Setting the buddy again would narrow the field a second time (UDS_ALIGNRIGHT).
    if (m_spin.IsValid() && reinterpret_cast<HWND>(m_spin.SendMessageA(UDM_GETBUDDY, 0, 0)) != m_hWnd)
        m_spin.SetBuddy(m_hWnd);
}

void CSpinEdit::Create(HWND parent, int id, int spinId, RECT* rect, DWORD style)
{
    DWORD base = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
    CCtl::Create(GroveCreateChild(WS_EX_CLIENTEDGE, "EDIT", base | style, parent, id, rect), id);
    SetDefFont();
    // The spin is made after the edit so it can be attached to the edit's window; it gets no
    // rectangle of its own and takes its place from the buddy.
    m_spin.Create(parent, spinId, nullptr, m_hWnd, 0);
}

void CSpinEdit::SetRange(int min, int max)
{
    m_spin.SetRange(min, max);
}

void CSpinEdit::SetAccel(int count, UDACCEL* accel)
{
    m_spin.SetAccel(count, accel);
}

void CSpinEdit::SetPos(int position)
{
    m_spin.SetPos(position);
    // The field shows the position the control kept, not the raw argument.
    SetText("%d", m_spin.GetPos());
}

int CSpinEdit::GetPos() const
{
    // Base-10 number from the field, clamped to the range; the limits are swapped first because
    // the range may be stored reversed, e.g. range 10..0 with text 15 gives 10.
    int value = GetInt(10), min = 0, max = 0;
    m_spin.GetRange(&min, &max);
    if (min > max) std::swap(min, max);
    return value < min ? min : value > max ? max : value;
}

void CSpinEdit::Enable(int enable)
{
    CCtl::Enable(enable);
    m_spin.Enable(enable);
}

void CSpinEdit::Show(int show)
{
    CCtl::Show(show);
    m_spin.Show(show);
}

int CSpinEdit::GetChange(int id, int code, int* position) const
{
    // m_id is the edit field's id, so notifications of the spin itself never match.
    if (id != m_id || code != EN_CHANGE) return 0;
    if (position) *position = GetPos();
    return 1;
}
