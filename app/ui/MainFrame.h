// The main window's self-drawn frame: a 30-pixel caption with a gradient, 6-pixel borders, the
// program icon and title, and the close and minimise icons that act as buttons.
#pragma once
#include <windows.h>

class CDc;

enum { kFrameCaption = 30, kFrameBorder = 6 };

// Each channel mixed with grey 128 by t (0 keeps the colour), truncated and clamped.
COLORREF FxFrameBlend(COLORREF colour, float t);

// The three 16-pixel hot areas of the caption, by the click offset from the window's corner.
enum class FrameHotArea { None, Menu, Close, Minimize };
FrameHotArea FxFrameHotArea(int dx, int dy, int width);

// Paints the whole frame of a width x height window into `dc` (a window DC).
void FxDrawMainFrame(CDc& dc, HWND window, int width, int height, bool active);
