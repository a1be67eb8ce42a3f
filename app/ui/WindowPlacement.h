// The main window's remembered position: taken so that a minimised window stores where it will
// come back, and applied so that the window always lands on a monitor.
#pragma once
#include <windows.h>

// Top-left corner of the window's restored rectangle in screen coordinates, also while it is
// minimised (when GetWindowRect reports the parking place of the icon).
POINT FxRestoredWindowPos(HWND window);
// `pos` when a window of `size` placed there touches some monitor; otherwise moved into the work
// area of the nearest monitor.
POINT FxPosOnMonitor(POINT pos, SIZE size);
