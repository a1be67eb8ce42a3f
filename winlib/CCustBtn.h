// An icon button drawn inside another window: the host forwards its mouse messages and paints
// it; the button keeps its state, place and two owned icons.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

class CDc;

class GROVEWIN_API CCustBtn
{
public:
    // What CustBtnMes saw.
    enum Result { None = 0, Clicked = 1, Pressed = 2 };

    CCustBtn();
    virtual ~CCustBtn();

    // toggle non-zero: the check state flips with each click and stays; otherwise a push button.
    virtual void Init(HWND host, int width, int height, int toggle);
    // Replaces (and destroys) the previous icons; both are owned.
    virtual void SetIcon(HICON checked, HICON normal);
    virtual void SetHitSize(int width, int height);
    virtual void SetPos(int x, int y, int redraw);
    virtual void Show(int visible);
    virtual void Enable(int enabled);
    virtual void SetCheck(int checked);
    virtual int GetCheck() const;
    // Inside the hit rectangle of a visible and enabled button.
    virtual int HitTest(POINT* point) const;
    virtual void Update();
    // The offsets (a scroll position, say) are taken off the mouse coordinates first.
    virtual int CustBtnMes(UINT msg, WPARAM wParam, LPARAM lParam, int offsetX, int offsetY);
    virtual int CustBtnMes(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void CustBtnDraw(CDc& dc);

    int IsPressed() const { return m_pressed; }

    CCustBtn(const CCustBtn&) = delete;
    CCustBtn& operator=(const CCustBtn&) = delete;

protected:
    void InvalidateAt(int x, int y);

    HWND m_host;
    int m_toggle;
    int m_check;
    int m_visible;
    int m_enabled;
    int m_x;
    int m_y;
    int m_width;
    int m_height;
    int m_hitWidth;
    int m_hitHeight;
    int m_pressed;
    HICON m_checkedIcon;
    HICON m_normalIcon;
};
