// Mouse enter / move / hover / leave tracking for a window that feeds its mouse messages in.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

class GROVEWIN_API CMouseEvent
{
public:
    // What MouseMessage saw.
    enum Result { None = 0, Entered = 1, Moved = 2, Left = 3, Hovered = 4 };

    CMouseEvent();
    virtual void Init(HWND window, DWORD hoverTime);
    virtual void Init(HWND window, void* value, DWORD hoverTime);
    // 1 when a WM_MOUSEMOVE entered the window, 2 for a move inside it, 3 for WM_MOUSELEAVE,
    // 4 for WM_MOUSEHOVER, 0 for anything else or without a window.
    virtual int MouseMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // The events; they do nothing here. OnHover gets the point in screen coordinates.
    virtual void OnEnter(void* value);
    virtual void OnMove(void* value, UINT keys, POINT* point);
    virtual void OnLeave(void* value);
    virtual void OnHover(void* value, POINT* point);

    int IsTracking() const { return m_tracking; }

protected:
    void Track(DWORD flags);

    HWND m_hWnd;
    void* m_value;
    int m_tracking;
    DWORD m_hoverTime;
};
