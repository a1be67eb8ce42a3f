// CADc: 32-bit memory contexts and their per-pixel combinations.
#include "exbutton/CADc.h"
#include <algorithm>
#include <cstring>
#include <vector>

CADc::CADc() = default;

CADc::~CADc()
{
    Free();
}

// Whatever the object held is freed first, so a failed Create leaves it empty; sizes below 1
// become 1.
int CADc::Create(HDC like, int width, int height)
{
    Free();
    width = std::max(1, width);
    height = std::max(1, height);
    HDC dc = ::CreateCompatibleDC(like);
    if (!dc) return 0;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top and pixel (x, y) sits at
    // m_bits[y * width + x].
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    // 32 bits with BI_RGB gives one DWORD per pixel, laid out as 0x00RRGGBB.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On failure the bitmap and context made here are deleted, since nothing else owns them yet.
    if (!dib || !bits) {
        if (dib) ::DeleteObject(dib);
        ::DeleteDC(dc);
        return 0;
    }
    // The context's original bitmap is kept so Free can select it back; a bitmap still selected
    // into a context cannot be deleted.
    m_oldBmp = ::SelectObject(dc, dib);
    m_dib = dib;
    m_bits = static_cast<DWORD*>(bits);
    m_width = width;
    m_height = height;
    // The CDc base takes the context; Free later deletes it through Delete.
    Attach(dc);
    return 1;
}

void CADc::Free()
{
    HDC dc = *this;
    // An object never created, or already freed, holds no context, so Free does nothing then.
    if (!dc) return;
    if (m_oldBmp) ::SelectObject(dc, m_oldBmp);
    if (m_dib) ::DeleteObject(m_dib);
    m_oldBmp = nullptr;
    m_dib = nullptr;
    m_bits = nullptr;
    m_width = m_height = 0;
    Delete();
}

// Strength scales the source first: with d = 100, s = 200, a = 128, scaled is 100, so add gives
// 200, subtract 0, multiply 39 and blend 127*100/256 + 128*100/256 = 49 + 50 = 99.
int CADc::Channel(Mode mode, int d, int s, int a)
{
    int scaled = a * s / 256;
    switch (mode) {
    case ModeAdd:
        return std::min(255, d + scaled);
    case ModeSubtract:
        return std::max(0, d - scaled);
    case ModeMultiply:
        return d * scaled / 256;
    case ModeBlend:
        return (255 - a) * d / 256 + a * scaled / 256;
    }
    return d;
}

int CADc::Combine(Mode mode, CADc const& source, int strength)
{
    if (!m_bits || !source.m_bits || source.m_width != m_width || source.m_height != m_height) return -1;
    // Clamped after the size check, so 300 acts as 255 and -5 as 0.
    strength = std::min(255, std::max(0, strength));
    // GDI may still hold drawing for either bitmap in its batch.
    ::GdiFlush();
    const int count = m_width * m_height;
    for (int i = 0; i < count; ++i) {
        // Only the colour bits of the source count; its top byte is masked off.
        DWORD s = source.m_bits[i] & 0xFFFFFF;
        // Black source pixels leave the destination alone for blend, add and subtract; multiply
        // has no such skip, so black there turns the destination black.
        if (mode == ModeBlend && s == 0) continue;
        if (mode == ModeAdd || mode == ModeSubtract) {
            if (s == 0) continue;  // adds or takes away nothing
        }
        DWORD d = m_bits[i];
        int b = Channel(mode, d & 0xFF, s & 0xFF, strength);
        int g = Channel(mode, (d >> 8) & 0xFF, (s >> 8) & 0xFF, strength);
        int r = Channel(mode, (d >> 16) & 0xFF, (s >> 16) & 0xFF, strength);
        // The destination's top byte is not carried over: each written pixel is 0x00RRGGBB.
        m_bits[i] = static_cast<DWORD>(r << 16 | g << 8 | b);
    }
    return 0;
}

COLORREF CADc::PixelAt(int x, int y) const
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    ::GdiFlush();
    DWORD v = m_bits[y * m_width + x];
    // The DIB's 0x00RRGGBB order is swapped into COLORREF order by RGB.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

HRGN CADc::CreateRegion(COLORREF key) const
{
    if (!m_bits) return nullptr;
    ::GdiFlush();
    // The key goes from COLORREF order into the DIB's 0x00RRGGBB so it compares directly with
    // masked pixels.
    const DWORD k = static_cast<DWORD>(GetRValue(key)) << 16 | GetGValue(key) << 8 | GetBValue(key);
    std::vector<RECT> rects;
    for (int y = 0; y < m_height; ++y) {
        const DWORD* row = m_bits + y * m_width;
        int x = 0;
        // Each row yields one rectangle per run of non-key pixels: with key K, the row K A A K B
        // gives {1, y, 3, y+1} and {4, y, 5, y+1}.
        while (x < m_width) {
            while (x < m_width && (row[x] & 0xFFFFFF) == k) ++x;
            if (x >= m_width) break;
            int start = x;
            while (x < m_width && (row[x] & 0xFFFFFF) != k) ++x;
            rects.push_back(RECT{start, y, x, y + 1});
        }
    }
    // RGNDATA is a header followed by the rectangles; with none, the header alone describes an
    // empty region.
    std::vector<char> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    RGNDATA* rgn = reinterpret_cast<RGNDATA*>(data.data());
    rgn->rdh.dwSize = sizeof(RGNDATAHEADER);
    rgn->rdh.iType = RDH_RECTANGLES;
    rgn->rdh.nCount = static_cast<DWORD>(rects.size());
    rgn->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    rgn->rdh.rcBound = RECT{0, 0, m_width, m_height};
    if (!rects.empty()) std::memcpy(rgn->Buffer, rects.data(), rects.size() * sizeof(RECT));
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), rgn);
}

HRGN CADc::SetWindowRegion(HWND window, COLORREF key) const
{
    HRGN mine = CreateRegion(key);
    // With no region or no window, the region (or null) is returned as is.
    if (!mine || !window) return mine;
    HRGN given = ::CreateRectRgn(0, 0, 0, 0);
    // SetWindowRgn takes ownership of the handle it is given, so it gets a copy and mine stays the
    // caller's; if the copy or the call fails, the copy is deleted here and mine is still
    // returned.
    if (given && ::CombineRgn(given, mine, nullptr, RGN_COPY) != ERROR && ::SetWindowRgn(window, given, TRUE))
        return mine;
    if (given) ::DeleteObject(given);
    return mine;
}
