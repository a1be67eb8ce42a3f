// CTrack: track bar messages as plain calls.
#include "winlib/CTrack.h"
#include <commctrl.h>
#include "winlib/ControlCreate.h"

void CTrack::Create(HWND parent, int id, RECT* rect, int vertical, DWORD style)
{
    // The orientation comes from vertical, and the caller's style bits are ORed on top.
    DWORD base = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (vertical ? TBS_VERT : TBS_HORZ);
    CCtl::Create(GroveCreateChild(0, TRACKBAR_CLASSA, base | style, parent, id, rect), id);
}

// The minimum is set without redraw and the maximum with redraw, so the control repaints once.
void CTrack::SetRange(int min, int max)
{
    ::SendMessageA(m_hWnd, TBM_SETRANGEMIN, FALSE, min);
    ::SendMessageA(m_hWnd, TBM_SETRANGEMAX, TRUE, max);
}

void CTrack::SetTicFreq(int frequency)
{
    ::SendMessageA(m_hWnd, TBM_SETTICFREQ, frequency, 0);
}

void CTrack::SetPos(int position)
{
    ::SendMessageA(m_hWnd, TBM_SETPOS, TRUE, position);
}

int CTrack::GetPos() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETPOS, 0, 0));
}

int CTrack::GetChange(UINT msg, WPARAM, LPARAM lParam, int* position) const
{
    // A track bar reports through its parent's scroll messages with its own handle in lParam. A
    // window's own scroll bars send a null lParam and never match.
    if ((msg != WM_HSCROLL && msg != WM_VSCROLL) || !m_hWnd || reinterpret_cast<HWND>(lParam) != m_hWnd) return 0;
    if (position) *position = GetPos();
    return 1;
}
