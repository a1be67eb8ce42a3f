// CHotKey: registration and recognition of a global hot key.
#include "winlib/CHotKey.h"

CHotKey::CHotKey() : m_hWnd(nullptr), m_id(0) {}

CHotKey::~CHotKey()
{
    Remove();
}

int CHotKey::Init(HWND window, int id, UINT modifiers, UINT virtualKey)
{
    // Any earlier registration is dropped first, so a failed Init leaves the object with no key.
    Remove();
    if (!window || !::RegisterHotKey(window, id, modifiers, virtualKey)) return -1;
    m_hWnd = window;
    m_id = id;
    return 0;
}

void CHotKey::Remove()
{
    if (!m_hWnd) return;
    // The window may already be destroyed. In that case only the handle is cleared.
    if (::IsWindow(m_hWnd)) ::UnregisterHotKey(m_hWnd, m_id);
    m_hWnd = nullptr;
}

int CHotKey::GetHotKey(UINT msg, WPARAM wParam) const
{
    // A removed key (null window) never matches, even for a stale id.
    return m_hWnd && msg == WM_HOTKEY && static_cast<int>(wParam) == m_id ? 1 : 0;
}
