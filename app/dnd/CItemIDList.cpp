// CItemIDList: ID lists owned through the shell allocator, and the shell's answers about them.
#include "app/dnd/CItemIDList.h"
#include <shellapi.h>
#include <shlwapi.h>
#include <cstring>
#include "app/dnd/ShellObjects.h"

namespace {

// The request passed in and out of GetAttributesOf in CheckAttributes, which gives 1 whenever that
// call succeeds, whatever bits come back.
const ULONG kCheckMask = 0xF30FC177;
// The attributes GetAttributes asks for; GetAttributesOf reads the request from this value and
// writes the item's answer back into it.
const ULONG kAttributeMask = 0x60038177;
// Written to the output string by the name and path readers whenever they fail, so callers get
// some text alongside the -1.
const char kError[] = "$ERROR$";

// Reads the 16-bit length with memcpy because items follow one another at arbitrary byte offsets,
// so the field need not be aligned.
USHORT ItemLength(const BYTE* p)
{
    USHORT cb;
    std::memcpy(&cb, p, sizeof(cb));
    return cb;
}

// The ID list that follows `raw`'s first item, null at the end.
LPCITEMIDLIST NextItem(LPCITEMIDLIST raw)
{
    // A zero length is the terminator; returning null there is what ends the walk in SizeOf.
    USHORT cb = ItemLength(reinterpret_cast<const BYTE*>(raw));
    if (cb == 0) return nullptr;
    return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(raw) + cb);
}

// A new list of the first `bytes` bytes of `items` (whole items) and a terminator.
LPITEMIDLIST TerminatedCopy(const void* items, int bytes)
{
    // The two extra bytes hold the zero length that ends the list, and `bytes` must end on an item
    // boundary.
    BYTE* list = static_cast<BYTE*>(CShellAlloc(static_cast<size_t>(bytes) + 2));
    if (!list) return nullptr;
    std::memcpy(list, items, static_cast<size_t>(bytes));
    // Example: one 14-byte item gives a 16-byte list whose last two bytes are the terminator.
    list[bytes] = list[bytes + 1] = 0;
    return reinterpret_cast<LPITEMIDLIST>(list);
}

LPITEMIDLIST CopyBytes(const void* data, int bytes)
{
    // SizeOf gives 0 for an empty list, so no block is made and the caller stores null, the other
    // form of empty.
    if (bytes <= 0) return nullptr;
    void* p = CShellAlloc(static_cast<size_t>(bytes));
    if (p) std::memcpy(p, data, static_cast<size_t>(bytes));
    return static_cast<LPITEMIDLIST>(p);
}

// Releases a COM pointer when it goes.
template <typename T> class ComRef
{
public:
    ComRef() = default;
    ~ComRef()
    {
        if (m_p) m_p->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    // Out and OutVoid hand the slot to a call that fills it; they are only used on a fresh,
    // still-null ComRef, so no held pointer is overwritten.
    T** Out() { return &m_p; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_p); }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }

private:
    T* m_p = nullptr;
};

// Text of a STRRET, which the call frees.
bool StrRetText(STRRET& ret, LPCITEMIDLIST item, CWString& out)
{
    wchar_t* text = nullptr;
    // StrRetToStrW allocates the text with the task allocator, and for an offset-type STRRET reads
    // the name from inside `item`, so `item` must be the list the name was asked for.
    if (FAILED(::StrRetToStrW(&ret, item, &text)) || !text) return false;
    out = text;
    ::CoTaskMemFree(text);
    return true;
}

}  // namespace

CItemIDList::CItemIDList() : m_pidl(nullptr) {}

CItemIDList::CItemIDList(LPCITEMIDLIST raw) : m_pidl(nullptr)
{
    SetIDList(raw);
}

CItemIDList::CItemIDList(const CItemIDList& other) : m_pidl(nullptr)
{
    SetIDList(other.m_pidl);
}

CItemIDList& CItemIDList::operator=(const CItemIDList& other)
{
    if (this != &other) Assign(other);
    return *this;
}

CItemIDList::~CItemIDList()
{
    Free();
}

void CItemIDList::Free()
{
    // CShellFree ignores null, so an empty wrapper frees nothing; resetting to null keeps a later
    // Free or the destructor from freeing twice.
    CShellFree(m_pidl);
    m_pidl = nullptr;
}

LPITEMIDLIST CItemIDList::GetIDList() const
{
    return m_pidl;
}

LPITEMIDLIST& CItemIDList::GetIDListRef()
{
    return m_pidl;
}

int CItemIDList::SizeOf(LPCITEMIDLIST raw)
{
    if (!raw) return 0;
    int total = 0;
    // Sums each item's length; the terminator adds nothing and NextItem returns null there.
    // Example: items of 10 and 14 bytes give 24, then 24 + 2 = 26.
    for (LPCITEMIDLIST p = raw; p; p = NextItem(p)) total += ItemLength(reinterpret_cast<const BYTE*>(p));
    // A list that starts with the terminator counts as 0, not 2, so IsEmpty treats it like null.
    return total == 0 ? 0 : total + 2;
}

int CItemIDList::CheckedSize(const void* data, size_t size)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    size_t at = 0;
    for (;;) {
        // Testing size < 2 first lets size - 2 be computed without unsigned wrap-around, and
        // guarantees both length bytes are readable.
        if (size < 2 || at > size - 2) return 0;
        USHORT cb = ItemLength(p + at);
        if (cb == 0) return static_cast<int>(at + 2);
        // A length under 2 cannot hold its own field and would stall or misstep the walk. Example:
        // 12 bytes holding a 10-byte item then a zero length give 12; a first length of 13 gives
        // 0.
        if (cb < 2 || cb > size - at) return 0;
        at += cb;
    }
}

int CItemIDList::SetIDList(LPCITEMIDLIST raw)
{
    // Setting the list already held changes nothing; null never matches, so SetIDList(nullptr)
    // still empties the wrapper.
    if (raw == m_pidl && raw) return 0;
    LPITEMIDLIST copy = nullptr;
    int bytes = SizeOf(raw);
    // The copy is taken before the old list is freed, so `raw` may point into the current list,
    // for example at a tail of it.
    if (bytes > 0) {
        copy = CopyBytes(raw, bytes);
        if (!copy) {
            // On allocation failure the old list is dropped too, leaving the wrapper empty.
            Free();
            return -1;
        }
    }
    Free();
    m_pidl = copy;
    return 0;
}

int CItemIDList::Assign(const CItemIDList& other)
{
    return SetIDList(other.m_pidl);
}

int CItemIDList::AppendIDList(LPCITEMIDLIST raw)
{
    int tail = SizeOf(raw);
    if (tail == 0) return 0;
    int head = SizeOf(m_pidl);
    int keep = head > 0 ? head - 2 : 0;  // one terminator: the appended list's
    // Example: a 26-byte head (24 item bytes plus terminator) and a 10-byte tail give keep 24 and
    // a 34-byte joined list ending in the tail's terminator.
    BYTE* joined = static_cast<BYTE*>(CShellAlloc(static_cast<size_t>(keep + tail)));
    if (!joined) return -1;
    if (keep) std::memcpy(joined, m_pidl, static_cast<size_t>(keep));
    std::memcpy(joined + keep, raw, static_cast<size_t>(tail));
    // The old list is freed only after both copies, so `raw` may be this wrapper's own list.
    Free();
    m_pidl = reinterpret_cast<LPITEMIDLIST>(joined);
    return 0;
}

int CItemIDList::Append(const CItemIDList& other)
{
    if (&other == this) {
        CItemIDList copy(other);
        return AppendIDList(copy.m_pidl);
    }
    return AppendIDList(other.m_pidl);
}

int CItemIDList::IsEmpty() const
{
    return SizeOf(m_pidl) == 0 ? 1 : 0;
}

int CItemIDList::CheckAttributes() const
{
    ComRef<IShellFolder> parent;
    LPCITEMIDLIST last = nullptr;
    // SHBindToParent yields the folder holding the last item and a pointer to that item inside
    // m_pidl; an empty list has no last item and gives 0 before the call.
    if (IsEmpty() || FAILED(::SHBindToParent(m_pidl, IID_IShellFolder, parent.OutVoid(), &last))) return 0;
    ULONG attributes = kCheckMask;
    return SUCCEEDED(parent->GetAttributesOf(1, &last, &attributes)) ? 1 : 0;
}

void CItemIDList::Attach(LPITEMIDLIST raw)
{
    // Re-attaching the pointer already held must not free it first.
    if (raw == m_pidl) return;
    Free();
    m_pidl = raw;
}

int CItemIDList::GetSize() const
{
    return SizeOf(m_pidl);
}

int CItemIDList::GetCount() const
{
    int n = 0;
    if (!m_pidl) return 0;
    // Counts items up to the zero length, so it relies on a well-formed list.
    for (LPCITEMIDLIST p = m_pidl; ItemLength(reinterpret_cast<const BYTE*>(p)) != 0; p = NextItem(p)) ++n;
    return n;
}

CItemIDList CItemIDList::GetItem(int index) const
{
    CItemIDList result;
    int count = GetCount();
    // Any negative index picks the last item. Example: a 3-item list with -1 gives index 2; for an
    // empty list count - 1 is -1 and the next check returns an empty wrapper.
    if (index < 0) index = count - 1;
    if (index < 0 || index >= count) return result;
    LPCITEMIDLIST p = m_pidl;
    for (int i = 0; i < index; ++i) p = NextItem(p);
    // One item plus a terminator: a single-item list relative to the folder of the items before
    // it.
    result.Attach(TerminatedCopy(p, ItemLength(reinterpret_cast<const BYTE*>(p))));
    return result;
}

CItemIDList CItemIDList::GetParent() const
{
    CItemIDList result;
    int count = GetCount();
    // An empty or single-item list gives an empty parent here.
    if (count <= 1) return result;
    int keep = 0;
    LPCITEMIDLIST p = m_pidl;
    // Sums all item lengths but the last. Example: items of 10, 14 and 8 bytes give keep 24, and
    // TerminatedCopy makes a 26-byte list of the first two.
    for (int i = 0; i < count - 1; ++i) {
        keep += ItemLength(reinterpret_cast<const BYTE*>(p));
        p = NextItem(p);
    }
    result.Attach(TerminatedCopy(m_pidl, keep));
    return result;
}

int CItemIDList::SetDesktop()
{
    return SetSpecialFolder(CSIDL_DESKTOP);
}

int CItemIDList::SetSpecialFolder(int csidl)
{
    LPITEMIDLIST raw = nullptr;
    // On failure the previous list is dropped as well, so the wrapper ends up empty.
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, &raw))) {
        Free();
        return -1;
    }
    // The list comes from the task allocator, the same heap as the shell allocator's.
    Attach(raw);
    return 0;
}

int CItemIDList::SetPath(const char* path, HWND owner)
{
    CWString wide(path ? path : "");
    return SetPathW(wide.GetW(), owner);
}

int CItemIDList::SetPathW(const wchar_t* path, HWND owner)
{
    // Freed first, so every failure below leaves the wrapper empty.
    Free();
    IShellFolder* desktop = CGetDesktopFolder();
    if (!desktop || !path || !*path) return -1;
    // ParseDisplayName may write to the name; it gets a copy.
    CWString name(path);
    LPITEMIDLIST raw = nullptr;
    ULONG eaten = 0;
    // Parsing from the desktop folder yields a list relative to the desktop, which is an absolute
    // list.
    HRESULT hr = desktop->ParseDisplayName(owner, nullptr, const_cast<wchar_t*>(name.GetW()), &eaten, &raw, nullptr);
    if (FAILED(hr) || !raw) return -1;
    Attach(raw);
    return 0;
}

int CItemIDList::NameOfLast(int normal, CWString& out) const
{
    ComRef<IShellFolder> parent;
    LPCITEMIDLIST last = nullptr;
    if (!m_pidl) return -1;
    // `last` points inside m_pidl; ComRef releases the parent on every return.
    if (FAILED(::SHBindToParent(m_pidl, IID_IShellFolder, parent.OutVoid(), &last))) return -1;
    STRRET ret = {};
    if (FAILED(parent->GetDisplayNameOf(last, normal ? SHGDN_NORMAL : SHGDN_FORPARSING, &ret))) return -1;
    return StrRetText(ret, last, out) ? 0 : -1;
}

int CItemIDList::GetName(CString& out, int normal) const
{
    CWString wide;
    if (NameOfLast(normal, wide) != 0) {
        out = kError;
        return -1;
    }
    out = wide;
    return 0;
}

int CItemIDList::GetNameW(CWString& out, int normal) const
{
    if (NameOfLast(normal, out) != 0) {
        out = kError;
        return -1;
    }
    return 0;
}

int CItemIDList::GetDisplayPathW(CWString& out) const
{
    out = L"";
    IShellFolder* desktop = CGetDesktopFolder();
    if (!desktop) {
        out = kError;
        return -1;
    }
    // The extra reference lets the loop release whatever folder it holds, the desktop or a bound
    // child, by one rule; the Release after the loop balances it, and the process-wide pointer
    // keeps its own reference.
    desktop->AddRef();
    IShellFolder* folder = desktop;
    int count = GetCount();
    CWString text;
    int result = 0;
    for (int i = 0; i < count && result == 0; ++i) {
        // GetItem(i) is the i-th item alone, relative to `folder`, which at step i is bound from
        // the items before it.
        CItemIDList level = GetItem(i);
        STRRET ret = {};
        CWString name;
        if (FAILED(folder->GetDisplayNameOf(level.GetIDList(), SHGDN_NORMAL, &ret)) ||
            !StrRetText(ret, level.GetIDList(), name)) {
            result = -1;
            break;
        }
        // Example: three items whose normal names are A, B and C give A\B\C.
        if (i > 0) text += static_cast<unsigned short>('\\');
        text += name;
        // Only items before the last are bound as folders, so the last item may be one that is not
        // a folder.
        if (i + 1 < count) {
            IShellFolder* child = nullptr;
            if (FAILED(folder->BindToObject(level.GetIDList(), nullptr, IID_IShellFolder,
                                            reinterpret_cast<void**>(&child))) ||
                !child) {
                result = -1;
                break;
            }
            // The parent is released once the child is held; on a break the current folder is left
            // for the Release after the loop.
            folder->Release();
            folder = child;
        }
    }
    folder->Release();
    // On any failure the partly built text is discarded.
    out = result == 0 ? text : CWString(kError);
    return result;
}

int CItemIDList::GetDisplayPath(CString& out) const
{
    CWString wide;
    int result = GetDisplayPathW(wide);
    out = result == 0 ? CString(wide) : CString(kError);
    return result;
}

ULONG CItemIDList::GetAttributes() const
{
    ComRef<IShellFolder> parent;
    LPCITEMIDLIST last = nullptr;
    if (IsEmpty() || FAILED(::SHBindToParent(m_pidl, IID_IShellFolder, parent.OutVoid(), &last))) return 0;
    ULONG attributes = kAttributeMask;
    return SUCCEEDED(parent->GetAttributesOf(1, &last, &attributes)) ? attributes : 0;
}

HIMAGELIST CItemIDList::GetSysImageList(int large) const
{
    return CGetSysImageList(large);
}

int CItemIDList::GetIconIndex() const
{
    if (!m_pidl) return -1;
    SHFILEINFOW info = {};
    // With SHGFI_PIDL the list is passed in the path argument's place; a non-zero return means
    // success and iIcon holds the index into the system image list.
    if (!::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(m_pidl), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_SYSICONINDEX))
        return -1;
    return info.iIcon;
}

HICON CItemIDList::GetIcon(int large) const
{
    if (!m_pidl) return nullptr;
    SHFILEINFOW info = {};
    UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | (large ? 0 : SHGFI_SMALLICON);
    // With SHGFI_SYSICONINDEX the return value is the system image list itself, and iIcon is the
    // item's index in it.
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(m_pidl), 0, &info, sizeof(info), flags));
    if (!list) return nullptr;
    // ImageList_GetIcon creates a new icon, which is why the caller destroys it.
    return ::ImageList_GetIcon(list, info.iIcon, ILD_NORMAL);
}

int CItemIDList::Execute(const char* verb, const char* parameters, const char* directory) const
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_INVOKEIDLIST;  // 0x0C
    info.lpVerb = verb;
    info.lpParameters = parameters;
    info.lpDirectory = directory;
    info.nShow = SW_SHOWNORMAL;
    info.lpIDList = m_pidl;
    // SEE_MASK_INVOKEIDLIST makes the shell act on lpIDList; an empty wrapper returns -1 without
    // calling it.
    return m_pidl && ::ShellExecuteExA(&info) ? 0 : -1;
}

int CItemIDList::ExecuteW(const wchar_t* verb, const wchar_t* parameters, const wchar_t* directory) const
{
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.lpVerb = verb;
    info.lpParameters = parameters;
    info.lpDirectory = directory;
    info.nShow = SW_SHOWNORMAL;
    info.lpIDList = m_pidl;
    return m_pidl && ::ShellExecuteExW(&info) ? 0 : -1;
}

int CItemIDList::EnumChildren(CItemIDListEnumProc proc, void* user) const
{
    IShellFolder* desktop = CGetDesktopFolder();
    if (!desktop || !proc) return -1;
    ComRef<IShellFolder> folder;
    // An empty list stands for the desktop itself; the AddRef matches the Release the ComRef makes
    // on return.
    if (IsEmpty()) {
        desktop->AddRef();
        *folder.Out() = desktop;
    } else if (FAILED(desktop->BindToObject(m_pidl, nullptr, IID_IShellFolder, folder.OutVoid())) || !folder.Get()) {
        return -1;
    }
    ComRef<IEnumIDList> children;
    HRESULT hr =
        folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, children.Out());
    // S_FALSE from EnumObjects means nothing to enumerate and gives 0; any other failure gives -1.
    if (hr != S_OK || !children.Get()) return hr == S_FALSE ? 0 : -1;
    int n = 0;
    LPITEMIDLIST child = nullptr;
    ULONG got = 0;
    while (children->Next(1, &child, &got) == S_OK && got == 1) {
        // Each child arrives relative to this folder; appending it to a copy of this list makes it
        // absolute before the callback sees it.
        CItemIDList absolute(*this);
        // AppendIDList copies the child's bytes, so the child is freed right after, whatever the
        // result.
        int appended = absolute.AppendIDList(child);
        ::CoTaskMemFree(child);
        if (appended != 0) break;
        // The child whose callback stops the walk is counted; a failed append stops it uncounted.
        ++n;
        if (proc(absolute, user)) break;
    }
    return n;
}

int CItemIDList::GetRelativeName(IShellFolder* folder, CString& out, int normal) const
{
    STRRET ret = {};
    CWString wide;
    // SHGDN_INFOLDER names the item relative to `folder`; with `normal` zero the parsing form is
    // asked for.
    if (!folder || IsEmpty() ||
        FAILED(folder->GetDisplayNameOf(m_pidl, normal ? SHGDN_INFOLDER : (SHGDN_INFOLDER | SHGDN_FORPARSING), &ret)) ||
        !StrRetText(ret, m_pidl, wide)) {
        out = kError;
        return -1;
    }
    out = wide;
    return 0;
}

int CItemIDList::SaveToRegistry(HKEY key, const char* name) const
{
    int bytes = GetSize();
    static const BYTE kEmpty[2] = {0, 0};
    const BYTE* data = bytes ? reinterpret_cast<const BYTE*>(m_pidl) : kEmpty;
    // An empty wrapper is saved as two zero bytes, a bare terminator, which LoadFromRegistry
    // accepts because CheckedSize gives 2 for it.
    if (!bytes) bytes = 2;
    return ::RegSetValueExA(key, name, 0, REG_BINARY, data, static_cast<DWORD>(bytes)) == ERROR_SUCCESS ? 0 : -1;
}

int CItemIDList::LoadFromRegistry(HKEY key, const char* name)
{
    DWORD type = 0, bytes = 0;
    // The first query asks only for the size; fewer than 2 bytes cannot hold a terminator.
    if (::RegQueryValueExA(key, name, nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS || type != REG_BINARY ||
        bytes < 2)
        return -1;
    // Allocated with the shell allocator so Attach can own the block without a copy.
    BYTE* data = static_cast<BYTE*>(CShellAlloc(bytes));
    if (!data) return -1;
    DWORD got = bytes;
    // A value that does not hold one whole list (an item running past the value, no terminator)
    // would have the shell read past the block later: it is refused here.
    if (::RegQueryValueExA(key, name, nullptr, &type, data, &got) != ERROR_SUCCESS || type != REG_BINARY ||
        got > bytes || CheckedSize(data, got) == 0) {
        CShellFree(data);
        return -1;
    }
    // Bytes after the terminator stay in the block unused; GetSize counts only up to the
    // terminator.
    Attach(reinterpret_cast<LPITEMIDLIST>(data));
    return 0;
}

bool CItemIDList::operator==(const CItemIDList& other) const
{
    int size = GetSize();
    // Different sizes are unequal without asking the shell; two empty lists are equal.
    if (size != other.GetSize()) return false;
    if (size == 0) return true;
    IShellFolder* desktop = CGetDesktopFolder();
    // Without the desktop folder the lists are compared byte for byte.
    if (!desktop) return std::memcmp(m_pidl, other.m_pidl, static_cast<size_t>(size)) == 0;
    HRESULT hr = desktop->CompareIDs(0, m_pidl, other.m_pidl);
    // CompareIDs returns the order in the code part of the HRESULT; 0 means the shell sees the
    // same item, which can hold for lists whose bytes differ.
    return SUCCEEDED(hr) && HRESULT_CODE(hr) == 0;
}
