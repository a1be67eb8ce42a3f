// CChk: check box state as plain calls.
#include "winlib/CChk.h"
#include "winlib/ControlCreate.h"

void CChk::Create(HWND parent, int id, const char* text, RECT* rect, DWORD style)
{
    HWND hwnd =
        GroveCreateChild(0, "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | style, parent, id, rect);
    CCtl::Create(hwnd, id);
    // CCtl::Create runs even with a null handle. The font and text are applied only when the
    // window exists.
    if (!hwnd) return;
    SetDefFont();
    SetTextDir(text);
}

void CChk::SetCheck(int checked)
{
    ::SendMessageA(m_hWnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int CChk::GetCheck() const
{
    return ::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0) != BST_UNCHECKED ? 1 : 0;
}

int CChk::GetClick(int id) const
{
    return id == m_id ? 1 : 0;
}
