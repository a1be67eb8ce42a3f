// CList: list box messages as plain calls.
#include "winlib/CList.h"
#include <cstdarg>
#include "winlib/ControlCreate.h"
#include "winlib/TextCut.h"

namespace {
// Size of AddStr's stack buffer for the formatted text.
const int kFormatBuffer = 1024;
}

void CList::Create(HWND parent, int id, RECT* rect, DWORD style)
{
    // LBS_NOINTEGRALHEIGHT keeps the exact height given instead of snapping it to whole rows.
    DWORD base = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    CCtl::Create(GroveCreateChild(WS_EX_CLIENTEDGE, "LISTBOX", base | style, parent, id, rect), id);
    if (m_hWnd) SetDefFont();
}

int CList::AddStr(const char* format, ...)
{
    char text[kFormatBuffer] = "";
    va_list args;
    va_start(args, format);
    // A null format adds an empty string.
    if (format) GroveFormatWhole(text, kFormatBuffer, format, args);
    va_end(args);
    LRESULT index = ::SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // LB_ERR and LB_ERRSPACE are both negative, so they become -1.
    return index < 0 ? -1 : static_cast<int>(index);
}

void CList::DelStr(int index)
{
    ::SendMessageA(m_hWnd, LB_DELETESTRING, index, 0);
}

CString CList::GetStr(int index) const
{
    CString text;
    LRESULT length = ::SendMessageA(m_hWnd, LB_GETTEXTLEN, index, 0);
    // LB_GETTEXTLEN gives LB_ERR for an index that does not exist, so the result is empty.
    if (length <= 0) return text;
    char* buffer = text.GetBuffer(static_cast<int>(length));
    LRESULT got = ::SendMessageA(m_hWnd, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buffer));
    // Ends the text at the count returned, or at 0 when the count is out of range.
    buffer[got > 0 && got <= length ? got : 0] = '\0';
    text.ReleaseBuffer();
    return text;
}

void CList::SetStr(int index, const char* text)
{
    if (index < 0 || index >= GetCount()) return;
    // The item's value is read first because deleting the item drops it.
    LRESULT value = ::SendMessageA(m_hWnd, LB_GETITEMDATA, index, 0);
    // The selection is checked before the delete, which removes it.
    int selected = GetSelect() == index;
    ::SendMessageA(m_hWnd, LB_DELETESTRING, index, 0);
    ::SendMessageA(m_hWnd, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text ? text : ""));
    ::SendMessageA(m_hWnd, LB_SETITEMDATA, index, value);
    if (selected) SetSelect(index);
}

void CList::Clear()
{
    ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0);
}

int CList::GetCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0));
}

void CList::SetSelect(int index)
{
    ::SendMessageA(m_hWnd, LB_SETCURSEL, index, 0);
}

int CList::GetSelect() const
{
    LRESULT index = ::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : static_cast<int>(index);
}

int CList::GetChange(int id, int code, int* item) const
{
    // id and code come from the parent's WM_COMMAND. Other lists or codes return 0 without
    // touching item.
    if (id != m_id || code != LBN_SELCHANGE) return 0;
    if (item) *item = GetSelect();
    return 1;
}
