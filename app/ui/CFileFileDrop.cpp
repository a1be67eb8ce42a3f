// CFileFileDrop: dropped executables join the lower page's list.
#include "app/ui/CFileFileDrop.h"
#include <vector>
#include "app/ui/CFileEDlg.h"

DWORD CFileFileDrop::OnEnter(DWORD, POINTL)
{
    return DROPEFFECT_LINK;
}
DWORD CFileFileDrop::OnOver(DWORD, POINTL)
{
    return DROPEFFECT_LINK;
}
DWORD CFileFileDrop::OnDropEffect(DWORD, POINTL)
{
    return DROPEFFECT_LINK;
}

void CFileFileDrop::OnDropped(DWORD, POINTL)
{
    // A path the code page cannot spell would be listed under a name no file has.
    std::vector<CString> paths;
    for (int i = 0; i < GetFileCount(); ++i)
        if (IsFileExact(i)) paths.push_back(GetFile(i));
    std::vector<const char*> texts;
    for (const CString& p : paths) texts.push_back(p);
    m_page.AddDroppedFiles(texts.data(), static_cast<int>(texts.size()));
}
