// CItemIDList: one owned shell item identifier list (absolute or relative) and what the shell
// can tell about the item it names.
#pragma once
#include <windows.h>
#include <shlobj.h>
#include <commctrl.h>
#include "base/CString.h"

class CItemIDList;

// Called once per child by EnumChildren with the child's absolute list; non-zero stops.
typedef int (*CItemIDListEnumProc)(const CItemIDList& child, void* user);

// The list is allocated with the shell allocator; null and a list that starts with a zero
// length both mean empty. Copies duplicate the bytes. Members that take a raw list trust it to be
// well formed: lists from outside the process are checked before they get here.
class CItemIDList
{
public:
    CItemIDList();
    explicit CItemIDList(LPCITEMIDLIST raw);
    CItemIDList(const CItemIDList& other);
    CItemIDList& operator=(const CItemIDList& other);

    virtual ~CItemIDList();
    virtual LPITEMIDLIST GetIDList() const;
    virtual LPITEMIDLIST& GetIDListRef();
    // 0, or -1 when memory ran out (the wrapper is then empty).
    virtual int SetIDList(LPCITEMIDLIST raw);
    virtual int Assign(const CItemIDList& other);
    virtual int AppendIDList(LPCITEMIDLIST raw);
    virtual int Append(const CItemIDList& other);
    virtual int IsEmpty() const;
    virtual int CheckAttributes() const;
    // Takes ownership without copying; the list must come from the shell allocator.
    virtual void Attach(LPITEMIDLIST raw);
    virtual int GetSize() const;
    // Index -1 is the last item; an index out of range gives an empty wrapper.
    virtual CItemIDList GetItem(int index) const;
    virtual CItemIDList GetParent() const;
    virtual int GetCount() const;
    virtual int SetDesktop();
    virtual int SetSpecialFolder(int csidl);
    // 0 on success, -1 when the path does not parse (the wrapper is then empty).
    virtual int SetPath(const char* path, HWND owner);
    virtual int SetPathW(const wchar_t* path, HWND owner);
    // Display name of the last item: normal (non-zero) or for parsing (0); "$ERROR$" on failure.
    virtual int GetName(CString& out, int normal) const;
    virtual int GetNameW(CWString& out, int normal) const;
    virtual int GetDisplayPath(CString& out) const;
    virtual int GetDisplayPathW(CWString& out) const;
    virtual ULONG GetAttributes() const;
    virtual HIMAGELIST GetSysImageList(int large) const;
    virtual int GetIconIndex() const;
    // An icon the caller destroys, or null.
    virtual HICON GetIcon(int large) const;
    virtual int Execute(const char* verb, const char* parameters, const char* directory) const;
    virtual int ExecuteW(const wchar_t* verb, const wchar_t* parameters, const wchar_t* directory) const;
    // Number of children handed to the callback, or -1 when the item is no folder.
    virtual int EnumChildren(CItemIDListEnumProc proc, void* user) const;
    // Display name of this list as seen from the given folder (this list being relative to it).
    virtual int GetRelativeName(IShellFolder* folder, CString& out, int normal) const;
    virtual int SaveToRegistry(HKEY key, const char* name) const;
    // Only a binary value that holds one whole, terminated list is taken; -1 otherwise.
    virtual int LoadFromRegistry(HKEY key, const char* name);

    bool operator==(const CItemIDList& other) const;
    bool operator!=(const CItemIDList& other) const { return !(*this == other); }

    // Bytes of a raw list including the terminator, 0 for null or empty.
    static int SizeOf(LPCITEMIDLIST raw);
    // Size of a list found in `size` readable bytes at `data`, terminator included; 0 when an
    // item length is below 2 or runs past the bytes, or no terminator fits.
    static int CheckedSize(const void* data, size_t size);

private:
    void Free();
    int NameOfLast(int normal, CWString& out) const;

    LPITEMIDLIST m_pidl;
};
