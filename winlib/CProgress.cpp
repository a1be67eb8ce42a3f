// CProgress: progress bar messages as plain calls.
#include "winlib/CProgress.h"
#include <commctrl.h>
#include "winlib/ControlCreate.h"

void CProgress::Create(HWND parent, int id, RECT* rect, DWORD style)
{
    // WS_CHILD and WS_VISIBLE are always added to the caller's style; the new handle and id go to
    // CCtl::Create.
    CCtl::Create(GroveCreateChild(0, PROGRESS_CLASSA, WS_CHILD | WS_VISIBLE | style, parent, id, rect), id);
}
// PBM_SETRANGE32 takes full int bounds, unlike the 16-bit PBM_SETRANGE.
void CProgress::SetRange(int min, int max)
{
    ::SendMessageA(m_hWnd, PBM_SETRANGE32, min, max);
}
void CProgress::SetPos(int position)
{
    ::SendMessageA(m_hWnd, PBM_SETPOS, position, 0);
}
int CProgress::GetPos() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0));
}
void CProgress::SetStep(int step)
{
    ::SendMessageA(m_hWnd, PBM_SETSTEP, step, 0);
}
// Advances by the SetStep amount; past the maximum the bar starts over from the minimum.
void CProgress::StepIt()
{
    ::SendMessageA(m_hWnd, PBM_STEPIT, 0, 0);
}
