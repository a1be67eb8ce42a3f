// Track bar ("msctls_trackbar32"): range, tick frequency, position and its change.
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CTrack : public CCtl
{
public:
    using CCtl::Create;
    // vertical non-zero: TBS_VERT, else TBS_HORZ; style is added.
    virtual void Create(HWND parent, int id, RECT* rect, int vertical, DWORD style);
    virtual void SetRange(int min, int max);
    virtual void SetTicFreq(int frequency);
    virtual void SetPos(int position);
    virtual int GetPos() const;
    // Non-zero for WM_HSCROLL/WM_VSCROLL from this track bar; position gets the new position.
    virtual int GetChange(UINT msg, WPARAM wParam, LPARAM lParam, int* position) const;
};
