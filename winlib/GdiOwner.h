// The drawing code's names for the handle owners of base/UniqueHandle.h, so every pen, brush,
// bitmap, region and temporary DC made while drawing is released on every path, and every object
// selected into a DC is put back.
#pragma once
#include <windows.h>

#include "base/UniqueHandle.h"

namespace gdi {

// Owns one GDI object (pen, brush, font, bitmap, region) and deletes it.
template <typename H> using Object = CUniqueAny<NullHandleTraits<H, OwnedKind::GdiObject, CloseGdiObject>>;

using Pen = UniqueHpen;
using Brush = UniqueHbrush;
using Font = UniqueHfont;
using Bitmap = UniqueHbitmap;
using Region = UniqueHrgn;

// Selects an object into a DC and puts the previous one back when it goes.
using Select = UniqueSelection;

// A memory DC made with CreateCompatibleDC and deleted with DeleteDC.
class MemDc : public UniqueMemDc
{
public:
    explicit MemDc(HDC compatibleWith) : UniqueMemDc(::CreateCompatibleDC(compatibleWith)) {}
};

// A window's DC from GetDC (client area) or GetWindowDC (whole window), given back with ReleaseDC.
using WindowDc = UniqueWindowDc;

// Saves the whole DC state (clip region, modes, brush origin) and restores it on exit.
using SavedState = UniqueSavedDc;

}  // namespace gdi
