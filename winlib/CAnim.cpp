// CAnim: animation control messages as plain calls.
#include "winlib/CAnim.h"
#include <commctrl.h>
#include "winlib/ControlCreate.h"

void CAnim::Create(HWND parent, int id, RECT* rect, DWORD style)
{
    // ACS_TRANSPARENT is always added to the caller's style, and the control is made a visible
    // child with the given id.
    CCtl::Create(GroveCreateChild(0, ANIMATE_CLASSA, WS_CHILD | WS_VISIBLE | ACS_TRANSPARENT | style, parent, id, rect),
                 id);
}

// Any non-zero reply to ACM_OPEN is reported as 1 and failure as 0.
int CAnim::SetAnim(int resourceId)
{
    // The control loads the clip from the instance it was created with.
    return ::SendMessageA(m_hWnd, ACM_OPENA, reinterpret_cast<WPARAM>(CGetInstance()),
                          reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(resourceId)))
               ? 1
               : 0;
}

int CAnim::SetAnim(const char* file)
{
    // A null file gives 0 without a message being sent.
    return file && ::SendMessageA(m_hWnd, ACM_OPENA, 0, reinterpret_cast<LPARAM>(file)) ? 1 : 0;
}

int CAnim::Play(int from, int to, int repeat)
{
    // A negative to becomes 0xFFFF, the end of the clip, so Play(0, -1, -1) plays every frame
    // until Stop.
    return ::SendMessageA(m_hWnd, ACM_PLAY, static_cast<WPARAM>(repeat), MAKELPARAM(from, to < 0 ? 0xFFFF : to)) ? 1
                                                                                                                 : 0;
}

void CAnim::Stop()
{
    ::SendMessageA(m_hWnd, ACM_STOP, 0, 0);
}
