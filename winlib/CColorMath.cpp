// Brightness and hue arithmetic of the colour dialog.
#include "winlib/CColorMath.h"

namespace {

// Six hue segments of 256 steps each.
const int kHueSteps = 1536;

int Clamp255(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

COLORREF WithAlpha(COLORREF rgb, COLORREF alphaFrom)
{
    return (rgb & 0xFFFFFF) | (alphaFrom & 0xFF000000);
}

}  // namespace

int CGetColorBrightness(COLORREF colour)
{
    return (GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) / 3;
}

COLORREF CSetColorBrightness(COLORREF colour, int brightness)
{
    brightness = Clamp255(brightness);
    int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    int sum = r + g + b;
    // Black has no channel ratio to keep, so the result is a grey at the requested brightness.
    if (sum == 0) return WithAlpha(RGB(brightness, brightness, brightness), colour);
    // Scales every channel so the average becomes the brightness. For example, (100, 50, 0) at
    // brightness 100 gives (200, 100, 0). Clamping can lower the average: (255, 0, 0) at 200 stays
    // (255, 0, 0).
    auto scale = [&](int c) { return Clamp255(brightness * c * 3 / sum); };
    return WithAlpha(RGB(scale(r), scale(g), scale(b)), colour);
}

COLORREF CGetHueColor(int position)
{
    // Wraps any position, negative ones included, into 0-1535.
    position %= kHueSteps;
    if (position < 0) position += kHueSteps;
    int segment = position / 256, step = position % 256;
    switch (segment) {
    case 0:
        return RGB(255, step, 0);  // red to yellow
    case 1:
        return RGB(255 - step, 255, 0);  // yellow to green
    case 2:
        return RGB(0, 255, step);  // green to cyan
    case 3:
        return RGB(0, 255 - step, 255);  // cyan to blue
    case 4:
        return RGB(step, 0, 255);  // blue to magenta
    default:
        return RGB(255, 0, 255 - step);  // magenta to red
    }
}

COLORREF CGetHueFieldColor(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) return RGB(0, 0, 0);
    // Maps x across the width onto 0-1535. With a width of 300, x = 150 gives 768, which is
    // segment 3, step 0: cyan.
    COLORREF hue = CGetHueColor(x * kHueSteps / width);
    // The white share runs from 0 on the top row to 255 on the bottom row.
    int white = height > 1 ? Clamp255(y * 255 / (height - 1)) : 0;
    // Moves each channel toward 255 by the white share; at 255 every channel becomes 255.
    auto mix = [white](int c) { return c + (255 - c) * white / 255; };
    return RGB(mix(GetRValue(hue)), mix(GetGValue(hue)), mix(GetBValue(hue)));
}
