// CEdit and CFEdit: creation, length limit, update notifications and select-all on focus.
#include "winlib/CEdit.h"
#include "winlib/ControlCreate.h"

void CEdit::Create(HWND parent, int id, int multiline, RECT* rect, DWORD style)
{
    DWORD base = (multiline & 1)
                     ? WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN
                     : WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    HWND hwnd = GroveCreateChild(WS_EX_CLIENTEDGE, "EDIT", base | style, parent, id, rect);
    CCtl::Create(hwnd, id);
    if (hwnd) SetDefFont();
}

void CEdit::Init(HWND dialog, int id, int maxLength)
{
    CCtl::Init(dialog, id);
    if (m_hWnd && maxLength > 0) ::SendMessageA(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(maxLength), 0);
}

int CEdit::GetUpdate(int id, int code) const
{
    return id == m_id && code == EN_UPDATE ? 1 : 0;
}

LRESULT CFEdit::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CEdit::Message(msg, wParam, lParam);
    if (msg == WM_SETFOCUS) {
        // Posted: a mouse click that gave the focus would otherwise place the caret over it.
        ::PostMessageA(m_hWnd, EM_SETSEL, 0, -1);
    } else if (msg == WM_KILLFOCUS) {
        ::SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    }
    return result;
}
