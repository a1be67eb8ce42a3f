// CDirDlg and CWDirDlg: one implementation over the 8-bit and UTF-16 shell functions.
#include "winlib/CDirDlg.h"
#include <cstring>
#include "winlib/WideText.h"

namespace {

// Selects the initial folder once the picker reports that it is ready.
template <class T> int CALLBACK SelectInitial(HWND hwnd, UINT msg, LPARAM, LPARAM data)
{
    // BFFM_INITIALIZED arrives once the picker is ready. data is the lParam set in DoModal, which
    // is 0 when no initial path was given, so nothing is selected then. The A or W selection
    // message makes the shell read data as a char or a wchar_t path.
    if (msg == BFFM_INITIALIZED && data) ::SendMessageW(hwnd, T::kSetSelection, TRUE, data);
    return 0;
}

// Frees the item list the picker returns.
class ItemListOwner
{
public:
    // Holds the list from Browse so that CoTaskMemFree runs on both the failure return and the
    // success return of DoModal. A null list, as on cancel, frees nothing.
    explicit ItemListOwner(LPITEMIDLIST list) : m_list(list) {}
    ~ItemListOwner()
    {
        if (m_list) ::CoTaskMemFree(m_list);
    }
    ItemListOwner(const ItemListOwner&) = delete;
    ItemListOwner& operator=(const ItemListOwner&) = delete;
    LPITEMIDLIST Get() const { return m_list; }

private:
    LPITEMIDLIST m_list;
};

}  // namespace

// Traits for the 8-bit dialog: the character type, selection message, text pointer and shell entry
// points that GroveDirDlgCore uses, so one body serves both dialog classes.
struct GroveDirDlgNarrow {
    using Dlg = CDirDlg;
    using Ch = char;
    static const UINT kSetSelection = BFFM_SETSELECTIONA;
    static const Ch* Ptr(const CString& s) { return s; }
    static LPITEMIDLIST Browse(BROWSEINFOA* info) { return ::SHBrowseForFolderA(info); }
    static BOOL PathOf(LPITEMIDLIST list, Ch* path) { return ::SHGetPathFromIDListA(list, path); }
};

struct GroveDirDlgWide {
    using Dlg = CWDirDlg;
    using Ch = wchar_t;
    static const UINT kSetSelection = BFFM_SETSELECTIONW;
    static const Ch* Ptr(const CWString& s) { return GroveWide(s); }
    static LPITEMIDLIST Browse(BROWSEINFOW* info) { return ::SHBrowseForFolderW(info); }
    static BOOL PathOf(LPITEMIDLIST list, Ch* path) { return ::SHGetPathFromIDListW(list, path); }
};

template <class T> struct GroveDirDlgCore {
    using Dlg = typename T::Dlg;
    using Ch = typename T::Ch;

    template <class Str> static void Init(Dlg& d, HWND owner, const Str& title, const Str& path)
    {
        d.m_title = title;
        d.m_path = path;
        // Zeroing leaves every other field empty, including the display buffer, title and callback
        // that DoModal fills in on each call.
        std::memset(&d.m_info, 0, sizeof d.m_info);
        d.m_info.hwndOwner = owner;
        d.m_info.ulFlags = BIF_RETURNONLYFSDIRS;
    }

    static int DoModal(Dlg& d)
    {
        // The shell writes up to MAX_PATH characters into both buffers.
        Ch display[MAX_PATH] = {};
        Ch path[MAX_PATH] = {};
        d.m_info.pszDisplayName = display;
        d.m_info.lpszTitle = T::Ptr(d.m_title);
        d.m_info.lpfn = SelectInitial<T>;
        // The pointer refers into m_path, which stays unchanged until Browse returns.
        d.m_info.lParam = d.m_path.GetLength() ? reinterpret_cast<LPARAM>(T::Ptr(d.m_path)) : 0;
        ItemListOwner chosen(T::Browse(&d.m_info));
        // display is a local buffer. The pointer is cleared so that m_info keeps nothing that
        // outlives this call.
        d.m_info.pszDisplayName = nullptr;
        // Cancel gives a null list, and a non-file-system item fails PathOf. Either way 0 is
        // returned and m_path stays as it was.
        if (!chosen.Get() || !T::PathOf(chosen.Get(), path)) return 0;
        // Forces a terminator in case the shell fills the whole buffer.
        path[MAX_PATH - 1] = 0;
        d.m_path = path;
        // Whole-character test: a Shift-JIS trail byte 0x5C is no backslash.
        d.m_path.LastYMark(1);
        return 1;
    }
};

CDirDlg::CDirDlg(HWND owner, const CString& title, const CString& initialPath) : m_info()
{
    GroveDirDlgCore<GroveDirDlgNarrow>::Init(*this, owner, title, initialPath);
}
CDirDlg::~CDirDlg() {}
int CDirDlg::DoModal()
{
    return GroveDirDlgCore<GroveDirDlgNarrow>::DoModal(*this);
}
CString CDirDlg::GetPath() const
{
    return m_path;
}

CWDirDlg::CWDirDlg(HWND owner, const CWString& title, const CWString& initialPath) : m_info()
{
    GroveDirDlgCore<GroveDirDlgWide>::Init(*this, owner, title, initialPath);
}
CWDirDlg::~CWDirDlg() {}
int CWDirDlg::DoModal()
{
    return GroveDirDlgCore<GroveDirDlgWide>::DoModal(*this);
}
CWString CWDirDlg::GetPath() const
{
    return m_path;
}
