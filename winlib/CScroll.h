// Scroll-bar control: range, page, position and the change its scroll messages make, the same
// arithmetic as the window bars of CWScroll.
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CScroll : public CCtl
{
public:
    CScroll();
    using CCtl::Create;
    virtual void Create(HWND parent, int id, RECT* rect, int vertical, DWORD style);
    // The range is min ... max + page - 1, so max is the largest reachable position.
    virtual void SetRange(int min, int max, int page);
    virtual void SetPos(int position);
    virtual int GetPos() const;
    // For WM_HSCROLL/WM_VSCROLL from this control: moves the position; 1 when it changed.
    virtual int GetChange(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void Apply();
    int m_min;
    int m_max;
    int m_page;
    int m_pos;
};
