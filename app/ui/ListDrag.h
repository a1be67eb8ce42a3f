// What both drag-source lists of the lower page do with a press: find the item under the cursor,
// select it and take the focus.
#pragma once
#include <windows.h>

// The item of list view `list` at the client point in lParam, hit as `flags` asks (LVHT_ bits);
// -1 when there is none. A hit item is selected and the list takes the focus.
int FxSelectPressedItem(HWND list, LPARAM lParam, UINT flags);

// Starts a link drag of `path` (when it names something) with the given picture and records:
// the final effect, -1 when the drag did not take place.
class CFileDragSrc2;
int FxRunListDrag(CFileDragSrc2& drag, const char* path, HBITMAP image, POINT cursor, const void* record,
                  int recordLength);
