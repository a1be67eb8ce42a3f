// Shared steps of the lower page's two drag sources.
#include "app/ui/ListDrag.h"
#include <commctrl.h>
#include "app/dnd/CFileDragSrc2.h"
#include "app/dnd/DndFormats.h"

int FxSelectPressedItem(HWND list, LPARAM lParam, UINT flags)
{
    LVHITTESTINFO hit = {};
    hit.pt.x = static_cast<short>(LOWORD(lParam));
    hit.pt.y = static_cast<short>(HIWORD(lParam));
    int index = static_cast<int>(::SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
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
    if (drag.Begin(DROPEFFECT_LINK, nullptr, nullptr) != 0) return -1;
    const POINT origin = {0, 0};
    if (image) drag.SetDragImage(image, cursor, origin, 0);
    drag.SetUserFormat(kFxlinkUserFormat);
    drag.AddShellItem(item);
    if (record) drag.AddUserRecord(record, recordLength);
    return drag.Run();
}
