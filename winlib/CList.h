// List box ("LISTBOX", WS_VSCROLL): strings, selection and its change.
#pragma once
#include "winlib/CCtl.h"
#include "base/CString.h"

class GROVEWIN_API CList : public CCtl
{
public:
    using CCtl::Create;
    virtual void Create(HWND parent, int id, RECT* rect, DWORD style);
    // Appends the formatted text (1024-byte buffer); the new index, or -1.
    virtual int AddStr(const char* format, ...);
    virtual void DelStr(int index);
    // The text of an item; empty for an item that does not exist.
    virtual CString GetStr(int index) const;
    // Replaces an item's text, keeping its place, selection and value.
    virtual void SetStr(int index, const char* text);
    virtual void Clear();
    virtual int GetCount() const;
    virtual void SetSelect(int index);
    virtual int GetSelect() const;
    // Non-zero for LBN_SELCHANGE of this list; item gets the selection.
    virtual int GetChange(int id, int code, int* item) const;
};
