// Bitmap helpers: BMP decoding with bounds checks, pixel access, palette bitmaps, image lists.
#include "winlib/CBmp.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include "base/CString.h"
#include "base/SWalloc.h"
#include "winlib/GdiOwner.h"
#include "winlib/WinHelpers.h"

namespace {

const size_t kFileHeader = 14;
const size_t kInfoHeader = 40;

// The decoded bitmap is device-dependent: up to 4 bytes a pixel whatever the file's depth. A
// fixed ceiling keeps any file from taking more than this...
const uint64_t kMaxDecodedBytes = 64u << 20;
// ...and a compressed image may not claim more than this many decoded bytes per byte of its
// data (a run of 255 pixels in 2 bytes gives 510), beyond a small allowance: otherwise a file of
// a few bytes, all end-of-bitmap and skip codes, decodes to hundreds of megabytes.
const uint64_t kMaxRleRatio = 1024;
// For example, 1000 bytes of RLE data allow at most 1000 * 1024 bytes plus 1 MiB decoded.
const uint64_t kRleAllowance = 1u << 20;

// A 40-byte header with room for 256 colours after it, passed as a BITMAPINFO; with BI_BITFIELDS
// the first three slots hold the masks.
struct BitmapInfo256 {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

uint32_t ReadU32(unsigned char const* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Rows are padded to 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12.
uint64_t RowBytes(uint64_t width, int bits)
{
    return (width * static_cast<uint64_t>(bits) + 31) / 32 * 4;
}

bool ValidDepth(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Without headerless the data must start with the 14-byte 'BM' header, whose pixel offset is not
// read; the pixels are taken to follow the palette.
HBITMAP ReadFromBmpData(unsigned char const* p, size_t size, int headerless)
{
    size_t info = 0;
    if (!headerless) {
        if (size < kFileHeader || p[0] != 'B' || p[1] != 'M') return nullptr;
        info = kFileHeader;
    }
    // info is 0 or already checked against size, so these subtractions can't wrap.
    if (size - info < kInfoHeader) return nullptr;
    const uint32_t headerSize = ReadU32(p + info);
    if (headerSize < kInfoHeader || headerSize > size - info) return nullptr;

    BitmapInfo256 bi;
    std::memset(&bi, 0, sizeof bi);
    // Only the first 40 bytes are kept; a longer header's size still places the palette.
    std::memcpy(&bi.header, p + info, kInfoHeader);
    BITMAPINFOHEADER& h = bi.header;
    const int bits = h.biBitCount;
    // INT32_MIN is refused because its row count is found by negation below.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biPlanes != 1 || !ValidDepth(bits))
        return nullptr;
    const bool rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    if (h.biCompression == BI_RLE8 && bits != 8) return nullptr;
    if (h.biCompression == BI_RLE4 && bits != 4) return nullptr;
    if (h.biCompression == BI_BITFIELDS && bits != 16 && bits != 32) return nullptr;
    if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS && !rle) return nullptr;
    if (rle && h.biHeight < 0) return nullptr;

    // Palette entries: the stored count, or 2^depth; a table only follows when that is at most
    // 256. A depth of 8 or less can't use more entries than it can index.
    uint64_t entries = h.biClrUsed ? h.biClrUsed : (bits <= 8 ? (1u << bits) : (uint64_t(1) << bits));
    // A depth of 8 or less may not claim more entries than it can index; at 16 bits and up with no
    // stored count, entries exceed 256 and no table is read.
    if (bits <= 8 && entries > (1u << bits)) return nullptr;

    size_t offset = info + headerSize;
    if (h.biCompression == BI_BITFIELDS) {
        // The three colour masks follow a 40-byte header; longer headers hold them inside.
        unsigned char const* masks = p + info + kInfoHeader;
        // A 40-byte header has the masks right after it, so the offset skips 12 bytes; a longer
        // header already holds them.
        if (headerSize == kInfoHeader) {
            if (size - offset < 12) return nullptr;
            offset += 12;
        } else if (headerSize < kInfoHeader + 12) {
            return nullptr;  // a longer header too short to hold them: they would be read past it
        }
        std::memcpy(bi.colours, masks, 12);
    }
    // A table of at most 256 entries is skipped over, but its colours are copied only for depths
    // of 8 or less.
    if (entries <= 256) {
        const size_t bytes = static_cast<size_t>(entries) * 4;
        if (size - offset < bytes) return nullptr;
        if (bits <= 8) std::memcpy(bi.colours, p + offset, bytes);
        offset += bytes;
    }
    // The header is rewritten as a plain 40 bytes with the palette right after it in bi, which is
    // how GDI reads it.
    h.biSize = kInfoHeader;
    h.biClrUsed = bits <= 8 ? static_cast<DWORD>(entries) : 0;
    h.biClrImportant = 0;

    const uint64_t rows = static_cast<uint64_t>(h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight);
    // RLE relies on biSizeImage; otherwise, for example, 100 x 50 at 8 bits needs 100 * 50 = 5000
    // bytes.
    const uint64_t needed = rle ? h.biSizeImage : RowBytes(static_cast<uint64_t>(h.biWidth), bits) * rows;
    // An RLE header with biSizeImage 0 is refused here, as is data shorter than needed.
    if (needed == 0 || needed > size - offset) return nullptr;
    if (!rle) h.biSizeImage = 0;
    // Counted at 4 bytes a pixel: 4096 x 4096 is exactly 64 MiB and passes, 4097 x 4096 does not.
    const uint64_t decoded = static_cast<uint64_t>(h.biWidth) * rows * 4;
    if (decoded > kMaxDecodedBytes) return nullptr;
    if (rle && decoded > needed * kMaxRleRatio + kRleAllowance) return nullptr;

    gdi::WindowDc screen(nullptr);
    if (!screen) return nullptr;
    // The bitmap is made compatible with the screen and filled from the data in one call; null on
    // failure.
    return ::CreateDIBitmap(screen.Get(), &h, CBM_INIT, p + offset, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
}

HIMAGELIST ImageListFromBmp(HINSTANCE instance, int id, COLORREF mask, int size)
{
    // The list is destroyed on the failure path; Release hands it to the caller only on success.
    UniqueHimagelist list(::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 16, 16));
    if (!list || CImageListAddBmp(instance, list.Get(), id, mask) < 0) return nullptr;
    return list.Release();
}

}  // namespace

HBITMAP CCreateBmpFromBMP(void const* data, size_t size, int headerless)
{
    if (!data) return nullptr;
    return ReadFromBmpData(static_cast<unsigned char const*>(data), size, headerless);
}

HBITMAP CCreateBmpFromFile(CString const& path)
{
    const UniqueStdioFile file(std::fopen(path, "rb"));
    // An unopenable file gives (HBITMAP)-1, unlike the null for a read error, an empty file or bad
    // data, so callers must test both.
    if (!file) return reinterpret_cast<HBITMAP>(-1);
    std::vector<unsigned char> data;
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.Get())) > 0) data.insert(data.end(), chunk, chunk + got);
    if (std::ferror(file.Get()) || data.empty()) return nullptr;
    return CCreateBmpFromBMP(data.data(), data.size(), 0);
}

SIZE CGetBmpSize(HBITMAP bmp)
{
    SIZE sz = {0, 0};
    BITMAP bm;
    if (bmp && ::GetObjectA(bmp, sizeof bm, &bm) == sizeof bm) {
        sz.cx = bm.bmWidth;
        sz.cy = bm.bmHeight;
    }
    return sz;
}

int CGetBmpBit(HBITMAP bmp)
{
    BITMAP bm;
    if (!bmp || ::GetObjectA(bmp, sizeof bm, &bm) != sizeof bm) return 0;
    return bm.bmBitsPixel * bm.bmPlanes;
}

unsigned char* CGetBmpPixels(HBITMAP bmp, int& width, int& height)
{
    BITMAP bm;
    if (!bmp || ::GetObjectA(bmp, sizeof bm, &bm) != sizeof bm) return nullptr;
    const int bits = bm.bmBitsPixel * bm.bmPlanes;
    if (bm.bmWidth <= 0 || bm.bmHeight <= 0 || !ValidDepth(bits)) return nullptr;
    // The buffer is sized as bottom-up DIB rows at the bitmap's own depth, with a 1 GiB ceiling.
    const uint64_t bytes = RowBytes(static_cast<uint64_t>(bm.bmWidth), bits) * static_cast<uint64_t>(bm.bmHeight);
    if (bytes > 0x40000000u) return nullptr;
    // The caller releases the buffer with CFreeGetBmpPixels.
    unsigned char* buf = static_cast<unsigned char*>(SWalloc(static_cast<size_t>(bytes)));
    if (!buf) return nullptr;
    BitmapInfo256 bi;
    std::memset(&bi, 0, sizeof bi);
    bi.header.biSize = sizeof bi.header;
    bi.header.biWidth = bm.bmWidth;
    bi.header.biHeight = bm.bmHeight;
    bi.header.biPlanes = 1;
    bi.header.biBitCount = static_cast<WORD>(bits);
    bi.header.biCompression = BI_RGB;
    gdi::WindowDc screen(nullptr);
    // Anything short of all rows frees the buffer and gives null; width and height are only
    // written on success.
    int lines =
        screen ? ::GetDIBits(screen.Get(), bmp, 0, bm.bmHeight, buf, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS)
               : 0;
    if (lines != bm.bmHeight) {
        SWfree(buf);
        return nullptr;
    }
    width = bm.bmWidth;
    height = bm.bmHeight;
    return buf;
}

void CFreeGetBmpPixels(unsigned char* pixels)
{
    if (pixels) SWfree(pixels);
}

HBITMAP CCreatePalBmpFromMem(unsigned char const* source, int srcWidth, int srcHeight, int bits, RGBQUAD const* palette,
                             int paletteCount, int x, int y, int width, int height)
{
    // A white tint leaves every colour as it is, since c * 255 / 255 = c.
    return CCreatePalBmpFromMem(source, srcWidth, srcHeight, bits, palette, paletteCount, x, y, width, height,
                                RGB(255, 255, 255));
}

HBITMAP CCreatePalBmpFromMem(unsigned char const* source, int srcWidth, int srcHeight, int bits, RGBQUAD const* palette,
                             int paletteCount, int x, int y, int width, int height, COLORREF tint)
{
    if (bits != 4 && bits != 8) return nullptr;
    if (!source || !palette || paletteCount <= 0 || srcWidth <= 0 || srcHeight <= 0) return nullptr;
    // Clip the window to the source, in 64 bits so hostile values can't wrap.
    const int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    // Clipping is done in 64 bits: x = -5, width = 20, srcWidth = 10 gives x0 = 0 and x1 = min(15,
    // 10) = 10, so w = 10.
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + width, srcWidth);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + height, srcHeight);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    const int w = static_cast<int>(x1 - x0), h = static_cast<int>(y1 - y0);

    BitmapInfo256 bi;
    std::memset(&bi, 0, sizeof bi);
    // At most 2^bits entries are used; slots past paletteCount stay zeroed, that is black.
    const int count = std::min(paletteCount, 1 << bits);
    const int tr = GetRValue(tint), tg = GetGValue(tint), tb = GetBValue(tint);
    for (int i = 0; i < count; ++i) {
        // Each channel is scaled by the tint: red 200 with tint red 128 gives 200 * 128 / 255 =
        // 100.
        bi.colours[i].rgbRed = static_cast<BYTE>(palette[i].rgbRed * tr / 255);
        bi.colours[i].rgbGreen = static_cast<BYTE>(palette[i].rgbGreen * tg / 255);
        bi.colours[i].rgbBlue = static_cast<BYTE>(palette[i].rgbBlue * tb / 255);
    }
    bi.header.biSize = sizeof bi.header;
    bi.header.biWidth = w;
    bi.header.biHeight = -h;  // top-down, like the source
    bi.header.biPlanes = 1;
    bi.header.biBitCount = static_cast<WORD>(bits);
    bi.header.biCompression = BI_RGB;
    bi.header.biClrUsed = static_cast<DWORD>(count);

    void* bitsOut = nullptr;
    gdi::Bitmap bmp(
        ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bitsOut, nullptr, 0));
    if (!bmp || !bitsOut) return nullptr;
    // Source rows are read top-down with the same 4-byte padding as DIB rows.
    const size_t srcStride = static_cast<size_t>(RowBytes(static_cast<uint64_t>(srcWidth), bits));
    const size_t dstStride = static_cast<size_t>(RowBytes(static_cast<uint64_t>(w), bits));
    unsigned char* out = static_cast<unsigned char*>(bitsOut);
    for (int row = 0; row < h; ++row) {
        unsigned char const* src = source + (static_cast<size_t>(y0) + row) * srcStride;
        unsigned char* dst = out + static_cast<size_t>(row) * dstStride;
        if (bits == 8) {
            // At 8 bits each pixel is one byte, so a row is a plain copy starting at x0.
            std::memcpy(dst, src + x0, static_cast<size_t>(w));
            continue;
        }
        // At 4 bits pixels move one nibble at a time because x0 may be odd, the high nibble being
        // the left pixel; with x0 = 1, column 0 takes the low nibble of src[0].
        for (int col = 0; col < w; ++col) {
            const int64_t sx = x0 + col;
            const unsigned char byte = src[sx / 2];
            const unsigned char index = (sx & 1) ? (byte & 0x0F) : (byte >> 4);
            if (col & 1)
                dst[col / 2] = static_cast<unsigned char>((dst[col / 2] & 0xF0) | index);
            else
                dst[col / 2] = static_cast<unsigned char>((dst[col / 2] & 0x0F) | (index << 4));
        }
    }
    return bmp.Release();
}

HIMAGELIST CCreateImageList()
{
    // 16 x 16, 32-bit with a mask, room for 16 images and growing by 16.
    return ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 16, 16);
}

HIMAGELIST CCreateImageListWH(int width, int height)
{
    // Both the initial size and the growth step are taken from width.
    return ::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, width, width);
}

HIMAGELIST CCreateImageListFromBmp(int id, COLORREF mask)
{
    // These variants read the bitmap from CGetInstance(); the overloads below take the module
    // explicitly.
    return ImageListFromBmp(CGetInstance(), id, mask, 16);
}

HIMAGELIST CCreateImageListFromBmp24(int id, COLORREF mask)
{
    return ImageListFromBmp(CGetInstance(), id, mask, 24);
}

HIMAGELIST CCreateImageListFromBmp32(int id, COLORREF mask)
{
    return ImageListFromBmp(CGetInstance(), id, mask, 32);
}

HIMAGELIST CCreateImageListFromBmp(HINSTANCE instance, int id, COLORREF mask)
{
    return ImageListFromBmp(instance, id, mask, 16);
}

HIMAGELIST CCreateImageListFromBmp24(HINSTANCE instance, int id, COLORREF mask)
{
    return ImageListFromBmp(instance, id, mask, 24);
}

HIMAGELIST CCreateImageListFromBmp32(HINSTANCE instance, int id, COLORREF mask)
{
    return ImageListFromBmp(instance, id, mask, 32);
}

int CImageListAddBmp(HIMAGELIST list, int id, COLORREF mask)
{
    return CImageListAddBmp(CGetInstance(), list, id, mask);
}

int CImageListAddBmp(HINSTANCE instance, HIMAGELIST list, int id, COLORREF mask)
{
    if (!list) return -1;
    gdi::Bitmap bmp(
        static_cast<HBITMAP>(::LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!bmp) return -1;
    return ::ImageList_AddMasked(list, bmp.Get(), mask);
}

int CImageListCopy(HIMAGELIST to, HIMAGELIST from, int first, int count)
{
    // Returns how many images were copied.
    if (!to || !from || first < 0) return 0;
    const int available = ::ImageList_GetImageCount(from) - first;
    if (available <= 0) return 0;
    // A negative or too large count means the rest: 10 images, first 7, count 5 gives available 3
    // and copies 7 to 9.
    if (count < 0 || count > available) count = available;
    int copied = 0;
    for (int i = first; i < first + count; ++i) {
        const UniqueHicon icon(::ImageList_GetIcon(from, i, ILD_NORMAL));
        if (!icon) continue;
        // Index -1 appends; an image whose icon can't be made is skipped and not counted.
        if (::ImageList_ReplaceIcon(to, -1, icon.Get()) >= 0) ++copied;
    }
    return copied;
}

HBRUSH CCreateBrush(COLORREF colour)
{
    // The caller owns the solid brush and deletes it.
    LOGBRUSH lb = {BS_SOLID, colour, 0};
    return ::CreateBrushIndirect(&lb);
}
