// Test helpers for the drawing tests: a 32-bit canvas whose pixels can be read back exactly,
// and bitmaps built from a pixel function.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
#include <vector>
#include "winlib/CDc.h"

namespace drawing_test {

// A 32-bit DIB pixel holds red in bits 16 to 23 and blue in the low byte, the reverse of COLORREF.
// The top byte is dropped, so 0xFF123456 gives RGB(0x12, 0x34, 0x56).
inline COLORREF FromDib(uint32_t v)
{
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// This is the inverse of FromDib, with the top byte left 0: RGB(0x12, 0x34, 0x56) becomes
// 0x00123456.
inline uint32_t ToDib(COLORREF c)
{
    return static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 | GetBValue(c);
}

// A top-down 32-bit DIB section selected into a memory DC wrapped by a CDc.
class Canvas
{
public:
    Canvas(int width, int height, COLORREF background = RGB(255, 255, 255)) : m_width(width), m_height(height)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        // A negative height makes the rows top-down, so pixel (x, y) is m_bits[y * width + x].
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_dib = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<uint32_t*>(bits);
        dc.Attach(::CreateCompatibleDC(nullptr));
        // The DC's own bitmap is kept so the destructor can select it back before the DIB is
        // deleted.
        m_old = ::SelectObject(dc, m_dib);
        Clear(background);
    }
    ~Canvas()
    {
        // The handle is taken back from the CDc first. The original bitmap is then selected again,
        // so m_dib is no longer in a DC when it is deleted.
        HDC h = dc.Detach();
        ::SelectObject(h, m_old);
        ::DeleteDC(h);
        ::DeleteObject(m_dib);
    }
    // Copies would release the same DC and DIB twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // GDI may batch drawing calls, so the flush makes all pending drawing land in m_bits before
    // the CPU writes or reads them.
    void Clear(COLORREF c)
    {
        ::GdiFlush();
        for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = ToDib(c);
    }
    // There is no bounds check: x must be in [0, width) and y in [0, height).
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        return FromDib(m_bits[y * m_width + x]);
    }
    // These are raw values including the top byte, so comparing two canvases compares every byte.
    std::vector<uint32_t> Pixels() const
    {
        ::GdiFlush();
        return std::vector<uint32_t>(m_bits, m_bits + m_width * m_height);
    }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Ok() const { return m_bits != nullptr && static_cast<HDC>(dc) != nullptr; }

    CDc dc;

private:
    int m_width, m_height;
    HBITMAP m_dib = nullptr;
    uint32_t* m_bits = nullptr;
    HGDIOBJ m_old = nullptr;
};

// A screen-compatible bitmap whose pixel (x, y) is colour(x, y).
inline HBITMAP MakeBitmap(int width, int height, const std::function<COLORREF(int, int)>& colour)
{
    // The pixels are laid out top-down like the canvas, then copied with SetDIBits into a bitmap
    // in the screen's format. The caller owns the result.
    std::vector<uint32_t> px(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) px[static_cast<size_t>(y) * width + x] = ToDib(colour(x, y));
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC screen = ::GetDC(nullptr);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, width, height);
    ::SetDIBits(screen, bmp, 0, height, px.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return bmp;
}

// Owns a bitmap made for a test.
class TestBitmap
{
public:
    // Takes ownership of the handle. A null handle is allowed and is never deleted.
    explicit TestBitmap(HBITMAP h) : m_h(h) {}
    ~TestBitmap()
    {
        if (m_h) ::DeleteObject(m_h);
    }
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;
    HBITMAP Get() const { return m_h; }

private:
    HBITMAP m_h;
};

}  // namespace drawing_test
