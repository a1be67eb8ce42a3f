// RowList on a report-style list view with one column and no header.
#include "app/ui/RowList.h"

#include <string>

#include "base/CString.h"

void RowList::Init(HWND dialog, int id)
{
    m_id = id;
    m_hwnd = GetDlgItem(dialog, id);
    if (!m_hwnd) return;
    ListView_SetExtendedListViewStyle(m_hwnd, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    RECT r = {};
    GetClientRect(m_hwnd, &r);
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH;
    column.cx = r.right - r.left - GetSystemMetrics(SM_CXVSCROLL);
    SendMessageW(m_hwnd, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
}

void RowList::SetImage(HIMAGELIST images)
{
    ListView_SetImageList(m_hwnd, images, LVSIL_SMALL);
}

int RowList::AddItem(int icon, const CString& text)
{
    CWString wide(text);
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = GetCount();
    item.iImage = icon;
    item.pszText = const_cast<wchar_t*>(wide.GetW());
    return static_cast<int>(SendMessageW(m_hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void RowList::Clear()
{
    ListView_DeleteAllItems(m_hwnd);
}

int RowList::GetCount() const
{
    return ListView_GetItemCount(m_hwnd);
}

int RowList::GetSelectIdx() const
{
    return ListView_GetNextItem(m_hwnd, -1, LVNI_SELECTED);
}

void RowList::SetSelectIdx(int index)
{
    if (index < 0) index = GetCount() - 1;
    ListView_SetItemState(m_hwnd, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

CString RowList::GetItemText(int index) const
{
    wchar_t buffer[1024] = L"";
    LVITEMW item = {};
    item.iSubItem = 0;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer / sizeof buffer[0];
    SendMessageW(m_hwnd, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
    return CString(CWString(static_cast<const wchar_t*>(buffer)));
}

int RowList::GetItemIcon(int index) const
{
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    if (!SendMessageW(m_hwnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return -1;
    return item.iImage;
}

void RowList::DelItem(int index)
{
    ListView_DeleteItem(m_hwnd, index);
}

void RowList::EnsureVisible(int index)
{
    ListView_EnsureVisible(m_hwnd, index, FALSE);
}

int RowList::HitTest(POINT client) const
{
    LVHITTESTINFO info = {};
    info.pt = client;
    return ListView_HitTest(m_hwnd, &info);
}

void RowList::Update()
{
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void RowList::LockUpdate(bool lock)
{
    SendMessageW(m_hwnd, WM_SETREDRAW, lock ? FALSE : TRUE, 0);
    if (!lock) Update();
}

bool RowList::IsSelChange(const NMHDR* header) const
{
    if (!header || header->hwndFrom != m_hwnd || header->code != LVN_ITEMCHANGED) return false;
    const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(header);
    return (change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED);
}

bool RowList::IsSelect(const NMHDR* header)
{
    return (reinterpret_cast<const NMLISTVIEW*>(header)->uNewState & LVIS_SELECTED) != 0;
}
