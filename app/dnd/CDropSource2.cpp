// CDropSource2: cancel on Escape or both buttons, drop on release unless the owner objects.
#include "app/dnd/CDropSource2.h"

CDropSource2::CDropSource2(DWORD startKeys, int dragButton, CDragCancelProc cancel, void* user)
    : m_startKeys(startKeys), m_button(dragButton), m_cancel(cancel), m_user(user)
{}

HRESULT CDropSource2::Released() const
{
    // A release drops unless a cancel callback is set and returns non-zero for the user pointer.
    return !m_cancel || m_cancel(m_user) == 0 ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
}

STDMETHODIMP CDropSource2::QueryContinueDrag(BOOL escape, DWORD keys)
{
    const DWORD both = MK_LBUTTON | MK_RBUTTON;
    // Escape, or both left and right buttons held, cancels whichever button started the drag; this
    // is checked before the button tests.
    if (escape || (keys & both) == both) return DRAGDROP_S_CANCEL;
    if (m_button == 1) return (keys & MK_LBUTTON) ? S_OK : Released();
    if (m_button == 2) return (keys & MK_RBUTTON) ? S_OK : Released();
    // With no drag button the drag goes on only while the key state equals the start keys exactly;
    // pressing Shift, for example, ends it through Released.
    return keys == m_startKeys ? S_OK : Released();
}

STDMETHODIMP CDropSource2::GiveFeedback(DWORD)
{
    return DRAGDROP_S_USEDEFAULTCURSORS;
}
