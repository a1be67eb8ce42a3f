// CFileOpDlg and CWFileOpDlg: one implementation over the 8-bit and UTF-16 shell functions.
#include "winlib/CFileOpDlg.h"
#include <cstring>
#include "winlib/WideText.h"

// Binds the 8-bit dialog class, char, CString and SHFileOperationA together so the shared core
// below can be compiled once for each character width.
struct GroveFileOpNarrow {
    using Dlg = CFileOpDlg;
    using Ch = char;
    using Str = CString;
    static const Ch* Ptr(const Str& s) { return s; }
    static int Run(SHFILEOPSTRUCTA* op) { return ::SHFileOperationA(op); }
};

// Wide counterpart of the narrow binding: text reaches the shell through GroveWide, and the call
// goes to SHFileOperationW.
struct GroveFileOpWide {
    using Dlg = CWFileOpDlg;
    using Ch = wchar_t;
    using Str = CWString;
    static const Ch* Ptr(const Str& s) { return GroveWide(s); }
    static int Run(SHFILEOPSTRUCTW* op) { return ::SHFileOperationW(op); }
};

// Holds the whole file-operation logic for both dialog classes. It is a friend of each class, so
// it works directly on their private lists and on m_op.
template <class T> struct GroveFileOpCore {
    using Dlg = typename T::Dlg;
    using Ch = typename T::Ch;
    using Str = typename T::Str;

    // Appends name and its zero to a list of length units (the list's own end zero not counted);
    // the list always keeps one more zero after the last name.
    static void Append(Ch*& list, int& length, const Str& name)
    {
        // Counts the name plus its own terminating zero. The list's final extra zero sits beyond
        // length.
        int add = name.GetLength() + 1;
        // The trailing () zero-fills the new block, which supplies the name's terminator and the
        // list's closing zero. Example: list "a\0" (length 2) plus "bc" gives add 3 and a block of
        // 6 units, "a\0bc\0\0", with length 5.
        Ch* grown = new Ch[length + add + 1]();
        // On the first call list is null and length is 0, so nothing is copied.
        if (list) std::memcpy(grown, list, length * sizeof(Ch));
        // Only the characters are copied; the zero fill from the allocation ends the name.
        std::memcpy(grown + length, T::Ptr(name), name.GetLength() * sizeof(Ch));
        delete[] list;
        list = grown;
        length += add;
    }

    static void Init(Dlg& d, HWND owner, UINT operation, WORD flags)
    {
        d.m_from = d.m_to = nullptr;
        d.m_fromLength = d.m_toLength = 0;
        // Zeroing the whole structure leaves every field not set below (progress title, name
        // mappings, abort flag) at zero for the shell.
        std::memset(&d.m_op, 0, sizeof d.m_op);
        d.m_op.hwnd = owner;
        d.m_op.wFunc = operation;
        d.m_op.fFlags = flags;
        // A delete always gets FOF_ALLOWUNDO added to the caller's flags, so it cannot skip the
        // recycle bin.
        if (operation == FO_DELETE) d.m_op.fFlags |= FOF_ALLOWUNDO;
    }

    static void Free(Dlg& d)
    {
        // Also resets the pointers and lengths, so the object is left with empty lists rather than
        // dangling ones.
        delete[] d.m_from;
        delete[] d.m_to;
        d.m_from = d.m_to = nullptr;
        d.m_fromLength = d.m_toLength = 0;
    }

    static void AddToFile(Dlg& d, const Str& name)
    {
        // Uses the folder as it is at the time of this call, so SetToDir must come before
        // AddToFile.
        Str path = d.m_toDir;
        path.LastYMark(1);
        path += name;
        Append(d.m_to, d.m_toLength, path);
        // Tells the shell that pTo holds one destination per source, in the same order as the
        // AddFile calls.
        d.m_op.fFlags |= FOF_MULTIDESTFILES;
    }

    static int Operation(Dlg& d)
    {
        // A list with no names, made of two zeros, passed when no source was added.
        static const Ch kEmpty[2] = {0, 0};
        // The shell reads the destination as a list too: the folder needs its second zero.
        Ch* folder = nullptr;
        int folderLength = 0;
        // A separate folder list is built only when there are no per-file destinations and a
        // folder is set. Otherwise folder stays null and pTo is null.
        if (!d.m_to && d.m_toDir.GetLength()) Append(folder, folderLength, d.m_toDir);
        d.m_op.pFrom = d.m_from ? d.m_from : kEmpty;
        d.m_op.pTo = d.m_to ? d.m_to : folder;
        int result = T::Run(&d.m_op);
        // The pointers are cleared because folder is freed next and the lists may change later, so
        // m_op never keeps them.
        d.m_op.pFrom = d.m_op.pTo = nullptr;
        delete[] folder;
        // Returns the shell's result unchanged.
        return result;
    }
};

using NarrowOp = GroveFileOpCore<GroveFileOpNarrow>;
using WideOp = GroveFileOpCore<GroveFileOpWide>;

CFileOpDlg::CFileOpDlg(HWND owner, UINT operation, WORD flags)
{
    NarrowOp::Init(*this, owner, operation, flags);
}
CFileOpDlg::~CFileOpDlg()
{
    NarrowOp::Free(*this);
}
void CFileOpDlg::AddFile(const CString& source)
{
    NarrowOp::Append(m_from, m_fromLength, source);
}
void CFileOpDlg::SetToDir(const CString& folder)
{
    // The folder is only stored here; AddToFile and Operation read it when they run.
    m_toDir = folder;
}
void CFileOpDlg::AddToFile(const CString& name)
{
    NarrowOp::AddToFile(*this, name);
}
// Only the sources are emptied; per-file destinations and FOF_MULTIDESTFILES stay for the next
// Operation.
void CFileOpDlg::ClearFile()
{
    delete[] m_from;
    m_from = nullptr;
    m_fromLength = 0;
}
int CFileOpDlg::Operation()
{
    return NarrowOp::Operation(*this);
}

CWFileOpDlg::CWFileOpDlg(HWND owner, UINT operation, WORD flags)
{
    WideOp::Init(*this, owner, operation, flags);
}
CWFileOpDlg::~CWFileOpDlg()
{
    WideOp::Free(*this);
}
void CWFileOpDlg::AddFile(const CWString& source)
{
    WideOp::Append(m_from, m_fromLength, source);
}
void CWFileOpDlg::SetToDir(const CWString& folder)
{
    m_toDir = folder;
}
void CWFileOpDlg::AddToFile(const CWString& name)
{
    WideOp::AddToFile(*this, name);
}
// Same as the 8-bit ClearFile: destinations and flags are kept.
void CWFileOpDlg::ClearFile()
{
    delete[] m_from;
    m_from = nullptr;
    m_fromLength = 0;
}
int CWFileOpDlg::Operation()
{
    return WideOp::Operation(*this);
}
