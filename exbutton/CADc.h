// CADc: a 32-bit memory drawing context whose pixels can be combined with another one of the
// same size (add, subtract, multiply, blend over non-black), so a glow or shade can be painted
// once and laid over a picture without an alpha channel.
#pragma once
#include <windows.h>
#include "exbutton/Glimmer.h"
#include "winlib/CDc.h"

class GLIMMER_API CADc : public CDc
{
public:
    // How a source pixel is combined with the destination, with a strength a of 0 ... 255.
    enum Mode {
        ModeAdd = 0,       // min(255, d + a*s/256)
        ModeSubtract = 1,  // max(0, d - a*s/256)
        ModeMultiply = 2,  // d * (a*s/256) / 256
        ModeBlend = 3,     // non-black source: (255-a)*d/256 + a*(a*s/256)/256; black keeps d
    };

    CADc();
    ~CADc() override;
    CADc(const CADc&) = delete;
    CADc& operator=(const CADc&) = delete;

    // A memory context of width x height (each at least 1) compatible with `like` (the screen when
    // null), holding a 32-bit top-down bitmap. Replaces what the object held; 1 on success, 0 on
    // failure (the object is then empty).
    virtual int Create(HDC like, int width, int height);
    virtual void Free();

    // Combines every pixel of `source` into this context; -1 when either is empty or the sizes
    // differ, 0 otherwise.
    virtual int Combine(Mode mode, CADc const& source, int strength);
    int Add(CADc const& source, int strength) { return Combine(ModeAdd, source, strength); }
    int Subtract(CADc const& source, int strength) { return Combine(ModeSubtract, source, strength); }
    int Multiply(CADc const& source, int strength) { return Combine(ModeMultiply, source, strength); }
    int Blend(CADc const& source, int strength) { return Combine(ModeBlend, source, strength); }

    // One channel (0 ... 255) through a mode; the blend mode's black test is per pixel and done by
    // Combine, so here it is the non-black formula.
    static int Channel(Mode mode, int destination, int source, int strength);

    // A region of every pixel whose colour is not `key`, built row by row from runs of such
    // pixels (ExtCreateRegion); null when the context is empty. The caller owns it.
    HRGN CreateRegion(COLORREF key) const;
    // Sets that region as the window's region (with redrawing) and returns a copy for the caller
    // to keep and delete: the window owns the handle it was given. Null when none could be made.
    HRGN SetWindowRegion(HWND window, COLORREF key) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Pixel (x, y) as a COLORREF; 0 outside the context.
    COLORREF PixelAt(int x, int y) const;

private:
    HBITMAP m_dib = nullptr;
    HGDIOBJ m_oldBmp = nullptr;
    DWORD* m_bits = nullptr;  // top-down rows of 0x00RRGGBB
    int m_width = 0;
    int m_height = 0;
};
