// CTab and CTabDlg: tab control messages as plain calls, and pages shown per tab.
#include "winlib/CTab.h"
#include "winlib/CDlg.h"
#include "winlib/ControlCreate.h"

void CTab::Create(HWND parent, int id, RECT* rect, DWORD style)
{
    // WS_CLIPSIBLINGS keeps the tab control from painting over the page windows that CTabDlg
    // places on top of it in the same parent.
    DWORD base = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
    CCtl::Create(GroveCreateChild(WS_EX_CLIENTEDGE, WC_TABCONTROLA, base | style, parent, id, rect), id);
    // The default font is set only when the window was actually created.
    if (m_hWnd) SetDefFont();
}

void CTab::SetImage(HIMAGELIST list, int shared)
{
    ::SendMessageA(m_hWnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    m_images.Set(list, shared);
}

int CTab::AddItem(int index, const char* text, int image, LPARAM value)
{
    TCITEMA item = {};
    // TCIF_IMAGE is requested only for image >= 0, so -1 leaves the tab without an image.
    item.mask = TCIF_TEXT | TCIF_PARAM | (image >= 0 ? TCIF_IMAGE : 0);
    item.pszText = const_cast<char*>(text ? text : "");
    item.iImage = image;
    item.lParam = value;
    LRESULT at =
        ::SendMessageA(m_hWnd, TCM_INSERTITEMA, index < 0 ? GetCount() : index, reinterpret_cast<LPARAM>(&item));
    // The control answers -1 on failure; otherwise it returns the position it actually used, which
    // callers should keep instead of index.
    return at < 0 ? -1 : static_cast<int>(at);
}

void CTab::DelItem(int index)
{
    ::SendMessageA(m_hWnd, TCM_DELETEITEM, index, 0);
}

void CTab::Clear()
{
    ::SendMessageA(m_hWnd, TCM_DELETEALLITEMS, 0, 0);
}

int CTab::GetCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0));
}

void CTab::SetSelect(int index)
{
    ::SendMessageA(m_hWnd, TCM_SETCURSEL, index, 0);
}

int CTab::GetSelect() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0));
}

LPARAM CTab::GetVal(int index) const
{
    TCITEMA item = {};
    item.mask = TCIF_PARAM;
    // A failed query also returns 0, the same as a tab whose stored value is 0.
    return ::SendMessageA(m_hWnd, TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
}

void CTab::GetRect(RECT* rect) const
{
    if (!rect) return;
    ::GetClientRect(m_hWnd, rect);
    ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(rect));
}

int CTab::GetChange(NMHDR* header, int* item)
{
    // Only a selection change sent by this control counts; any other notification returns 0 and
    // leaves item untouched.
    if (!header || !m_hWnd || header->hwndFrom != m_hWnd || header->code != static_cast<UINT>(TCN_SELCHANGE)) return 0;
    if (item) *item = GetSelect();
    return 1;
}

int CTabDlg::AddItem(const char* text, HWND page)
{
    // The tab is always appended, so it and the slot added to m_pages share the last index and
    // stay aligned.
    int index = CTab::AddItem(-1, text, -1, 0);
    if (index < 0) return -1;
    Dlg& slot = *m_pages.AddNew();
    slot.wnd = page;
    slot.dlg = nullptr;
    // ShowPage runs after every add, so the new page stays hidden unless its tab is the selected
    // one.
    ShowPage(GetSelect());
    return index;
}

int CTabDlg::AddItem(const char* text, CDlg& page)
{
    int index = AddItem(text, static_cast<HWND>(page));
    // The slot just added by the HWND overload is the last one; the CDlg pointer is recorded only
    // when the add succeeded.
    if (index >= 0) m_pages[m_pages.GetCount() - 1].dlg = &page;
    return index;
}

void CTabDlg::DelItem(int index)
{
    if (index < 0 || index >= m_pages.GetCount()) return;
    CTab::DelItem(index);
    // The page is hidden before its slot is dropped, because ShowPage only reaches pages still
    // held in m_pages.
    if (HWND page = m_pages[index].wnd) ::ShowWindow(page, SW_HIDE);
    m_pages.Remove(index);
    ShowPage(GetSelect());
}

void CTabDlg::Clear()
{
    // Pages are hidden first, since nothing reaches them once m_pages is cleared.
    for (int i = 0; i < m_pages.GetCount(); ++i) {
        if (HWND page = m_pages[i].wnd) ::ShowWindow(page, SW_HIDE);
    }
    CTab::Clear();
    m_pages.Clear();
}

void CTabDlg::SetSelect(int index)
{
    CTab::SetSelect(index);
    // The page is chosen from GetSelect rather than index, so an index the control rejects still
    // shows the tab that is really selected.
    ShowPage(GetSelect());
}

int CTabDlg::GetChange(NMHDR* header, int* item)
{
    if (!CTab::GetChange(header, item)) return 0;
    ShowPage(GetSelect());
    return 1;
}

HWND CTabDlg::GetPage(int index)
{
    return index >= 0 && index < m_pages.GetCount() ? m_pages[index].wnd : nullptr;
}

void CTabDlg::ShowPage(int index)
{
    RECT area;
    GetRect(&area);
    ::MapWindowPoints(m_hWnd, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&area), 2);
    for (int i = 0; i < m_pages.GetCount(); ++i) {
        HWND page = m_pages[i].wnd;
        if (!page) continue;
        // The selected page is moved onto the display area, sized to it and raised above the tab
        // control; every other page is hidden.
        if (i == index) {
            ::SetWindowPos(page, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                           SWP_SHOWWINDOW);
        } else {
            ::ShowWindow(page, SW_HIDE);
        }
    }
}
