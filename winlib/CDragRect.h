// A rubber-band rectangle that follows the mouse inside an area of a window while something is
// dragged; a callback says what to show and learns where it was dropped.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

class CWnd;

class GROVEWIN_API CDragRect
{
public:
    // position: the dragged thing's top-left relative to the area, clamped into it; the callback
    // fills x, y, width, height with the rectangle to show (relative to the area; width or
    // height of -1 or less shows nothing). dropped is 1 on the button release.
    typedef void (*Callback)(void* value, int dropped, POINT* position, int& x, int& y, int& width, int& height);

    CDragRect();
    virtual ~CDragRect();
    // The area in the window's client coordinates.
    virtual void Init(int x, int y, int width, int height, CWnd* window, Callback callback);
    // Starts dragging something whose top-left lies at (itemX, itemY) in client coordinates.
    virtual void Begin(int itemX, int itemY, void* value);
    // 1 when it used the message (mouse move, left release, right press while dragging).
    virtual int Message(UINT msg, WPARAM wParam, LPARAM lParam);

    int IsActive() const { return m_active; }
    // The rectangle shown now (relative to the area); width -1 when none.
    RECT GetShown() const;

    CDragRect(const CDragRect&) = delete;
    CDragRect& operator=(const CDragRect&) = delete;

protected:
    struct Box {
        int x, y, width, height;
    };
    POINT Position(LPARAM lParam) const;
    void ShowNext();
    void End();

    int m_active;
    int m_areaX;
    int m_areaY;
    int m_areaWidth;
    int m_areaHeight;
    int m_grabX;
    int m_grabY;
    Box m_shown;
    Box m_next;
    void* m_value;
    Callback m_callback;
    CWnd* m_wnd;
};
