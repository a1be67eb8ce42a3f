// CSetFileDrop: a dropped executable or icon fills the upper page's command or icon field.
#include "app/ui/CSetFileDrop.h"
#include <cstring>
#include "app/ui/CSetDlg.h"

DWORD CSetFileDrop::Effect()
{
    return m_page.HasSelectedExt() ? DROPEFFECT_LINK : DROPEFFECT_NONE;
}

DWORD CSetFileDrop::OnEnter(DWORD, POINTL)
{
    m_page.SetDropHover(true);
    return Effect();
}

DWORD CSetFileDrop::OnOver(DWORD, POINTL)
{
    return Effect();
}

void CSetFileDrop::OnLeave()
{
    m_page.SetDropHover(false);
}

DWORD CSetFileDrop::OnDropEffect(DWORD, POINTL)
{
    m_page.SetDropHover(false);
    return Effect();
}

bool CSetFileDrop::DroppedIconNumber(int* number) const
{
    // A record shorter than an int would have the number read from past its end.
    if (GetUserDataCount() < 1 || GetUserDataSize(0) < static_cast<int>(sizeof(int))) return false;
    std::memcpy(number, GetUserData(0), sizeof(int));
    return true;
}

void CSetFileDrop::OnDropped(DWORD, POINTL)
{
    if (!m_page.HasSelectedExt()) return;
    int number = 0;
    const bool icon = DroppedIconNumber(&number);
    for (int i = 0; i < GetFileCount(); ++i) {
        const CString path = GetFile(i);
        if (!IsFileExact(i) || (!path.Filter("exe") && !path.Filter("dll"))) continue;
        if (icon)
            m_page.SetIconFromFile(path, number);
        else
            m_page.SetCommandFromFile(path);
    }
}
