// Window position keeping for the main window.
#include "app/ui/WindowPlacement.h"

POINT FxRestoredWindowPos(HWND window)
{
    RECT r = {};
    GetWindowRect(window, &r);
    POINT pos = {r.left, r.top};
    if (!IsIconic(window)) return pos;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return pos;
    // The restored rectangle is in work-area coordinates of the window's monitor.
    pos = {placement.rcNormalPosition.left, placement.rcNormalPosition.top};
    HMONITOR monitor = MonitorFromRect(&placement.rcNormalPosition, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (monitor && GetMonitorInfoA(monitor, &info)) {
        pos.x += info.rcWork.left - info.rcMonitor.left;
        pos.y += info.rcWork.top - info.rcMonitor.top;
    }
    return pos;
}

POINT FxPosOnMonitor(POINT pos, SIZE size)
{
    RECT r = {pos.x, pos.y, pos.x + size.cx, pos.y + size.cy};
    if (MonitorFromRect(&r, MONITOR_DEFAULTTONULL)) return pos;
    HMONITOR nearest = MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!nearest || !GetMonitorInfoA(nearest, &info)) return pos;
    const RECT& work = info.rcWork;
    POINT out = pos;
    if (out.x + size.cx > work.right) out.x = work.right - size.cx;
    if (out.y + size.cy > work.bottom) out.y = work.bottom - size.cy;
    if (out.x < work.left) out.x = work.left;
    if (out.y < work.top) out.y = work.top;
    return out;
}
