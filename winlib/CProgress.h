// Progress bar: range and position.
#pragma once
#include "winlib/CCtl.h"

// Each method sends one progress message to the control that Create made.
class GROVEWIN_API CProgress : public CCtl
{
public:
    using CCtl::Create;
    // Adds WS_CHILD and WS_VISIBLE to style.
    virtual void Create(HWND parent, int id, RECT* rect, DWORD style);
    virtual void SetRange(int min, int max);
    virtual void SetPos(int position);
    virtual int GetPos() const;
    virtual void SetStep(int step);
    virtual void StepIt();
};
