// What both drag-source lists of the lower page share: a hook on the list control that sees its
// messages first, finding and selecting the pressed item, and running the drag.
#pragma once
#include <windows.h>

// Sees the messages of one list control before the control does. It chains with the comctl32
// subclass list, so it never displaces a window-library object that already holds the control
// (one of those per control), whichever of the two comes first.
class CListDragHook
{
public:
    CListDragHook() = default;
    virtual ~CListDragHook();
    CListDragHook(const CListDragHook&) = delete;
    CListDragHook& operator=(const CListDragHook&) = delete;

    // Hooks control `id` of `dialog`.
    void Init(HWND dialog, int id);
    void Detach();
    HWND Handle() const { return m_hWnd; }

protected:
    // Every message of the control; the default hands it on to the control.
    virtual LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR self);
};

// The item of list view `list` at the client point in lParam, hit as `flags` asks (LVHT_ bits);
// -1 when there is none. A hit item is selected and the list takes the focus.
int FxSelectPressedItem(HWND list, LPARAM lParam, UINT flags);

// Starts a link drag of `path` (when it names something) with the given picture and records:
// the final effect, -1 when the drag did not take place.
class CFileDragSrc2;
int FxRunListDrag(CFileDragSrc2& drag, const char* path, HBITMAP image, POINT cursor, const void* record,
                  int recordLength);
