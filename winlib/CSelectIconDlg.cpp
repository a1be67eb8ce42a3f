// CSelectIconDlg: the picker is an unnamed export, so it is looked up by number at run time.
#include "winlib/CSelectIconDlg.h"
#include <cstring>
#include <cwchar>
#include "winlib/ModuleOwner.h"
#include "winlib/TextCut.h"
#include "winlib/WideText.h"
#include "winlib/WinHelpers.h"

namespace {

const int kIconPathChars = MAX_PATH;
// Passed as an ordinal to the export lookup.
const WORD kPickIconOrdinal = 62;

using PickIconProc = BOOL(WINAPI*)(HWND, void* path, UINT chars, int* index);

}  // namespace

CSelectIconDlg::CSelectIconDlg(HWND owner, const CString& iconFile, DWORD index)
    : m_owner(owner), m_file(iconFile), m_index(index)
{}

CSelectIconDlg::~CSelectIconDlg() {}

int CSelectIconDlg::DoModal()
{
    // The library is held for this call only; if it or the export is missing, 0 is returned and
    // the file and index stay as they were.
    GroveModule shell("SHELL32.DLL");
    if (!shell.Get()) return 0;
    auto pick = shell.Find<PickIconProc>(MAKEINTRESOURCEA(kPickIconOrdinal));
    if (!pick) return 0;
    int index = static_cast<int>(m_index);
    if (CGetPlatformNT()) {
        // The NT picker takes the path in UTF-16.
        wchar_t path[kIconPathChars] = {};
        CWString wide(m_file);
        // At most kIconPathChars - 1 wide characters are copied, so the zeroed buffer keeps a
        // terminator.
        int length = wide.GetLength() < kIconPathChars - 1 ? wide.GetLength() : kIconPathChars - 1;
        std::wmemcpy(path, GroveWide(wide), length);
        pick(m_owner, path, kIconPathChars, &index);
        // Terminates the buffer whatever the picker wrote before it is turned back into a CString.
        path[kIconPathChars - 1] = L'\0';
        m_file = CWString(path);
    } else {
        char path[kIconPathChars] = {};
        // Byte count from GroveWholeCharBytes, at most kIconPathChars - 1, so the copied path
        // leaves room for its terminator.
        int length = GroveWholeCharBytes(m_file, m_file.GetLength(), kIconPathChars - 1);
        std::memcpy(path, static_cast<const char*>(m_file), length);
        pick(m_owner, path, kIconPathChars, &index);
        path[kIconPathChars - 1] = '\0';
        m_file = path;
    }
    // The index is taken back whatever the picker returned, as is the path above.
    m_index = static_cast<DWORD>(index);
    return 1;
}

CString CSelectIconDlg::GetIconFile() const
{
    return m_file;
}

DWORD CSelectIconDlg::GetIndex() const
{
    return m_index;
}
