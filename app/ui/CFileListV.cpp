// CFileListV: row drags from the executables list.
#include "app/ui/CFileListV.h"
#include <commctrl.h>
#include "app/ui/CFileEDlg.h"
#include "app/ui/DragImage.h"
#include "app/ui/ListDrag.h"
#include "winlib/GdiOwner.h"

LRESULT CFileListV::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN) {
        int index = FxSelectPressedItem(m_hWnd, lParam, LVHT_ONITEM);
        if (index >= 0) DragRow(index);
    }
    // Scrolling, clicks and the selection work as in any list afterwards.
    return DefWndProc(msg, wParam, lParam);
}

int CFileListV::DragRow(int index)
{
    const CString path = m_page.ExecutableAt(index);
    if (!path.GetLength()) return -1;
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = index;
    int image = ::SendMessageA(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) ? item.iImage : -1;
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    gdi::Bitmap picture(FxMakeRowDragImage(ListView_GetImageList(m_hWnd, LVSIL_SMALL), image, path, font));
    const POINT cursor = {0, 16};
    // No record: a drop receiver sees the executable alone.
    return FxRunListDrag(m_drag, path, picture.Get(), cursor, nullptr, 0);
}
