// What both pages of the main window share: field access by control id and the painted
// background.
#pragma once
#include "base/CString.h"
#include "winlib/CDlg.h"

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
    // Plain push buttons cannot show the "%N" image prefix; it is taken off their captions.
    void StripImagePrefix(int id);
};

// The caption without a leading "%N" image prefix.
CString FxCaptionWithoutImage(const char* caption);
