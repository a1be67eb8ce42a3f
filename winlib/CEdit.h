// Edit controls: the plain wrapper and the one that selects its whole text on focus.
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CEdit : public CCtl
{
public:
    using CCtl::Create;
    using CCtl::Init;
    // An "EDIT" with WS_EX_CLIENTEDGE; bit 0 of multiline makes it a multi-line edit with a
    // vertical scroll bar; plus style; in the standard font.
    virtual void Create(HWND parent, int id, int multiline, RECT* rect, DWORD style);
    // Subclasses a dialog's edit and limits its text to maxLength characters (0: no limit set).
    virtual void Init(HWND dialog, int id, int maxLength);
    // Whether a WM_COMMAND is this control's EN_UPDATE.
    virtual int GetUpdate(int id, int code) const;
};

class GROVEWIN_API CFEdit : public CEdit
{
public:
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
