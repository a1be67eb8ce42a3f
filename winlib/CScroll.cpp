// CScroll: a scroll-bar control kept in step with its own range and position.
#include "winlib/CScroll.h"
#include "winlib/ControlCreate.h"
#include "winlib/ScrollStep.h"

CScroll::CScroll() : m_min(0), m_max(0), m_page(0), m_pos(0) {}

void CScroll::Create(HWND parent, int id, RECT* rect, int vertical, DWORD style)
{
    DWORD base = WS_CHILD | WS_VISIBLE | (vertical ? SBS_VERT : SBS_HORZ);
    CCtl::Create(GroveCreateChild(0, "SCROLLBAR", base | style, parent, id, rect), id);
}

void CScroll::Apply()
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = m_min;
    // Windows takes nMax as the last unit of the whole range, so adding page - 1 makes m_max the
    // largest thumb position: min 0, max 90, page 10 gives nMax 99. A page of 0 or less adds
    // nothing and sends nPage 0.
    info.nMax = m_max + (m_page > 0 ? m_page - 1 : 0);
    info.nPage = static_cast<UINT>(m_page > 0 ? m_page : 0);
    info.nPos = m_pos;
    ::SetScrollInfo(m_hWnd, SB_CTL, &info, TRUE);
}

void CScroll::SetRange(int min, int max, int page)
{
    m_min = min;
    // A max below min is raised to min, and the held position is clamped into the new range before
    // the control is updated.
    m_max = max < min ? min : max;
    m_page = page;
    m_pos = m_pos < m_min ? m_min : m_pos > m_max ? m_max : m_pos;
    Apply();
}

void CScroll::SetPos(int position)
{
    m_pos = position < m_min ? m_min : position > m_max ? m_max : position;
    Apply();
}

int CScroll::GetPos() const
{
    return m_pos;
}

int CScroll::GetChange(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if ((msg != WM_HSCROLL && msg != WM_VSCROLL) || !m_hWnd || reinterpret_cast<HWND>(lParam) != m_hWnd) return 0;
    // The thumb position during a drag, read from the control; m_pos when the read fails.
    auto track = [this] {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        return ::GetScrollInfo(m_hWnd, SB_CTL, &info) ? info.nTrackPos : m_pos;
    };
    int pos = m_pos;
    // GroveScrollStep turns the scroll code into a target position; false means the code moves
    // nothing. SetPos clamps the target, and 1 comes back only when the clamped position differs
    // from the old one.
    if (!GroveScrollStep(LOWORD(wParam), m_pos, m_page, track, &pos)) return 0;
    int before = m_pos;
    SetPos(pos);
    return m_pos != before ? 1 : 0;
}
