// CIconListV: the icon list of the lower page as a drag source. A left-button press on an icon
// drags the selected executable with a "Fxlink UserData" record holding the icon's number.
#pragma once
#include "app/dnd/CFileDragSrc2.h"
#include "winlib/CCtl.h"

class CFileEDlg;

class CIconListV : public CCtl
{
public:
    explicit CIconListV(CFileEDlg& page) : m_page(page) {}

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Starts the drag of icon item `index`; the final effect, -1 when none took place.
    int DragIcon(int index);

private:
    CFileEDlg& m_page;
    CFileDragSrc2 m_drag;
};
