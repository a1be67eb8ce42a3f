// The pictures that follow the cursor while a row or an icon is dragged from the executables page.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "base/CString.h"

// Black (the transparent key) with the row's small icon at (0, 0) and the path beside it in
// the list's font: width = text width + 17, height 16. Null when no bitmap could be made.
HBITMAP FxMakeRowDragImage(HIMAGELIST smallIcons, int image, const CString& path, HFONT font);
// 32 x 32, black, the item's large icon drawn transparent at (0, 0).
HBITMAP FxMakeIconDragImage(HIMAGELIST largeIcons, int image);
