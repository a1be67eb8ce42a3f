// Drag images of the executables page's two lists.
#include "app/ui/DragImage.h"
#include "winlib/GdiOwner.h"

namespace {

const int kRowHeight = 16;
const int kTextLeft = 17;
const COLORREF kRowText = 0x101010;

HBITMAP BlackBitmap(HDC dc, int width, int height)
{
    // The bitmap is made compatible with the screen, not with the memory DC, whose default bitmap
    // is 1 x 1 monochrome.
    gdi::WindowDc screen(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen.Get(), width, height);
    if (!bitmap) return nullptr;
    // The bitmap is selected only for the fill, so the caller can select it again afterwards.
    gdi::Select keep(dc, bitmap);
    RECT r = {0, 0, width, height};
    ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    return bitmap;
}

}  // namespace

HBITMAP FxMakeRowDragImage(HIMAGELIST smallIcons, int image, const CString& path, HFONT font)
{
    gdi::WindowDc screen(nullptr);
    gdi::MemDc dc(screen.Get());
    // Each failure returns null, as the header allows.
    if (!dc) return nullptr;
    gdi::Select fontKeep(dc.Get(), font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    CWString text(path);
    SIZE extent = {0, 0};
    ::GetTextExtentPoint32W(dc.Get(), text.GetW(), text.GetLength(), &extent);
    // The text starts one pixel past the 16-pixel icon; a path 200 pixels wide gives a 217 x 16
    // bitmap.
    const int width = extent.cx + kTextLeft;
    HBITMAP bitmap = BlackBitmap(dc.Get(), width, kRowHeight);
    if (!bitmap) return nullptr;
    gdi::Select keep(dc.Get(), bitmap);
    // Text is drawn transparent at y = (16 - cy) / 2; a font 13 pixels high starts it at y = 1.
    if (smallIcons && image >= 0) ::ImageList_Draw(smallIcons, image, dc.Get(), 0, 0, ILD_TRANSPARENT);
    ::SetBkMode(dc.Get(), TRANSPARENT);
    ::SetTextColor(dc.Get(), kRowText);
    ::TextOutW(dc.Get(), kTextLeft, (kRowHeight - extent.cy) / 2, text.GetW(), text.GetLength());
    return bitmap;
}

HBITMAP FxMakeIconDragImage(HIMAGELIST largeIcons, int image)
{
    gdi::WindowDc screen(nullptr);
    gdi::MemDc dc(screen.Get());
    if (!dc) return nullptr;
    HBITMAP bitmap = BlackBitmap(dc.Get(), 32, 32);
    if (!bitmap) return nullptr;
    gdi::Select keep(dc.Get(), bitmap);
    // With no list or a negative index, the bitmap stays a plain black square.
    if (largeIcons && image >= 0) ::ImageList_Draw(largeIcons, image, dc.Get(), 0, 0, ILD_TRANSPARENT);
    return bitmap;
}
