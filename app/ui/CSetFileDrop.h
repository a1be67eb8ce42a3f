// CSetFileDrop: the upper page as a drop target. While an extension is selected a dragged file is
// answered with "link" and the drop area shows its hover colour; a dropped executable becomes the
// extension's open command, or its icon when the drag carries an icon number.
#pragma once
#include "app/dnd/CFileDropTrg2.h"

class CSetDlg;

class CSetFileDrop : public CFileDropTrg2
{
public:
    explicit CSetFileDrop(CSetDlg& page) : m_page(page) {}

    DWORD OnEnter(DWORD keys, POINTL point) override;
    DWORD OnOver(DWORD keys, POINTL point) override;
    void OnLeave() override;
    DWORD OnDropEffect(DWORD keys, POINTL point) override;
    void OnDropped(DWORD keys, POINTL point) override;

    // The icon number of the drag's first record; false when there is none or it is too short
    // to hold one.
    bool DroppedIconNumber(int* number) const;

private:
    DWORD Effect();

    CSetDlg& m_page;
};
