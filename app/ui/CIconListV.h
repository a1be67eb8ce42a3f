// CIconListV: the icon list of the lower page as a drag source. A left-button press on an icon
// drags the selected executable with a "Fxlink UserData" record holding the icon's number.
#pragma once
#include "app/dnd/CFileDragSrc2.h"
#include "app/ui/ListDrag.h"

class CFileEDlg;

class CIconListV : public CListDragHook
{
public:
    explicit CIconListV(CFileEDlg& page) : m_page(page) {}

    // A left-button press on an item starts the drag; the list then handles the press as usual.
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Starts the drag of icon item `index`; the final effect, -1 when none took place.
    int DragIcon(int index);

private:
    CFileEDlg& m_page;
    CFileDragSrc2 m_drag;
};
