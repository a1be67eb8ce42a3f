// CRegistory: owner of one open registry key, the key-stack walkers CRegRead/CRegWrite and the
// small file-type helpers built on them. Every int result is 0 on success and -1 on failure.
#pragma once
#include <windows.h>
#include "base/CString.h"
#include "base/Stack.h"
#include "winlib/GroveWin.h"

// Owns the key it opened or created; the predefined root handles (HKEY_CLASSES_ROOT ...
// HKEY_DYN_DATA) are never closed, so an object wrapping a root can be destroyed freely.
// Open/Create open into a local handle first and replace (closing) the held key only then, so
// `key.Open(key, "sub", 0)` works; after a failed Open/Create the object holds nothing.
class GROVEWIN_API CRegistory
{
public:
    CRegistory();
    // Takes ownership of key (a root key is never closed). Explicit: a raw key passed where a
    // CRegistory const& is wanted would otherwise become a temporary that closes it.
    explicit CRegistory(HKEY key);
    virtual ~CRegistory();

    CRegistory(const CRegistory&) = delete;
    CRegistory& operator=(const CRegistory&) = delete;

    // Takes ownership of `key`; a different key held before is closed first.
    CRegistory& operator=(HKEY key);
    operator HKEY() const { return m_key; }

    virtual int Create(CRegistory const& parent, CString const& name);
    virtual int Open(CRegistory const& parent, CString const& name, int readOnly);
    virtual int Close();
    virtual int AddDWord(char const* valueName, unsigned long value);
    virtual int AddBin(char const* valueName, char const* data, long size);
    virtual int AddStr(char const* valueName, CString const& value);
    virtual int GetDWord(char const* valueName, unsigned long* out) const;
    virtual int GetBin(char const* valueName, char* buffer, long bufferSize) const;
    virtual long GetBinSize(char const* valueName) const;
    virtual int GetStr(char const* valueName, CString& out) const;
    virtual int Del(char const* valueName);
    // Deletes `subKey` with every key and value below it.
    virtual int DelKey(CString const& subKey);
    // HKEY_CURRENT_USER\Software\<first>\<second>, created, with `value` as its default value.
    virtual int CreateApply(CString const& first, CString const& second, CString const& value);
    virtual int OpenApply(CString const& first, CString const& second);

    static bool IsRootKey(HKEY key);

private:
    void Replace(HKEY key);

    HKEY m_key;
};

// Shared by the reader and the writer: a stack of heap keys, the top one current. The walker
// owns every key on its stack.
class GROVEWIN_API CRegWalker
{
public:
    CRegWalker() = default;
    virtual ~CRegWalker();
    CRegWalker(const CRegWalker&) = delete;
    CRegWalker& operator=(const CRegWalker&) = delete;

    // Resets the walker to the one key HKEY_CURRENT_USER\Software\<first>\<second>.
    int Open(CString const& first, CString const& second);
    // Closes the current key and makes its parent current; nothing happens on an empty stack.
    void Back();
    void AllClose();

protected:
    int PushSub(CString const& name, bool create);
    CRegistory* Current() const;

    Stack<CRegistory*> m_stack;
};

class GROVEWIN_API CRegRead : public CRegWalker
{
public:
    int OpenSub(CString const& name);
    int GetStr(char const* valueName, CString& out) const;
    int GetDWord(char const* valueName, unsigned long* out) const;
    int GetBin(char const* valueName, char* buffer, long bufferSize) const;
};

class GROVEWIN_API CRegWrite : public CRegWalker
{
public:
    // Like Open, but creates the key and sets its default value.
    int Create(CString const& first, CString const& second, CString const& value);
    int CreateSub(CString const& name);
    int AddStr(char const* valueName, CString const& value);
    int AddDWord(char const* valueName, unsigned long value);
    int AddBin(char const* valueName, char const* data, long size);
    int Del(char const* valueName);
    int DelKey(CString const& subKey);
};

// Minimal file type under HKEY_CLASSES_ROOT: .<ext> -> <ext>file with description, icon and an
// open command that runs `exePath` with the quoted file.
GROVEWIN_API int CRegistoryCreateFileType(CString const& ext, CString const& exePath, CString const& description);
GROVEWIN_API int CRegistoryCreateFileType(CString const& ext, CString const& exePath, CString const& description,
                                          int iconIndex);
// Refuses extensions longer than three characters, so common system types are never removed.
GROVEWIN_API int CRegistoryDelFileType(CString const& ext);
GROVEWIN_API int CRegistoryDelApply(CString const& first, CString const& second);
// Each output may be null. Unreadable values come back as "$ERROR$"; the caller owns *icon.
GROVEWIN_API void CGetExtInfo(CString const& ext, CString* exePath, CString* iconPath, HICON* icon,
                              CString* description);
