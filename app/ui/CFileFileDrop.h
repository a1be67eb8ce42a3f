// CFileFileDrop: the lower page as a drop target. Everything droppable is answered with "link";
// after the drop the page adds the .exe and .dll files among the dropped paths, in order (those
// whose names the code page can spell).
#pragma once
#include "app/dnd/CFileDropTrg2.h"

class CFileEDlg;

class CFileFileDrop : public CFileDropTrg2
{
public:
    explicit CFileFileDrop(CFileEDlg& page) : m_page(page) {}

    DWORD OnEnter(DWORD keys, POINTL point) override;
    DWORD OnOver(DWORD keys, POINTL point) override;
    DWORD OnDropEffect(DWORD keys, POINTL point) override;
    void OnDropped(DWORD keys, POINTL point) override;

private:
    CFileEDlg& m_page;
};
