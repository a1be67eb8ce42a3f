// The system's open and save dialogs, in an 8-bit form (CFileDlg, CString, "A" functions) and a
// UTF-16 form (CWFileDlg, CWString, "W" functions) that behave alike. Both derive from CDlg so a
// child template added with SetHook is handled as this dialog object.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "winlib/CDlg.h"
#include "base/CString.h"

template <class Traits> struct GroveFileDlgCore;
struct GroveFileDlgNarrow;
struct GroveFileDlgWide;

class GROVEWIN_API CFileDlg : public CDlg
{
public:
    CFileDlg();
    ~CFileDlg() override;

    using CDlg::Init;
    // filter: description and pattern pairs, each followed by "|", the whole ended by one more "|"
    // ("Setting files (*.set)|*.set||"). A missing final "|" is supplied. saveMode 1 saves over an
    // existing file without asking.
    void Init(HWND owner, int open, CString const& title, CString const& filter, CString const& initialFolder,
              CString const& defaultExtension, CString file, int saveMode);
    // Non-zero when the user confirmed; on cancel or failure the file name stays as it was.
    INT_PTR DoModal() override;
    CString GetPath() const;
    // A child template of the current resource instance shown inside the system dialog.
    void SetHook(int templateId);
    // While the dialog is shown (from the hook template): opens folder in it.
    void SelFolder(CString const& folder);
    // The file dialog ends itself; OK and Cancel of the hook template do nothing.
    void IdOk() override;
    void IdCancel() override;

private:
    friend struct GroveFileDlgCore<GroveFileDlgNarrow>;
    int m_open;
    CString m_title;
    char* m_filter;
    CString m_folder;
    CString m_defExt;
    CString m_file;
    int m_saveMode;
    OPENFILENAMEA m_ofn;
};

class GROVEWIN_API CWFileDlg : public CDlg
{
public:
    CWFileDlg();
    ~CWFileDlg() override;

    using CDlg::Init;
    void Init(HWND owner, int open, CWString const& title, CWString const& filter, CWString const& initialFolder,
              CWString const& defaultExtension, CWString file, int saveMode);
    INT_PTR DoModal() override;
    CWString GetPath() const;
    void SetHook(int templateId);
    void SelFolder(CWString const& folder);
    void IdOk() override;
    void IdCancel() override;

private:
    friend struct GroveFileDlgCore<GroveFileDlgWide>;
    int m_open;
    CWString m_title;
    wchar_t* m_filter;
    CWString m_folder;
    CWString m_defExt;
    CWString m_file;
    int m_saveMode;
    OPENFILENAMEW m_ofn;
};

// The zero-separated filter list made from a "|"-separated filter text: a new[] array ended by
// two zero units, or null for an empty text. A "|" that is the second byte of a Shift-JIS
// character stays as it is. Exposed for the library's tests.
GROVEWIN_API char* CMakeFileFilter(char const* text);
GROVEWIN_API wchar_t* CMakeFileFilterW(wchar_t const* text);
