// What both pages of the main window share: field access by control id and the painted
// background.
#pragma once
#include "base/CString.h"
#include "exbutton/CCGlimmer.h"
#include "winlib/CATip.h"
#include "winlib/CDlg.h"

// Posted to a page when its list lost the selection: handled only if no row was selected since,
// so a selection that moves from row to row is handled once, for the new row.
enum : UINT { WM_FX_DESELECTED = WM_APP + 0x50 };

class FxPage : public CDlg
{
public:
    CString ItemText(int id);
    void SetItemText(int id, const char* text);
    void EnableItem(int id, bool enable);
    bool IsItemEnabled(int id);

protected:
    // Fills the page top to bottom from `top` to `bottom`.
    void EraseWithGradient(HDC dc, COLORREF top, COLORREF bottom);
    // A skinned button on control `id` with its own image list made from the button strip.
    void AttachButton(CCGlimmer& button, int id);
    // A tooltip on control `id` (the control subclassed, hover time 50 ms).
    void AttachTip(CATip& tip, int id, const char* text);
};
