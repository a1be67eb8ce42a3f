// The shell's folder picker, 8-bit (CDirDlg) and UTF-16 (CWDirDlg); the chosen folder always
// ends with one backslash.
#pragma once
#include <windows.h>
#include <shlobj.h>
#include "winlib/GroveWin.h"
#include "base/CString.h"

template <class Traits> struct GroveDirDlgCore;
struct GroveDirDlgNarrow;
struct GroveDirDlgWide;

class GROVEWIN_API CDirDlg
{
public:
    CDirDlg(HWND owner, CString const& title, CString const& initialPath);
    virtual ~CDirDlg();
    // 1 when a folder was chosen, 0 on cancel (the path then stays as it was).
    virtual int DoModal();
    CString GetPath() const;

    CDirDlg(const CDirDlg&) = delete;
    CDirDlg& operator=(const CDirDlg&) = delete;

private:
    friend struct GroveDirDlgCore<GroveDirDlgNarrow>;
    CString m_title;
    CString m_path;
    BROWSEINFOA m_info;
};

class GROVEWIN_API CWDirDlg
{
public:
    CWDirDlg(HWND owner, CWString const& title, CWString const& initialPath);
    virtual ~CWDirDlg();
    virtual int DoModal();
    CWString GetPath() const;

    CWDirDlg(const CWDirDlg&) = delete;
    CWDirDlg& operator=(const CWDirDlg&) = delete;

private:
    friend struct GroveDirDlgCore<GroveDirDlgWide>;
    CWString m_title;
    CWString m_path;
    BROWSEINFOW m_info;
};
