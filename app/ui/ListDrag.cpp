// Shared steps of the lower page's two drag sources.
#include "app/ui/ListDrag.h"
#include <commctrl.h>
#include "app/dnd/CFileDragSrc2.h"
#include "app/dnd/DndFormats.h"

CListDragHook::~CListDragHook()
{
    Detach();
}

void CListDragHook::Init(HWND dialog, int id)
{
    // Detaching first lets Init move the hook to another control without leaving the old subclass
    // in place.
    Detach();
    HWND control = ::GetDlgItem(dialog, id);
    // m_hWnd is set only when the subclass took, so Detach never removes one that was not added.
    if (control && ::SetWindowSubclass(control, Proc, 0, reinterpret_cast<DWORD_PTR>(this))) m_hWnd = control;
}

void CListDragHook::Detach()
{
    if (m_hWnd) ::RemoveWindowSubclass(m_hWnd, Proc, 0);
    m_hWnd = nullptr;
}

LRESULT CListDragHook::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWndProc(msg, wParam, lParam);
}

LRESULT CListDragHook::DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ::DefSubclassProc(m_hWnd, msg, wParam, lParam);
}

LRESULT CALLBACK CListDragHook::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    auto* hook = reinterpret_cast<CListDragHook*>(self);
    // The subclass is removed before the final message goes on, so the hook is never called again
    // for a destroyed control.
    if (msg == WM_NCDESTROY) {
        hook->Detach();
        return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    return hook->Message(msg, wParam, lParam);
}

int FxSelectPressedItem(HWND list, LPARAM lParam, UINT flags)
{
    LVHITTESTINFO hit = {};
    // Both coordinates go through short, so points left of or above the client area stay negative.
    hit.pt.x = static_cast<short>(LOWORD(lParam));
    hit.pt.y = static_cast<short>(HIWORD(lParam));
    int index = static_cast<int>(::SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // flags picks which parts of an item count; LVHT_ONITEMICON alone ignores presses on the
    // label.
    if (index < 0 || !(hit.flags & flags)) return -1;
    ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ::SetFocus(list);
    return index;
}

int FxRunListDrag(CFileDragSrc2& drag, const char* path, HBITMAP image, POINT cursor, const void* record,
                  int recordLength)
{
    CItemIDList item;
    if (path && *path) item.SetPath(path, nullptr);  // a path that no longer parses stays empty
    // A non-zero result from Begin means the drag could not start, so no picture or data is added.
    if (drag.Begin(DROPEFFECT_LINK, nullptr, nullptr) != 0) return -1;
    const POINT origin = {0, 0};
    if (image) drag.SetDragImage(image, cursor, origin, 0);
    drag.SetUserFormat(kFxlinkUserFormat);
    drag.AddShellItem(item);
    if (record) drag.AddUserRecord(record, recordLength);
    return drag.Run();
}
