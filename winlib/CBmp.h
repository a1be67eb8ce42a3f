// Bitmap, image-list and brush helpers: BMP images from memory or files, sizes and pixels of
// bitmaps, palette bitmaps from raw indexed pixels, and image lists filled from resources.
#pragma once
#include <cstddef>
#include <windows.h>
#include <commctrl.h>
#include "winlib/GroveWin.h"

class CString;

// A device-dependent bitmap from a BMP image of `size` bytes in memory. Unless `headerless` is
// non-zero the data begin with the 14-byte file header ("BM"). Data whose header, palette or
// pixel array does not fit in `size` bytes, or that is no BMP, give null.
GROVEWIN_API HBITMAP CCreateBmpFromBMP(void const* data, size_t size, int headerless);
// Reads the whole file; (HBITMAP)-1 when it can't be opened, null when it is no usable BMP.
GROVEWIN_API HBITMAP CCreateBmpFromFile(CString const& path);

GROVEWIN_API SIZE CGetBmpSize(HBITMAP bmp);  // (0, 0) for null
GROVEWIN_API int CGetBmpBit(HBITMAP bmp);    // bits per pixel, 0 for null
// The pixels as a bottom-up DIB of the bitmap's own depth, rows padded to 4 bytes; null on
// failure. Free with CFreeGetBmpPixels.
GROVEWIN_API unsigned char* CGetBmpPixels(HBITMAP bmp, int& width, int& height);
GROVEWIN_API void CFreeGetBmpPixels(unsigned char* pixels);

// A 4- or 8-bit palette bitmap (DIB section) holding the window (x, y, width, height) of raw
// indexed pixels: `source` holds srcHeight top-down rows of srcWidth pixels at `bits` per pixel,
// each row padded to 4 bytes. The window is clipped to the source. The tint form scales every
// palette channel by the tint's channel / 255. Other depths, an empty window or a missing
// palette give null.
GROVEWIN_API HBITMAP CCreatePalBmpFromMem(unsigned char const* source, int srcWidth, int srcHeight, int bits,
                                          RGBQUAD const* palette, int paletteCount, int x, int y, int width,
                                          int height);
GROVEWIN_API HBITMAP CCreatePalBmpFromMem(unsigned char const* source, int srcWidth, int srcHeight, int bits,
                                          RGBQUAD const* palette, int paletteCount, int x, int y, int width, int height,
                                          COLORREF tint);

// Image lists (ILC_COLOR32 | ILC_MASK).
GROVEWIN_API HIMAGELIST CCreateImageList();                         // 16 x 16, grows by 16
GROVEWIN_API HIMAGELIST CCreateImageListWH(int width, int height);  // grows by `width` entries
// 16, 24 or 32 pixels square, filled from bitmap resource `id` with `mask` as transparent
// colour; without an instance the application's current resource instance is used.
GROVEWIN_API HIMAGELIST CCreateImageListFromBmp(int id, COLORREF mask);
GROVEWIN_API HIMAGELIST CCreateImageListFromBmp24(int id, COLORREF mask);
GROVEWIN_API HIMAGELIST CCreateImageListFromBmp32(int id, COLORREF mask);
GROVEWIN_API HIMAGELIST CCreateImageListFromBmp(HINSTANCE instance, int id, COLORREF mask);
GROVEWIN_API HIMAGELIST CCreateImageListFromBmp24(HINSTANCE instance, int id, COLORREF mask);
GROVEWIN_API HIMAGELIST CCreateImageListFromBmp32(HINSTANCE instance, int id, COLORREF mask);
// Appends the images of bitmap resource `id`; returns the index of the first, or -1.
GROVEWIN_API int CImageListAddBmp(HIMAGELIST list, int id, COLORREF mask);
GROVEWIN_API int CImageListAddBmp(HINSTANCE instance, HIMAGELIST list, int id, COLORREF mask);
// Appends `count` images of `from` starting at `first` (negative count: all the rest);
// returns the number appended.
GROVEWIN_API int CImageListCopy(HIMAGELIST to, HIMAGELIST from, int first, int count);

GROVEWIN_API HBRUSH CCreateBrush(COLORREF colour);
