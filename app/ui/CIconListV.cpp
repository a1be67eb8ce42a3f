// CIconListV: icon drags from the icon list, the icon's number riding along as a record.
#include "app/ui/CIconListV.h"
#include <commctrl.h>
#include <cstdlib>
#include "app/ui/CFileEDlg.h"
#include "app/ui/DragImage.h"
#include "app/ui/ListDrag.h"
#include "winlib/GdiOwner.h"

LRESULT CIconListV::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN) {
        int index = FxSelectPressedItem(m_hWnd, lParam, LVHT_ONITEMICON);
        if (index >= 0) DragIcon(index);
    }
    return DefWndProc(msg, wParam, lParam);
}

int CIconListV::DragIcon(int index)
{
    char caption[32] = "";
    LVITEMA item = {};
    item.mask = LVIF_IMAGE | LVIF_TEXT;
    item.iItem = index;
    item.pszText = caption;
    item.cchTextMax = sizeof caption;
    if (!::SendMessageA(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return -1;
    // Little-endian on every platform this runs on: the record is the int's own bytes.
    const int number = static_cast<int>(std::strtol(caption, nullptr, 10));
    const CString path = m_page.SelectedExecutable();
    gdi::Bitmap picture(FxMakeIconDragImage(ListView_GetImageList(m_hWnd, LVSIL_NORMAL), item.iImage));
    const POINT cursor = {0, 32};
    return FxRunListDrag(m_drag, path, picture.Get(), cursor, &number, sizeof(number));
}
