// CMouseEvent: TrackMouseEvent requests and the events they bring.
#include "winlib/CMouseEvent.h"

// HOVER_DEFAULT asks for the system's hover time until Init sets another one.
CMouseEvent::CMouseEvent() : m_hWnd(nullptr), m_value(nullptr), m_tracking(0), m_hoverTime(HOVER_DEFAULT) {}

void CMouseEvent::Init(HWND window, DWORD hoverTime)
{
    Init(window, nullptr, hoverTime);
}

// Resetting m_tracking makes the next WM_MOUSEMOVE report Entered and request tracking again.
void CMouseEvent::Init(HWND window, void* value, DWORD hoverTime)
{
    m_hWnd = window;
    m_value = value;
    m_tracking = 0;
    m_hoverTime = hoverTime;
}

// Each request is one-shot: Windows posts WM_MOUSEHOVER or WM_MOUSELEAVE once and then ends that
// kind of tracking.
void CMouseEvent::Track(DWORD flags)
{
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof track;
    track.dwFlags = flags;
    track.hwndTrack = m_hWnd;
    track.dwHoverTime = m_hoverTime;
    ::TrackMouseEvent(&track);
}

int CMouseEvent::MouseMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd) return None;
    switch (msg) {
    case WM_MOUSEMOVE: {
        int result = Moved;
        // Only the first move after Init or a leave requests tracking; the flag keeps later moves
        // from requesting it again.
        if (!m_tracking) {
            Track(TME_HOVER | TME_LEAVE);
            m_tracking = 1;
            OnEnter(m_value);
            result = Entered;
        }
        // Casting through short keeps negative coordinates negative, e.g. 0xFFF6 becomes -10 when
        // a captured mouse is left of the client area.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        OnMove(m_value, static_cast<UINT>(wParam), &pt);
        return result;
    }
    case WM_MOUSEHOVER: {
        // Hover tracking ended with this message, so it is requested again for the next pause;
        // leave tracking is still running.
        Track(TME_HOVER);
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ClientToScreen(m_hWnd, &pt);
        OnHover(m_value, &pt);
        return Hovered;
    }
    case WM_MOUSELEAVE:
        // Leave tracking is over, so the next move counts as entering again.
        m_tracking = 0;
        OnLeave(m_value);
        return Left;
    default:
        return None;
    }
}

void CMouseEvent::OnEnter(void*) {}
void CMouseEvent::OnMove(void*, UINT, POINT*) {}
void CMouseEvent::OnLeave(void*) {}
void CMouseEvent::OnHover(void*, POINT*) {}
