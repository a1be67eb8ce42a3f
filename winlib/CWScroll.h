// Window scroll bars (the bars of a window's frame, not scroll-bar controls), fed by the host
// with its WM_HSCROLL / WM_VSCROLL messages; and the helper that sizes both bars to a content.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

class CWnd;

class GROVEWIN_API CWScroll
{
public:
    CWScroll();
    virtual ~CWScroll();

    // vertical non-zero: SB_VERT, else SB_HORZ. The scroll range is min ... max + page - 1 with
    // page size `page`, so max is the largest reachable position; pos is clamped into min ... max.
    virtual void Init(HWND window, int vertical, int min, int max, int page, int pos);
    virtual void SetRang(int min, int max, int page);
    virtual void SetPos(int pos);
    virtual int GetPos() const;
    virtual void Show(int shown);
    virtual int IsShow() const;
    virtual void Enable(int enabled);
    // For this bar's WM_HSCROLL / WM_VSCROLL: moves the position; 1 when it changed.
    virtual int GetChange(UINT msg, WPARAM wParam, LPARAM lParam);

    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    int GetPage() const { return m_page; }

protected:
    int Clamp(int pos) const;
    void Apply(int redraw);
    int TrackPos() const;
    void ShowBar(int shown);

    HWND m_hWnd;
    int m_min;
    int m_max;
    int m_page;
    int m_pos;
    int m_bar;
    int m_shown;
    int m_flat;  // the flat scroll bar functions (CWFLScroll)
};

// The same through the flat scroll bar functions of the common controls.
class GROVEWIN_API CWFLScroll : public CWScroll
{
public:
    CWFLScroll();
    void Init(HWND window, int vertical, int min, int max, int page, int pos) override;
};

// Sizes both bars of window to a content of contentWidth x contentHeight: a bar is shown with
// range 0 ... content - client (page 160) where the client is smaller, else hidden at 0. Returns
// bit 0 when no horizontal bar is needed and bit 1 when no vertical one is; a call made while
// one is running (through the WM_SIZE it causes) returns 0 at once. The last argument is unused.
GROVEWIN_API int CSetScrollRanges(CWnd* window, CWScroll& horizontal, CWScroll& vertical, int contentWidth,
                                  int contentHeight, int ignored);
