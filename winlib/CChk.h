// Check box ("BUTTON", BS_AUTOCHECKBOX).
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CChk : public CCtl
{
public:
    using CCtl::Create;
    virtual void Create(HWND parent, int id, const char* text, RECT* rect, DWORD style);
    virtual void SetCheck(int checked);
    // 1 checked, 0 not (an indeterminate state counts as checked).
    virtual int GetCheck() const;
    virtual int GetClick(int id) const;
};
