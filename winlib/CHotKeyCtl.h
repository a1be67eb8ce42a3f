// Hot-key control: the key a user typed, with its modifiers (HOTKEYF_*).
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CHotKeyCtl : public CCtl
{
public:
    using CCtl::Create;
    virtual void Create(HWND parent, int id, RECT* rect, DWORD style);
    virtual void SetHotKey(WORD virtualKey, WORD modifiers);
    // Non-zero when a key is set.
    virtual int GetHotKey(WORD* virtualKey, WORD* modifiers) const;
};
