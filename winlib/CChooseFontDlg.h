// The system's font dialog, starting from the system menu font, read and set as SWFont.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "winlib/GroveWin.h"
#include "winlib/SWFont.h"

class GROVEWIN_API CChooseFontDlg
{
public:
    // Bit 0 of effects offers underline, strike-out and colour.
    CChooseFontDlg(HWND owner, int effects);
    virtual ~CChooseFontDlg();
    void SetInitFont(SWFont const* font);
    void SetInitColor(COLORREF colour);
    // The ChooseFontA result: non-zero when the user confirmed.
    virtual int DoModal();
    void GetFont(SWFont* font) const;
    COLORREF GetColor() const;

    CChooseFontDlg(const CChooseFontDlg&) = delete;
    CChooseFontDlg& operator=(const CChooseFontDlg&) = delete;

private:
    CHOOSEFONTA m_cf;
    LOGFONTA m_font;
};
