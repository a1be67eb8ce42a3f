// Colour arithmetic of the colour dialog and its controls, free of windows so it can be tested
// on its own.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

// The brightness of a colour: the mean of red, green and blue (0-255).
GROVEWIN_API int CGetColorBrightness(COLORREF colour);
// The colour rescaled to brightness: each component becomes brightness * component * 3 / sum,
// limited to 255. Black (sum 0) has no hue to keep and becomes the grey of that brightness.
// The alpha byte is kept.
GROVEWIN_API COLORREF CSetColorBrightness(COLORREF colour, int brightness);
// The hue wheel red, yellow, green, cyan, blue, magenta and back to red, for position 0..1535
// (256 steps between neighbours); positions outside wrap around.
GROVEWIN_API COLORREF CGetHueColor(int position);
// A point of the hue field: full colour of the hue at the top row (saturation 0), white at the
// bottom (saturation max).
GROVEWIN_API COLORREF CGetHueFieldColor(int x, int y, int width, int height);
