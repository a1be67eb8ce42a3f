// CFileListV: the executables list of the lower page as a drag source. A left-button press on a
// row selects it and drags the executable (a shell item, no record) with a picture of the row.
#pragma once
#include "app/dnd/CFileDragSrc2.h"
#include "app/ui/ListDrag.h"

class CFileEDlg;

class CFileListV : public CListDragHook
{
public:
    explicit CFileListV(CFileEDlg& page) : m_page(page) {}

    // A left-button press on an item starts the drag; the list then handles the press as usual.
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Starts the drag of row `index`; the drag's final effect, -1 when none took place.
    int DragRow(int index);

private:
    CFileEDlg& m_page;
    CFileDragSrc2 m_drag;
};
