// CComb0 and CComb: combo box messages as plain calls.
#include "winlib/CComb.h"
#include "winlib/ControlCreate.h"

// The caller's style is added to WS_VSCROLL and CBS_AUTOHSCROLL. The font is set only when a
// window was created, because CCtl::Create leaves m_hWnd empty for a null handle.
void CComb0::Create(HWND parent, int id, RECT* rect, DWORD style)
{
    DWORD base = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL;
    CCtl::Create(GroveCreateChild(0, "COMBOBOX", base | style, parent, id, rect), id);
    if (m_hWnd) SetDefFont();
}

int CComb0::AddItem(const char* text)
{
    return AddItem(-1, text);
}

int CComb0::AddItem(int index, const char* text)
{
    // CB_INSERTSTRING takes -1 to mean "append", and a null text is inserted as an empty item.
    // Both error results (CB_ERR and CB_ERRSPACE) are negative and come back as -1.
    LRESULT at = ::SendMessageA(m_hWnd, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text ? text : ""));
    return at < 0 ? -1 : static_cast<int>(at);
}

void CComb0::DelItem(int index)
{
    ::SendMessageA(m_hWnd, CB_DELETESTRING, index, 0);
}

void CComb0::Clear()
{
    ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
}

int CComb0::GetCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0));
}

void CComb0::SetSelect(int index)
{
    ::SendMessageA(m_hWnd, CB_SETCURSEL, index, 0);
}

int CComb0::GetSelect() const
{
    // CB_GETCURSEL gives CB_ERR when nothing is selected; that comes back as -1.
    LRESULT index = ::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : static_cast<int>(index);
}

int CComb0::GetChange(int id, int code, int* item) const
{
    // Called from the parent's WM_COMMAND handling with the sender's id and notification code. The
    // id test keeps another combo box's change from being taken for this one's. item may be null.
    if (id != m_id || code != CBN_SELCHANGE) return 0;
    if (item) *item = GetSelect();
    return 1;
}

int CComb0::GetEditChange(int id, int code) const
{
    return id == m_id && code == CBN_EDITCHANGE ? 1 : 0;
}

int CComb0::SearchItem(const char* text) const
{
    // A starting index of -1 makes the search cover the whole list from its first item.
    LRESULT index =
        ::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text ? text : ""));
    return index < 0 ? -1 : static_cast<int>(index);
}

void CComb0::SetDropHeight(int height)
{
    // Only the width of the current window rectangle is kept; SWP_NOMOVE leaves the position as it
    // is.
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    // A combo box's window height is its closed height plus the list's.
    int closed = static_cast<int>(::SendMessageA(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, closed + height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CComb::CComb() {}
CComb::~CComb()
{
    // Members are destroyed after this body runs, so the control lets go of the image list before
    // m_images is destroyed and never draws from a freed list.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::SendMessageA(m_hWnd, CBEM_SETIMAGELIST, 0, 0);
}

void CComb::Create(HWND parent, int id, RECT* rect, int kind, DWORD style)
{
    // A kind outside 0..2 falls back to the drop-down list; for example, kind 5 gives
    // CBS_DROPDOWNLIST.
    DWORD kinds[] = {CBS_SIMPLE, CBS_DROPDOWN, CBS_DROPDOWNLIST};
    DWORD base =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL | kinds[kind >= 0 && kind <= 2 ? kind : 2];
    CCtl::Create(GroveCreateChild(0, WC_COMBOBOXEXA, base | style, parent, id, rect), id);
    if (m_hWnd) SetDefFont();
}

void CComb::SetImage(HIMAGELIST list, int shared)
{
    ::SendMessageA(m_hWnd, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    // The control gets the list first. m_images then holds it and owns it unless shared is
    // non-zero.
    m_images.Set(list, shared);
}

void CComb::SetImage(int bitmapId, int width, COLORREF mask)
{
    HIMAGELIST previous = m_images.Get();
    // If loading fails, the control keeps the list it had. The message is skipped when m_images
    // hands back the list the control already uses.
    if (HIMAGELIST list = m_images.Load(CGetInstance(), bitmapId, width, mask)) {
        if (list != previous) ::SendMessageA(m_hWnd, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    }
}

int CComb::AddItem(int index, const char* text)
{
    return AddItem(index, -1, text);
}

int CComb::AddItem(int index, int image, const char* text)
{
    COMBOBOXEXITEMA item = {};
    // A negative image inserts text only. Otherwise the same image is shown whether or not the
    // item is selected.
    item.mask = CBEIF_TEXT | (image >= 0 ? CBEIF_IMAGE | CBEIF_SELECTEDIMAGE : 0);
    item.iItem = index;
    item.pszText = const_cast<char*>(text ? text : "");
    item.iImage = item.iSelectedImage = image;
    LRESULT at = ::SendMessageA(m_hWnd, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return at < 0 ? -1 : static_cast<int>(at);
}

int CComb::GetImage(int index) const
{
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_IMAGE;
    item.iItem = index;
    // Returns -1 when no item has that index.
    if (!::SendMessageA(m_hWnd, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return -1;
    return item.iImage;
}

CString CComb::GetText(int index) const
{
    char text[1024] = "";
    COMBOBOXEXITEMA item = {};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    if (!::SendMessageA(m_hWnd, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return CString();
    // The control may fill all 1024 bytes, so the forced terminator keeps the copy inside the
    // buffer.
    text[sizeof text - 1] = '\0';
    return CString(item.pszText ? item.pszText : "");
}

int CComb::SearchItem(const char* text) const
{
    // A linear walk comparing each item's text with StrICmp, so case is ignored. Texts are read
    // through GetText, so only their first 1023 bytes take part.
    for (int i = 0, n = GetCount(); i < n; ++i) {
        if (GetText(i).StrICmp(text ? text : "") == 0) return i;
    }
    return -1;
}
