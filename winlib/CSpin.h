// Up-down control ("msctls_updown32") and the edit field that carries one (CSpinEdit).
#pragma once
#include "winlib/CCtl.h"
#include <commctrl.h>

class GROVEWIN_API CSpin : public CCtl
{
public:
    using CCtl::Create;
    // With buddy, the up-down control sits at the buddy's right edge and writes its number there.
    virtual void Create(HWND parent, int id, RECT* rect, HWND buddy, DWORD style);
    virtual void SetBuddy(HWND buddy);
    virtual void SetRange(int min, int max);
    virtual void GetRange(int* min, int* max) const;
    // count steps: after accel[i].nSec seconds the step becomes accel[i].nInc.
    virtual void SetAccel(int count, UDACCEL* accel);
    virtual void SetPos(int position);
    virtual int GetPos() const;
    // Non-zero for a scroll message of this control; position gets the new position.
    virtual int GetChange(UINT msg, WPARAM wParam, LPARAM lParam, int* position) const;
    // Non-zero for UDN_DELTAPOS of this control (before the move); delta gets the step.
    virtual int GetDelta(NMHDR* header, int* position, int* delta) const;
};

// An edit field with an up-down control: a number in a range. Init(dialog, editId, spinId)
// wraps both controls of a dialog; Create makes both.
class GROVEWIN_API CSpinEdit : public CCtl
{
public:
    using CCtl::Create;
    using CCtl::Init;
    virtual void Init(HWND dialog, int editId, int spinId);
    virtual void Create(HWND parent, int id, int spinId, RECT* rect, DWORD style);
    virtual void SetRange(int min, int max);
    virtual void SetAccel(int count, UDACCEL* accel);
    virtual void SetPos(int position);
    // The number in the field, limited to the range.
    virtual int GetPos() const;
    void Enable(int enable) override;
    void Show(int show) override;
    // Non-zero when a WM_COMMAND (id, code) is EN_CHANGE of the field; position gets the number.
    virtual int GetChange(int id, int code, int* position) const;
    CSpin& GetSpin() { return m_spin; }

private:
    CSpin m_spin;
};
