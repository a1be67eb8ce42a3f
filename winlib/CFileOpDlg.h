// Shell file operations (move, copy, delete, rename) on lists of names, 8-bit (CFileOpDlg) and
// UTF-16 (CWFileOpDlg). Deleting always goes to the recycle bin.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include "winlib/GroveWin.h"
#include "base/CString.h"

template <class Traits> struct GroveFileOpCore;
struct GroveFileOpNarrow;
struct GroveFileOpWide;

class GROVEWIN_API CFileOpDlg
{
public:
    // operation: FO_MOVE 1, FO_COPY 2, FO_DELETE 3, FO_RENAME 4; flags: FOF_*.
    CFileOpDlg(HWND owner, UINT operation, WORD flags);
    virtual ~CFileOpDlg();
    void AddFile(CString const& source);
    void SetToDir(CString const& folder);
    // Destination folder, a backslash and name; switches on FOF_MULTIDESTFILES.
    void AddToFile(CString const& name);
    // Empties the source list.
    void ClearFile();
    // The SHFileOperationA result: 0 on success.
    int Operation();

    CFileOpDlg(const CFileOpDlg&) = delete;
    CFileOpDlg& operator=(const CFileOpDlg&) = delete;

private:
    friend struct GroveFileOpCore<GroveFileOpNarrow>;
    CString m_toDir;
    char* m_from;
    int m_fromLength;
    char* m_to;
    int m_toLength;
    SHFILEOPSTRUCTA m_op;
};

class GROVEWIN_API CWFileOpDlg
{
public:
    CWFileOpDlg(HWND owner, UINT operation, WORD flags);
    virtual ~CWFileOpDlg();
    void AddFile(CWString const& source);
    void SetToDir(CWString const& folder);
    void AddToFile(CWString const& name);
    void ClearFile();
    int Operation();

    CWFileOpDlg(const CWFileOpDlg&) = delete;
    CWFileOpDlg& operator=(const CWFileOpDlg&) = delete;

private:
    friend struct GroveFileOpCore<GroveFileOpWide>;
    CWString m_toDir;
    wchar_t* m_from;
    int m_fromLength;
    wchar_t* m_to;
    int m_toLength;
    SHFILEOPSTRUCTW m_op;
};
