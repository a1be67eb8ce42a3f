// CFileDlg and CWFileDlg: one implementation over the 8-bit and UTF-16 system functions.
#include "winlib/CFileDlg.h"
#include <cstring>
#include "winlib/WideText.h"
#include <cwchar>
#include "winlib/TextCut.h"
#include "winlib/WinHelpers.h"

namespace {

// The result buffer of the system dialog, in characters.
const int kFileChars = 256;
// The file-name field of the system dialog around a hook template: an edit (edt1), or on
// dialogs that offer recent names a combo box (cmb13) whose text is the name.
const int kFileNameField = 1152;
const int kFileNameCombo = 1148;

}  // namespace

// Example: 'A|*.a|' (6 bytes) gives A, 0, *.a, 0 and the two spare zeros, so the list ends in
// three zeros; without the final bar it still ends in two.
char* CMakeFileFilter(const char* text)
{
    if (!text || !*text) return nullptr;
    size_t length = std::strlen(text);
    // Two spare zeros: the list always ends with two, whatever the text's own ending.
    char* list = new char[length + 2]();
    std::memcpy(list, text, length);
    for (size_t i = 0; i < length; ++i) {
        // Code page 932 lead bytes pair with the next byte; a lead byte as the last byte has no
        // pair and is checked as it is.
        if (::IsDBCSLeadByteEx(932, static_cast<BYTE>(list[i])) && i + 1 < length) {
            ++i;  // the trail byte may be 0x7C and is no separator
            continue;
        }
        if (list[i] == '|') list[i] = '\0';
    }
    return list;
}

wchar_t* CMakeFileFilterW(const wchar_t* text)
{
    if (!text || !*text) return nullptr;
    size_t length = std::wcslen(text);
    wchar_t* list = new wchar_t[length + 2]();
    // No pairing is needed here: a UTF-16 unit for '|' is never part of a surrogate pair.
    for (size_t i = 0; i < length; ++i) list[i] = text[i] == L'|' ? L'\0' : text[i];
    return list;
}

// 8-bit traits for GroveFileDlgCore: CString text, the A functions, and byte-wise cutting.
struct GroveFileDlgNarrow {
    using Dlg = CFileDlg;
    using Ch = char;
    using Str = CString;
    static const Ch* Ptr(const Str& s) { return s; }
    static Ch* MakeFilter(const Str& s) { return CMakeFileFilter(s); }
    static BOOL Run(int open, OPENFILENAMEA* ofn) { return open ? ::GetOpenFileNameA(ofn) : ::GetSaveFileNameA(ofn); }
    static void CopyCut(Ch* to, const Str& from)
    {
        // The length GroveWholeCharBytes gives for at most kFileChars - 1 bytes, leaving room for
        // the terminator.
        int length = GroveWholeCharBytes(from, from.GetLength(), kFileChars - 1);
        std::memcpy(to, static_cast<const char*>(from), length);
        to[length] = '\0';
    }
    static Str GetText(HWND hwnd)
    {
        Str text;
        int length = ::GetWindowTextLengthA(hwnd);
        if (length > 0) {
            ::GetWindowTextA(hwnd, text.GetBuffer(length), length + 1);
            text.ReleaseBuffer();
        }
        return text;
    }
    static void SetText(HWND hwnd, const Str& text) { ::SetWindowTextA(hwnd, text); }
};

// UTF-16 traits: CWString reached through GroveWide, the W functions, and cutting by 16-bit units.
struct GroveFileDlgWide {
    using Dlg = CWFileDlg;
    using Ch = wchar_t;
    using Str = CWString;
    static const Ch* Ptr(const Str& s) { return GroveWide(s); }
    static Ch* MakeFilter(const Str& s) { return CMakeFileFilterW(Ptr(s)); }
    static BOOL Run(int open, OPENFILENAMEW* ofn) { return open ? ::GetOpenFileNameW(ofn) : ::GetSaveFileNameW(ofn); }
    static void CopyCut(Ch* to, const Str& from)
    {
        int length = from.GetLength();
        if (length > kFileChars - 1) {
            length = kFileChars - 1;
            // A high surrogate as the last kept unit is dropped so a pair is not split: 300 units
            // with one at index 254 keep 254.
            if (from[length - 1] >= 0xD800 && from[length - 1] <= 0xDBFF) --length;
        }
        std::wmemcpy(to, Ptr(from), length);
        to[length] = L'\0';
    }
    static Str GetText(HWND hwnd)
    {
        int length = ::GetWindowTextLengthW(hwnd);
        Str text;
        if (length > 0) {
            unsigned short* buffer = text.GetBuffer(length);
            ::GetWindowTextW(hwnd, reinterpret_cast<wchar_t*>(buffer), length + 1);
            text.ReleaseBuffer();
        }
        return text;
    }
    static void SetText(HWND hwnd, const Str& text) { ::SetWindowTextW(hwnd, Ptr(text)); }
};

// One body for both forms; T supplies the character type, the string type and the system calls, so
// a change here reaches CFileDlg and CWFileDlg alike.
template <class T> struct GroveFileDlgCore {
    using Dlg = typename T::Dlg;
    using Str = typename T::Str;
    using Ch = typename T::Ch;

    static void Init(Dlg& d, HWND owner, int open, const Str& title, const Str& filter, const Str& folder,
                     const Str& defExt, const Str& file, int saveMode)
    {
        d.m_parent = owner;
        d.m_open = open;
        d.m_title = title;
        // Init may be called again; the old list is freed first.
        delete[] d.m_filter;
        d.m_filter = T::MakeFilter(filter);
        d.m_folder = folder;
        // The system adds the dot itself.
        d.m_defExt = defExt.GetLength() > 0 && defExt[0] == '.' ? defExt.Mid(1) : defExt;
        d.m_file = file;
        d.m_saveMode = saveMode;
        // Zeroing drops flags from an earlier SetHook, so SetHook must come after Init.
        std::memset(&d.m_ofn, 0, sizeof d.m_ofn);
        d.m_ofn.lStructSize = sizeof d.m_ofn;
        d.m_ofn.hwndOwner = owner;
        // The first description and pattern pair is preselected.
        d.m_ofn.nFilterIndex = 1;
        // An open dialog needs an existing file; in a save dialog any saveMode but 1 asks before
        // overwriting.
        if (open) {
            d.m_ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        } else {
            d.m_ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
            if (saveMode != 1) d.m_ofn.Flags |= OFN_OVERWRITEPROMPT;
        }
    }

    static void SetHook(Dlg& d, int templateId)
    {
        d.m_templateId = templateId;
        // Explorer style with a hook and a child template; DoModal fills in the template, the
        // instance and the hook.
        d.m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    }

    static INT_PTR DoModal(Dlg& d)
    {
        // The result goes to a buffer of our own, so a cancel leaves the file name untouched.
        Ch buffer[kFileChars];
        // The current name, cut to fit, is the starting value the dialog shows.
        T::CopyCut(buffer, d.m_file);
        auto& ofn = d.m_ofn;
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = d.m_parent;
        // Empty strings go as null so the system uses its defaults.
        ofn.lpstrTitle = d.m_title.GetLength() ? T::Ptr(d.m_title) : nullptr;
        ofn.lpstrFilter = d.m_filter;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = kFileChars;
        ofn.lpstrInitialDir = d.m_folder.GetLength() ? T::Ptr(d.m_folder) : nullptr;
        ofn.lpstrDefExt = d.m_defExt.GetLength() ? T::Ptr(d.m_defExt) : nullptr;
        if (ofn.Flags & OFN_ENABLEHOOK) {
            ofn.hInstance = d.ResourceInstance();
            // The template is named by its integer identifier, kept to 16 bits.
            ofn.lpTemplateName = reinterpret_cast<decltype(ofn.lpTemplateName)>(
                static_cast<ULONG_PTR>(static_cast<WORD>(d.m_templateId)));
            // lCustData carries this object so CHookDlgDialogFunc can route the template's
            // messages to it.
            ofn.lCustData = reinterpret_cast<LPARAM>(&d);
            ofn.lpfnHook = CHookDlgDialogFunc;
        }
        d.m_modal = 0;
        d.m_notInLoop = 1;
        // Blocks until the user closes the system dialog; non-zero only on confirmation.
        BOOL confirmed = T::Run(d.m_open, &ofn);
        // buffer ends with this call; the stored record must not keep pointing at it.
        ofn.lpstrFile = nullptr;
        // On cancel or failure m_file keeps its old value.
        if (!confirmed) return 0;
        d.m_file = buffer;
        return 1;
    }

    static void SelFolder(Dlg& d, const Str& folder)
    {
        // m_hWnd is the hook template's dialog, a child of the system dialog; without it nothing
        // happens.
        HWND system = d.m_hWnd ? ::GetParent(d.m_hWnd) : nullptr;
        HWND field = system ? ::GetDlgItem(system, kFileNameField) : nullptr;
        if (!field && system) field = ::GetDlgItem(system, kFileNameCombo);
        if (!field) return;
        // The user's name is saved and put back after the folder has been opened.
        Str saved = T::GetText(field);
        T::SetText(field, folder);
        // With a folder in the name field, OK opens the folder instead of closing the dialog.
        ::SendMessageW(system, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(system, IDOK)));
        // Restored right after the synchronous WM_COMMAND, so the field shows the user's name
        // again.
        T::SetText(field, saved);
    }
};

using NarrowCore = GroveFileDlgCore<GroveFileDlgNarrow>;
using WideCore = GroveFileDlgCore<GroveFileDlgWide>;

// A new object is an open dialog with no filter.
CFileDlg::CFileDlg() : m_open(1), m_filter(nullptr), m_saveMode(0), m_ofn() {}
CFileDlg::~CFileDlg()
{
    // Freed with delete[], as CMakeFileFilter allocates it.
    delete[] m_filter;
}
void CFileDlg::Init(HWND owner, int open, const CString& title, const CString& filter, const CString& initialFolder,
                    const CString& defaultExtension, CString file, int saveMode)
{
    NarrowCore::Init(*this, owner, open, title, filter, initialFolder, defaultExtension, file, saveMode);
}
INT_PTR CFileDlg::DoModal()
{
    return NarrowCore::DoModal(*this);
}
CString CFileDlg::GetPath() const
{
    return m_file;
}
void CFileDlg::SetHook(int templateId)
{
    NarrowCore::SetHook(*this, templateId);
}
void CFileDlg::SelFolder(const CString& folder)
{
    NarrowCore::SelFolder(*this, folder);
}
void CFileDlg::IdOk() {}
void CFileDlg::IdCancel() {}

CWFileDlg::CWFileDlg() : m_open(1), m_filter(nullptr), m_saveMode(0), m_ofn() {}
CWFileDlg::~CWFileDlg()
{
    delete[] m_filter;
}
void CWFileDlg::Init(HWND owner, int open, const CWString& title, const CWString& filter, const CWString& initialFolder,
                     const CWString& defaultExtension, CWString file, int saveMode)
{
    WideCore::Init(*this, owner, open, title, filter, initialFolder, defaultExtension, file, saveMode);
}
INT_PTR CWFileDlg::DoModal()
{
    return WideCore::DoModal(*this);
}
CWString CWFileDlg::GetPath() const
{
    return m_file;
}
void CWFileDlg::SetHook(int templateId)
{
    WideCore::SetHook(*this, templateId);
}
void CWFileDlg::SelFolder(const CWString& folder)
{
    WideCore::SelFolder(*this, folder);
}
void CWFileDlg::IdOk() {}
void CWFileDlg::IdCancel() {}
