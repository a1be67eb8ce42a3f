// Tool tip ("tooltips_class32"): tips attached to windows, and one tracking tip shown at a point.
// The tool records use the size chosen at library load (CGetToolTipSize).
#pragma once
#include "winlib/CCtl.h"
#include <commctrl.h>
#include "base/CString.h"

class GROVEWIN_API CCTip : public CCtl
{
public:
    CCTip();
    using CCtl::Create;
    // A tip window owned by owner (TTS_ALWAYSTIP | TTS_NOPREFIX plus style).
    virtual void Create(HWND owner, int id, DWORD style);
    // The text shows when the mouse rests on target (a copy of text is kept by the control).
    virtual int AttachTip(HWND target, const char* text);
    virtual void DetachTip(HWND target);
    // Shows text at a screen point (the cursor when null) until HideTip.
    virtual void ShowTip(const char* text, POINT* point);
    virtual void HideTip();
    virtual void SetMaxWidth(int width);

private:
    void FillInfo(TTTOOLINFOA& info, HWND target, UINT flags) const;
    HWND m_owner;
    CString m_trackText;
    int m_tracking;
};
