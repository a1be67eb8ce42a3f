// Drawing of the main window's frame.
#include "app/ui/MainFrame.h"

#include "app/res/resource.h"
#include "app/ui/IconSource.h"
#include "base/CString.h"
#include "winlib/CDc.h"
#include "winlib/GdiOwner.h"
#include "winlib/WinHelpers.h"

namespace {

const COLORREF kOutline = 0x808080;
const COLORREF kHighlight = 0xFFFFFF;

// A value of 200 with t = 0.25 gives 150 + 32 = 182; the clamp keeps a t outside 0 to 1 from
// leaving the 0 to 255 range.
int BlendChannel(int value, float t)
{
    const float mixed = value * (1.0f - t) + 128.0f * t;
    int v = static_cast<int>(mixed);
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    return v;
}

// The caption icons are 16 x 16 pictures: loaded at that size, not stretched to the system's
// default icon size.
void DrawCaptionIcon(HDC dc, int id, int x, int y)
{
    IconHandle icon(FxLoadIcon(id, 16));
    if (icon.Get()) DrawIconEx(dc, x, y, icon.Get(), 16, 16, 0, nullptr, DI_NORMAL);
}

}  // namespace

COLORREF FxFrameBlend(COLORREF c, float t)
{
    // All three channels get the same mix with grey, so the byte order of the colour does not
    // change the result.
    const int r = BlendChannel((c >> 16) & 0xFF, t);
    const int g = BlendChannel((c >> 8) & 0xFF, t);
    const int b = BlendChannel(c & 0xFF, t);
    return static_cast<COLORREF>((r << 16) | (g << 8) | b);
}

FrameHotArea FxFrameHotArea(int dx, int dy, int w)
{
    // Each area is 16 x 16 and half-open; with w = 400, the close area covers x 372 to 387 and y 6
    // to 21.
    if (dx >= 12 && dx < 28 && dy >= 7 && dy < 23) return FrameHotArea::Menu;
    if (dx >= w - 28 && dx < w - 12 && dy >= 6 && dy < 22) return FrameHotArea::Close;
    if (dx >= w - 48 && dx < w - 32 && dy >= 6 && dy < 22) return FrameHotArea::Minimize;
    return FrameHotArea::None;
}

void FxDrawMainFrame(CDc& dc, HWND window, int w, int h, bool active)
{
    if (w <= 0 || h <= 0) return;
    const COLORREF base = active ? 0xC0C0C0 : 0xAAAAAA;
    // The border gradients start at the colour the blend reaches at the caption's depth; h = 300
    // gives t = 0.1.
    const COLORREF edge = FxFrameBlend(base, static_cast<float>(kFrameCaption) / h);

    CDc caption;
    // When the caption bitmap cannot be made, the caption is drawn straight into the window DC;
    // otherwise it is built off screen and copied in one step at the end.
    const bool offscreen = caption.CreateCompatibleBmp(dc, w, kFrameCaption) != 0;
    CDc& cap = offscreen ? caption : dc;
    // Two 15-pixel bands fill the 30-pixel caption, the lower one ending at the edge colour.
    cap.Gradation(0, 0, w, 15, base, 0xFFFFFF, 0);
    cap.Gradation(0, 15, w, 15, base, edge, 0);

    dc.Gradation(0, kFrameCaption, kFrameBorder, h - kFrameCaption, edge, kOutline, 0);
    dc.Gradation(w - kFrameBorder, kFrameCaption, kFrameBorder, h - kFrameCaption, edge, kOutline, 0);
    // The bottom border starts at the blend for its own depth, h - 6, so it meets the side
    // borders.
    dc.Gradation(0, h - kFrameBorder, w, kFrameBorder, FxFrameBlend(base, static_cast<float>(h - kFrameBorder) / h),
                 kOutline, 0);

    // Lines inside the caption rows go to cap as well, because the final copy of the caption would
    // otherwise paint over the parts drawn on dc.
    cap.Line(0, 0, w, 0, kOutline, 1);
    dc.Line(0, h - 1, w, h - 1, kOutline, 1);
    dc.Line(0, 0, 0, h, kOutline, 1);
    cap.Line(0, 0, 0, kFrameCaption, kOutline, 1);
    dc.Line(w - 1, 0, w - 1, h, kOutline, 1);
    cap.Line(w - 1, 0, w - 1, kFrameCaption, kOutline, 1);
    cap.Line(1, 1, w - 1, 1, kHighlight, 1);
    dc.Line(1, 1, 1, h - 1, kHighlight, 1);
    cap.Line(1, 1, 1, kFrameCaption, kHighlight, 1);

    DrawCaptionIcon(cap, IDI_CAPTION, 12, 6);
    {
        char title[256] = "";
        GetWindowTextA(window, title, sizeof title);
        // The pages' dialog font: the window's own standard font names a Japanese face that a
        // non-Japanese system may lack.
        HFONT font = nullptr;
        if (HWND page = GetWindow(window, GW_CHILD))
            font = reinterpret_cast<HFONT>(SendMessageA(page, WM_GETFONT, 0, 0));
        if (!font) font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
        gdi::Select selected(cap, font);
        // Mode 1 is TRANSPARENT, so the title sits on the gradient.
        cap.SetBkMode(1);
        // The title starts at x = 31, just right of the 16-pixel icon drawn at x = 12.
        cap.TextDir(31, 6, title);
    }
    DrawCaptionIcon(cap, IDI_CLOSE, w - 28, 6);
    DrawCaptionIcon(cap, IDI_MINIMIZE, w - 48, 6);

    // Copies the off-screen caption over the top kFrameCaption rows of the window.
    if (offscreen) dc.Copy(caption, w, kFrameCaption);
}
