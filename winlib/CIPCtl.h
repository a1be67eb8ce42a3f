// IP address control ("SysIPAddress32"): the address as a DWORD (first field in the high byte).
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CIPCtl : public CCtl
{
public:
    using CCtl::Create;
    virtual void Create(HWND parent, int id, RECT* rect, DWORD style);
    virtual void SetIP(DWORD address);
    // The number of fields filled in; address gets the value.
    virtual int GetIP(DWORD* address) const;
    virtual int IsBlank() const;
    virtual void Clear();
    // Non-zero for IPN_FIELDCHANGED of this control; field gets the field number.
    virtual int GetChange(NMHDR* header, int* field) const;
};
