// The shell's icon picker (SHELL32.DLL export number 62) around an icon file and index.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"
#include "base/CString.h"

class GROVEWIN_API CSelectIconDlg
{
public:
    CSelectIconDlg(HWND owner, CString const& iconFile, DWORD index);
    virtual ~CSelectIconDlg();
    // 0 only when the shell library can't be loaded; 1 otherwise, confirmed or not. The file and
    // index then hold what the picker left in them.
    virtual int DoModal();
    CString GetIconFile() const;
    DWORD GetIndex() const;

    CSelectIconDlg(const CSelectIconDlg&) = delete;
    CSelectIconDlg& operator=(const CSelectIconDlg&) = delete;

private:
    HWND m_owner;
    CString m_file;
    DWORD m_index;
};
