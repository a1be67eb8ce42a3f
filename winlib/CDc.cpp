// The drawing context: text, shapes, gradients, bitmaps, tiling and memory contexts.
#include "winlib/CDc.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>
#include <vector>
#include "base/CString.h"
#include "base/ShiftJis.h"
#include "winlib/CBmp.h"
#include "winlib/CWnd.h"
#include "winlib/GdiOwner.h"
#include "winlib/resource.h"

namespace {

const int kTextBuf = 1024;
const int kPatternLimit = 128;  // bitmaps under this size in both axes tile through a pattern brush
const int kStripLimit = 16384;  // widest gradient painted through one pattern strip
const int kBandLimit = 64;      // more colour bands than this across columns use the strip

// CDc and CClipRgn keep raw handles (their fields are part of the library's interface); what they
// own is counted as the handle owners count theirs, so the leak tests see it too.
void CountOwned(OwnedKind kind, const void* handle, long delta)
{
    // Only real handles are counted, so a failed creation leaves the counts unchanged.
    if (handle) OwnerCountAdd(kind, delta);
}

HMODULE ThisModule()
{
    // Finds the module that holds this code without adding a reference to it, so nothing has to be
    // freed later.
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

// The 8x8 one-bit checkerboard, top-left pixel set. Taken from the library's resources; built
// in place when a module linking the library statically doesn't carry them.
HBITMAP LoadChecker()
{
    HBITMAP bmp = ::LoadBitmapA(ThisModule(), MAKEINTRESOURCEA(IDB_CHECKER));
    if (bmp) return bmp;
    static const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    return ::CreateBitmap(8, 8, 1, 1, rows);
}

// Length of the formatted text in the buffer; when the result was cut, a lead byte whose
// trail byte fell off is dropped too.
int FinishNarrow(char* buf, int written)
{
    buf[kTextBuf - 1] = '\0';
    int len = static_cast<int>(std::strlen(buf));
    // vsnprintf returns the full length it wanted. A result of 1024 or more, or an error, means
    // the buffer holds cut text, and SjisCutWhole gives its length.
    if (written >= 0 && written < kTextBuf) return len;
    return SjisCutWhole(buf, len);
}

int FinishWide(wchar_t* buf, int written)
{
    buf[kTextBuf - 1] = L'\0';
    int len = static_cast<int>(std::wcslen(buf));
    if (written >= 0 && written < kTextBuf) return len;
    // A high surrogate (0xD800-0xDBFF) at the end lost its low half to the cut and is dropped. For
    // example, 1023 units ending in one leave 1022.
    if (len > 0 && buf[len - 1] >= 0xD800 && buf[len - 1] <= 0xDBFF) buf[--len] = L'\0';
    return len;
}

// Reduces a tiling phase to the offset in (-size, 0] where the first tile starts.
int ReducePhase(int phase, int size)
{
    // Example: phase 5 with size 8 gives r 5 and an offset of -3. Phase -3 gives the same result,
    // and phase 0 or 8 gives 0.
    int r = phase % size;
    if (r < 0) r += size;
    return r == 0 ? 0 : r - size;
}

void CALLBACK InvertPoint(int x, int y, LPARAM param)
{
    // LineDDA calls this once for each point of the line, with the DC passed through param; each
    // call inverts that point's one-pixel rectangle.
    RECT rc = {x, y, x + 1, y + 1};
    ::InvertRect(reinterpret_cast<HDC>(param), &rc);
}

}  // namespace

// ---- life cycle ----

CDc::CDc() = default;

CDc::CDc(HDC dc) : m_dc(dc) {}

CDc::~CDc()
{
    Release();
}

void CDc::ReleaseObjects()
{
    // The DC's original font goes back before the owned font is deleted, because a font should not
    // be deleted while it is selected.
    if (m_oldFont && m_dc) ::SelectObject(m_dc, m_oldFont);
    m_oldFont = nullptr;
    CountOwned(OwnedKind::GdiObject, m_font, -1);
    if (m_font) ::DeleteObject(m_font);
    m_font = nullptr;
    // The original bitmap goes back first: a bitmap still selected can't be deleted, and one
    // handed out by GetBmpAndDetach becomes free for its new owner.
    if (m_oldBmp && m_dc) ::SelectObject(m_dc, m_oldBmp);
    m_oldBmp = nullptr;
    CountOwned(OwnedKind::GdiObject, m_bmp, -1);
    if (m_bmp) ::DeleteObject(m_bmp);
    m_bmp = nullptr;
}

void CDc::Release()
{
    ReleaseObjects();
    // Only a DC this object created is deleted; a borrowed DC stays with its owner and stays in
    // m_dc.
    if (m_ownsDc && m_dc) {
        CountOwned(OwnedKind::Dc, m_dc, -1);
        ::DeleteDC(m_dc);
    }
    if (m_ownsDc) m_dc = nullptr;
    m_ownsDc = false;
}

void CDc::Delete()
{
    // Unlike Release, this deletes whatever DC is held; only an owned one is taken off the count.
    ReleaseObjects();
    if (m_ownsDc) CountOwned(OwnedKind::Dc, m_dc, -1);
    if (m_dc) ::DeleteDC(m_dc);
    m_dc = nullptr;
    m_ownsDc = false;
}

HDC CDc::Detach()
{
    HDC dc = m_dc;
    // The caller takes the DC and, if it was owned, the duty to delete it.
    if (m_ownsDc) CountOwned(OwnedKind::Dc, m_dc, -1);
    m_dc = nullptr;
    m_ownsDc = false;
    return dc;
}

HBITMAP CDc::GetBmpAndDetach()
{
    HBITMAP bmp = m_bmp;
    // The bitmap stays selected in the DC; it and its count pass to the caller.
    CountOwned(OwnedKind::GdiObject, m_bmp, -1);
    m_bmp = nullptr;
    return bmp;
}

// ---- text ----

void CDc::TextOutNarrow(int x, int y, HFONT font, bool disabled, char const* text, int length)
{
    // A length of zero or less draws nothing. The font is selected only for this call. With
    // disabled set, DST_TEXT with DSS_DISABLED draws the text embossed, as in a disabled control.
    if (!m_dc || length <= 0) return;
    gdi::Select sel(m_dc, font);
    if (disabled)
        ::DrawStateA(m_dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text), static_cast<WPARAM>(length), x, y, 0, 0,
                     DST_TEXT | DSS_DISABLED);
    else
        ::TextOutA(m_dc, x, y, text, length);
}

void CDc::TextOutFormatted(int x, int y, HFONT font, bool disabled, char const* format, va_list args)
{
    if (!format) return;
    char buf[kTextBuf];
    int written = std::vsnprintf(buf, sizeof buf, format, args);
    // On a formatting error the text is empty, and TextOutNarrow then draws nothing.
    if (written < 0) buf[0] = '\0';
    TextOutNarrow(x, y, font, disabled, buf, FinishNarrow(buf, written));
}

void CDc::TextOutWide(int x, int y, bool disabled, wchar_t const* format, va_list args)
{
    if (!format || !m_dc) return;
    wchar_t buf[kTextBuf];
    // _vsnwprintf returns a negative value when the text doesn't fit and may leave the buffer
    // unterminated; FinishWide adds the terminator. A negative result with an empty buffer is
    // treated as a plain error.
    int written = ::_vsnwprintf(buf, kTextBuf, format, args);
    if (written < 0 && buf[0] == L'\0') return;
    int len = FinishWide(buf, written);
    if (len <= 0) return;
    if (disabled)
        ::DrawStateW(m_dc, nullptr, nullptr, reinterpret_cast<LPARAM>(buf), static_cast<WPARAM>(len), x, y, 0, 0,
                     DST_TEXT | DSS_DISABLED);
    else
        ::TextOutW(m_dc, x, y, buf, len);
}

void CDc::Text(int x, int y, SWFont const* font, char const* format, ...)
{
    // A font made from font for this call only, held by f while the text is drawn.
    gdi::Font f(CCreateFontIndirect(font));
    va_list args;
    va_start(args, format);
    TextOutFormatted(x, y, f.Get(), false, format, args);
    va_end(args);
}

void CDc::Text(int x, int y, int height, int weight, int italic, int underline, int strikeOut, int /*ignored*/,
               char const* face, char const* format, ...)
{
    gdi::Font f(CCreateFont(height, weight, italic, underline, strikeOut, face, SHIFTJIS_CHARSET));
    va_list args;
    va_start(args, format);
    TextOutFormatted(x, y, f.Get(), false, format, args);
    va_end(args);
}

void CDc::Text(int x, int y, char const* format, ...)
{
    va_list args;
    va_start(args, format);
    TextOutFormatted(x, y, nullptr, false, format, args);
    va_end(args);
}

void CDc::TextD(int x, int y, SWFont const* font, char const* format, ...)
{
    gdi::Font f(CCreateFontIndirect(font));
    va_list args;
    va_start(args, format);
    TextOutFormatted(x, y, f.Get(), true, format, args);
    va_end(args);
}

void CDc::TextD(int x, int y, int height, int weight, int italic, int underline, int strikeOut, int /*ignored*/,
                char const* face, char const* format, ...)
{
    gdi::Font f(CCreateFont(height, weight, italic, underline, strikeOut, face, SHIFTJIS_CHARSET));
    va_list args;
    va_start(args, format);
    TextOutFormatted(x, y, f.Get(), true, format, args);
    va_end(args);
}

void CDc::TextD(int x, int y, char const* format, ...)
{
    va_list args;
    va_start(args, format);
    TextOutFormatted(x, y, nullptr, true, format, args);
    va_end(args);
}

void CDc::TextW(int x, int y, wchar_t const* format, ...)
{
    va_list args;
    va_start(args, format);
    TextOutWide(x, y, false, format, args);
    va_end(args);
}

void CDc::TextWD(int x, int y, wchar_t const* format, ...)
{
    va_list args;
    va_start(args, format);
    TextOutWide(x, y, true, format, args);
    va_end(args);
}

void CDc::TextDir(int x, int y, char const* text)
{
    if (!text) return;
    // The text is drawn as it is, with no format processing, so '%' needs no escaping.
    TextOutNarrow(x, y, nullptr, false, text, static_cast<int>(std::strlen(text)));
}

void CDc::TextWDir(int x, int y, wchar_t const* text)
{
    if (!text || !m_dc) return;
    int len = static_cast<int>(std::wcslen(text));
    if (len > 0) ::TextOutW(m_dc, x, y, text, len);
}

int CDc::SetBkMode(int transparent)
{
    return ::SetBkMode(m_dc, transparent ? TRANSPARENT : OPAQUE);
}

COLORREF CDc::SetTextCol(COLORREF colour)
{
    return ::SetTextColor(m_dc, colour);
}

COLORREF CDc::SetBkCol(COLORREF colour)
{
    return ::SetBkColor(m_dc, colour);
}

// ---- bitmaps ----

void CDc::BlitBmp(int x, int y, int width, int height, HBITMAP bmp, int srcX, int srcY, int srcWidth, int srcHeight)
{
    if (!bmp || !m_dc) return;
    gdi::MemDc mem(m_dc);
    gdi::Select sel(mem.Get(), bmp);
    if (!sel.Ok()) return;
    // Equal sizes copy pixel for pixel. Otherwise StretchBlt runs with COLORONCOLOR, which drops
    // lines instead of blending them.
    if (width == srcWidth && height == srcHeight) {
        ::BitBlt(m_dc, x, y, width, height, mem.Get(), srcX, srcY, SRCCOPY);
        return;
    }
    int oldMode = ::SetStretchBltMode(m_dc, COLORONCOLOR);
    ::StretchBlt(m_dc, x, y, width, height, mem.Get(), srcX, srcY, srcWidth, srcHeight, SRCCOPY);
    // SetStretchBltMode returns 0 on failure, and then there is no old mode to put back.
    if (oldMode) ::SetStretchBltMode(m_dc, oldMode);
}

void CDc::DrawBmp(int x, int y, int width, int height, HBITMAP bmp, int srcX, int srcY, int srcWidth, int srcHeight)
{
    BlitBmp(x, y, width, height, bmp, srcX, srcY, srcWidth, srcHeight);
}

void CDc::DrawBmp(int x, int y, int width, int height, HBITMAP bmp)
{
    SIZE sz = CGetBmpSize(bmp);
    BlitBmp(x, y, width, height, bmp, 0, 0, sz.cx, sz.cy);
}

void CDc::DrawBmp(int x, int y, HBITMAP bmp)
{
    SIZE sz = CGetBmpSize(bmp);
    BlitBmp(x, y, sz.cx, sz.cy, bmp, 0, 0, sz.cx, sz.cy);
}

void CDc::DrawBmp(int x, int y, HBITMAP bmp, int srcX, int srcY, int srcWidth, int srcHeight)
{
    BlitBmp(x, y, srcWidth, srcHeight, bmp, srcX, srcY, srcWidth, srcHeight);
}

void CDc::DrawBmpNoScale(int x, int y, int width, int height, HBITMAP bmp, int srcX, int srcY)
{
    BlitBmp(x, y, width, height, bmp, srcX, srcY, width, height);
}

void CDc::DrawTransBmp(int x, int y, int width, int height, HBITMAP bmp, COLORREF transparent)
{
    if (!bmp || !m_dc) return;
    SIZE sz = CGetBmpSize(bmp);
    // CNoColor means there is no transparent colour, so the whole bitmap is stretched plainly.
    if (transparent == CNoColor) {
        BlitBmp(x, y, width, height, bmp, 0, 0, sz.cx, sz.cy);
        return;
    }
    // TransparentBlt stretches the whole bitmap to width by height and leaves out pixels of the
    // transparent colour. Only the colour's RGB bytes are compared, since its top byte is cleared.
    gdi::MemDc mem(m_dc);
    gdi::Select sel(mem.Get(), bmp);
    if (!sel.Ok()) return;
    ::TransparentBlt(m_dc, x, y, width, height, mem.Get(), 0, 0, sz.cx, sz.cy, transparent & 0x00FFFFFF);
}

void CDc::DrawTransBmp(int x, int y, HBITMAP bmp, COLORREF transparent)
{
    SIZE sz = CGetBmpSize(bmp);
    // Draws the whole bitmap at its own size.
    DrawTransBmpNoScale(x, y, sz.cx, sz.cy, bmp, transparent, 0, 0);
}

void CDc::DrawTransBmpNoScale(int x, int y, int width, int height, HBITMAP bmp, COLORREF transparent, int srcX,
                              int srcY)
{
    if (!bmp || !m_dc) return;
    if (transparent == CNoColor) {
        BlitBmp(x, y, width, height, bmp, srcX, srcY, width, height);
        return;
    }
    gdi::MemDc mem(m_dc);
    gdi::Select sel(mem.Get(), bmp);
    if (!sel.Ok()) return;
    ::TransparentBlt(m_dc, x, y, width, height, mem.Get(), srcX, srcY, width, height, transparent & 0x00FFFFFF);
}

void CDc::DrawTileBmp(int x, int y, int right, int bottom, HBITMAP bmp, int phaseX, int phaseY)
{
    // right and bottom are the width and height of the area; they are added to x and y.
    if (!bmp || !m_dc || right <= 0 || bottom <= 0) return;
    SIZE sz = CGetBmpSize(bmp);
    if (sz.cx <= 0 || sz.cy <= 0) return;
    // Where the first tile starts; every later one follows at whole tile sizes.
    int startX = x + ReducePhase(phaseX, sz.cx);
    int startY = y + ReducePhase(phaseY, sz.cy);
    int endX = x + right, endY = y + bottom;

    if (sz.cx < kPatternLimit && sz.cy < kPatternLimit) {
        gdi::Brush brush(::CreatePatternBrush(bmp));
        if (brush) {
            // Anchor the brush at the first tile (brush origins are in device units) so the
            // fill shows exactly the tile-by-tile picture wherever the area starts.
            POINT org = {startX, startY};
            ::LPtoDP(m_dc, &org, 1);
            // The origin is reduced into the tile size. For example, an 8-pixel tile whose first
            // tile starts at device x -3 gives a brush origin of 5, which is the same place in the
            // repeat.
            org.x %= sz.cx;
            if (org.x < 0) org.x += sz.cx;
            org.y %= sz.cy;
            if (org.y < 0) org.y += sz.cy;
            POINT oldOrg;
            ::SetBrushOrgEx(m_dc, org.x, org.y, &oldOrg);
            {
                gdi::Select sel(m_dc, brush.Get());
                ::PatBlt(m_dc, x, y, right, bottom, PATCOPY);
            }
            ::SetBrushOrgEx(m_dc, oldOrg.x, oldOrg.y, nullptr);
            return;
        }
    }

    gdi::MemDc mem(m_dc);
    gdi::Select sel(mem.Get(), bmp);
    if (!sel.Ok()) return;
    // Each tile is clipped to the area, and the source is offset to match. With x 0, startX -3 and
    // 8-pixel tiles, the first copy fills x 0 to 4 from source columns 3 to 7.
    for (int ty = startY; ty < endY; ty += sz.cy) {
        int top = ty < y ? y : ty;
        int bot = ty + sz.cy > endY ? endY : ty + sz.cy;
        for (int tx = startX; tx < endX; tx += sz.cx) {
            int left = tx < x ? x : tx;
            int rgt = tx + sz.cx > endX ? endX : tx + sz.cx;
            ::BitBlt(m_dc, left, top, rgt - left, bot - top, mem.Get(), left - tx, top - ty, SRCCOPY);
        }
    }
}

void CDc::DrawTileBmp(int x, int y, int right, int bottom, HBITMAP bmp, int tileWidth, int tileHeight, int phaseX,
                      int phaseY)
{
    // Each tile here is the whole bitmap stretched to tileWidth by tileHeight.
    if (!bmp || !m_dc || right <= 0 || bottom <= 0 || tileWidth <= 0 || tileHeight <= 0) return;
    SIZE sz = CGetBmpSize(bmp);
    if (sz.cx <= 0 || sz.cy <= 0) return;
    gdi::MemDc mem(m_dc);
    gdi::Select sel(mem.Get(), bmp);
    if (!sel.Ok()) return;
    int startX = x + ReducePhase(phaseX, tileWidth);
    int startY = y + ReducePhase(phaseY, tileHeight);
    int endX = x + right, endY = y + bottom;
    // Edge tiles are clipped by the DC rather than by shrinking the source, so a cut tile shows
    // exactly the pixels of the whole stretched tile.
    gdi::SavedState saved(m_dc);
    ::IntersectClipRect(m_dc, x, y, endX, endY);
    ::SetStretchBltMode(m_dc, COLORONCOLOR);
    for (int ty = startY; ty < endY; ty += tileHeight)
        for (int tx = startX; tx < endX; tx += tileWidth)
            ::StretchBlt(m_dc, tx, ty, tileWidth, tileHeight, mem.Get(), 0, 0, sz.cx, sz.cy, SRCCOPY);
}

void CDc::DrawImageList(int x, int y, HIMAGELIST list, int index, int overlay, UINT style)
{
    // overlay is turned into the overlay bits of the style by INDEXTOOVERLAYMASK.
    if (!list || !m_dc) return;
    ::ImageList_Draw(list, index, m_dc, x, y, style | INDEXTOOVERLAYMASK(overlay));
}

void CDc::DrawEdge(int x, int y, int width, int height, int inner, int outer)
{
    // For inner and outer, 1 means raised, 2 means sunken and any other value means none. If both
    // are none, nothing is drawn.
    UINT edge = 0;
    if (outer == 1)
        edge |= BDR_RAISEDOUTER;
    else if (outer == 2)
        edge |= BDR_SUNKENOUTER;
    if (inner == 1)
        edge |= BDR_RAISEDINNER;
    else if (inner == 2)
        edge |= BDR_SUNKENINNER;
    if (!edge || !m_dc) return;
    RECT rc = {x, y, x + width, y + height};
    ::DrawEdge(m_dc, &rc, edge, BF_RECT);
}

void CDc::PaintDeskTop(HWND window)
{
    if (!m_dc || !window) return;
    RECT client;
    ::GetClientRect(window, &client);
    // If the window or any of its ancestors is layered, the area is filled black instead of
    // showing the desktop.
    for (HWND w = window; w; w = ::GetAncestor(w, GA_PARENT)) {
        if (::GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED) {
            Fill(0, 0, client.right, client.bottom, RGB(0, 0, 0));
            return;
        }
    }
    // If PaintDesktop fails, the screen under the window's client area is copied instead, and the
    // window is then invalidated without erasing.
    if (::PaintDesktop(m_dc)) return;
    POINT origin = {0, 0};
    ::ClientToScreen(window, &origin);
    HWND desktop = ::GetDesktopWindow();
    gdi::WindowDc screen(desktop);
    if (screen) ::BitBlt(m_dc, 0, 0, client.right, client.bottom, screen.Get(), origin.x, origin.y, SRCCOPY);
    ::InvalidateRect(window, nullptr, FALSE);
}

// ---- shapes ----

void CDc::Fill(int x, int y, int width, int height, COLORREF colour)
{
    if (!m_dc) return;
    gdi::Brush brush(CCreateBrush(colour));
    RECT rc = {x, y, x + width, y + height};
    // The fill happens only if the brush was made.
    if (brush) ::FillRect(m_dc, &rc, brush.Get());
}

void CDc::FillEx(int x, int y, int width, int height, COLORREF colour1, COLORREF colour2)
{
    if (!m_dc || width <= 0 || height <= 0) return;
    // A brush from a monochrome bitmap paints 0 bits in the text colour and 1 bits in the
    // background colour. colour1 therefore lands on the set pixels and colour2 between them. Both
    // DC colours are restored afterwards.
    gdi::Bitmap checker(LoadChecker());
    if (!checker) return;
    gdi::Brush brush(::CreatePatternBrush(checker.Get()));
    if (!brush) return;
    COLORREF oldBk = ::SetBkColor(m_dc, colour1);
    COLORREF oldText = ::SetTextColor(m_dc, colour2);
    {
        gdi::Select sel(m_dc, brush.Get());
        ::PatBlt(m_dc, x, y, width, height, PATCOPY);
    }
    ::SetTextColor(m_dc, oldText);
    ::SetBkColor(m_dc, oldBk);
}

void CDc::Gradation(int x, int y, int width, int height, COLORREF from, COLORREF to, int horizontal)
{
    if (!m_dc || width <= 0 || height <= 0) return;
    // n is the number of lines across the gradient: columns when horizontal, rows otherwise.
    const int n = horizontal ? width : height;
    // There are n - 1 steps, so the last line is exactly to; a single line avoids dividing by
    // zero. Example: n 3 from 0 to 10 gives 0, 5, 10, while truncation makes n 4 give 0, 3, 6, 10.
    const int div = n > 1 ? n - 1 : 1;
    const int r0 = GetRValue(from), g0 = GetGValue(from), b0 = GetBValue(from);
    const int dr = GetRValue(to) - r0, dg = GetGValue(to) - g0, db = GetBValue(to) - b0;
    auto colourOf = [&](int i) { return RGB(r0 + i * dr / div, g0 + i * dg / div, b0 + i * db / div); };

    // Neighbouring lines of one colour are painted together as one band. A colour can change at
    // most 3 x 255 times, so a long gradient needs few bands; only many narrow columns (a
    // colourful horizontal gradient) make many, and those go through one pattern strip instead.
    int bands = 1;
    // Counting stops once it passes kBandLimit, because only whether the limit is exceeded
    // matters.
    for (int i = 1; i < n && bands <= kBandLimit; ++i)
        if (colourOf(i) != colourOf(i - 1)) ++bands;
    // The strip may refuse (too wide, out of memory, or no brush made); the bands below then paint
    // the gradient. Vertical gradients always use bands.
    if (horizontal && bands > kBandLimit && GradationStrip(x, y, width, height, n, colourOf)) return;

    // The stock DC brush is recoloured for each band, so no brush is created per band; its
    // original colour is restored at the end.
    gdi::Select sel(m_dc, ::GetStockObject(DC_BRUSH));
    const COLORREF oldBrushColour = ::GetDCBrushColor(m_dc);
    int start = 0;
    COLORREF colour = colourOf(0);
    for (int i = 1; i <= n; ++i) {
        const COLORREF next = i < n ? colourOf(i) : colour;
        if (i < n && next == colour) continue;
        ::SetDCBrushColor(m_dc, colour);
        if (horizontal)
            ::PatBlt(m_dc, x + start, y, i - start, height, PATCOPY);
        else
            ::PatBlt(m_dc, x, y + start, width, i - start, PATCOPY);
        start = i;
        colour = next;
    }
    ::SetDCBrushColor(m_dc, oldBrushColour);
}

template <typename ColourOf> bool CDc::GradationStrip(int x, int y, int width, int height, int n, ColourOf colourOf)
{
    // Wider than kStripLimit: the caller falls back to bands.
    if (n > kStripLimit) return false;
    std::vector<uint32_t> packed;
    const size_t headerUnits = sizeof(BITMAPINFOHEADER) / sizeof(uint32_t);
    try {
        // The header and pixels share one buffer because CreateDIBPatternBrushPt takes a packed
        // DIB: the header followed directly by the pixels, with no colour table for 32-bit BI_RGB.
        packed.assign(headerUnits + static_cast<size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
    h->biSize = sizeof *h;
    h->biWidth = n;
    // The negative height makes a top-down bitmap one row high and n pixels wide. The brush
    // therefore repeats every n pixels across and is the same on every row.
    h->biHeight = -1;
    h->biPlanes = 1;
    h->biBitCount = 32;
    h->biCompression = BI_RGB;
    for (int i = 0; i < n; ++i) {
        const COLORREF c = colourOf(i);
        // 32-bit BI_RGB pixels hold blue in the low byte and red in bits 16-23, the reverse of a
        // COLORREF.
        packed[headerUnits + static_cast<size_t>(i)] =
            static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 | GetBValue(c);
    }
    gdi::Brush brush(::CreateDIBPatternBrushPt(packed.data(), DIB_RGB_COLORS));
    if (!brush) return false;
    // The strip starts at the area's first column; brush origins are in device units.
    POINT org = {x, y};
    ::LPtoDP(m_dc, &org, 1);
    // The origin is reduced into 0..n-1 so that the area's first column shows the strip's first
    // pixel; for example, device x 10 with n 300 gives 10.
    POINT oldOrg;
    ::SetBrushOrgEx(m_dc, ((org.x % n) + n) % n, 0, &oldOrg);
    {
        gdi::Select sel(m_dc, brush.Get());
        ::PatBlt(m_dc, x, y, width, height, PATCOPY);
    }
    ::SetBrushOrgEx(m_dc, oldOrg.x, oldOrg.y, nullptr);
    return true;
}

void CDc::Line(int x1, int y1, int x2, int y2, COLORREF colour, int penWidth)
{
    if (!m_dc) return;
    gdi::Pen pen(::CreatePen(PS_SOLID, penWidth, colour));
    if (!pen) return;
    gdi::Select sel(m_dc, pen.Get());
    ::MoveToEx(m_dc, x1, y1, nullptr);
    ::LineTo(m_dc, x2, y2);
}

void CDc::Box(int x, int y, int width, int height, COLORREF colour, int penWidth)
{
    if (!m_dc || width <= 0 || height <= 0) return;
    gdi::Pen pen(::CreatePen(PS_SOLID, penWidth, colour));
    if (!pen) return;
    gdi::Select sel(m_dc, pen.Get());
    // The right and bottom lines lie inside the area: a width of 10 at x 0 puts the right edge at
    // column 9.
    const int right = x + width - 1, bottom = y + height - 1;
    ::MoveToEx(m_dc, x, y, nullptr);
    ::LineTo(m_dc, right, y);
    ::LineTo(m_dc, right, bottom);
    ::LineTo(m_dc, x, bottom);
    ::LineTo(m_dc, x, y);
}

void CDc::Poly(POINT const* points, int count, COLORREF colour)
{
    // Fewer than two points draw nothing.
    if (!m_dc || !points || count < 2) return;
    gdi::Pen pen(::CreatePen(PS_SOLID, 1, colour));
    gdi::Brush brush(CCreateBrush(colour));
    if (!pen || !brush) return;
    gdi::Select selPen(m_dc, pen.Get());
    gdi::Select selBrush(m_dc, brush.Get());
    // Pen and brush share the colour, so the outline matches the fill. WINDING also fills parts
    // that a self-crossing outline encloses twice.
    int oldMode = ::SetPolyFillMode(m_dc, WINDING);
    ::Polygon(m_dc, points, count);
    if (oldMode) ::SetPolyFillMode(m_dc, oldMode);
}

void CDc::PolyLine(POINT const* points, int count, COLORREF colour, int penWidth)
{
    if (!m_dc || !points || count < 2) return;
    gdi::Pen pen(::CreatePen(PS_SOLID, penWidth, colour));
    if (!pen) return;
    gdi::Select sel(m_dc, pen.Get());
    ::Polyline(m_dc, points, count);
}

void CDc::FocusRect(int x, int y, int width, int height)
{
    if (!m_dc) return;
    RECT rc = {x, y, x + width, y + height};
    ::DrawFocusRect(m_dc, &rc);
}

void CDc::DragBox(int x, int y, int width, int height)
{
    // Two nested focus rectangles give a two-pixel frame. Focus rectangles are drawn by XOR, so a
    // second call with the same box erases it.
    FocusRect(x, y, width, height);
    FocusRect(x + 1, y + 1, width - 2, height - 2);
}

void CDc::InvertLine(int x1, int y1, int x2, int y2)
{
    // Every pixel of the line is inverted, so drawing the same line again restores it.
    if (!m_dc) return;
    ::LineDDA(x1, y1, x2, y2, InvertPoint, reinterpret_cast<LPARAM>(m_dc));
}

// ---- fonts ----

void CDc::SetCurFont(HFONT font)
{
    if (!font || !m_dc) return;
    HGDIOBJ old = ::SelectObject(m_dc, font);
    // If selection fails, the font is not taken.
    if (!old || old == HGDI_ERROR) return;
    // Only the first replaced font is kept, so ReleaseObjects restores the DC's own font however
    // many fonts were set.
    if (!m_oldFont) m_oldFont = static_cast<HFONT>(old);
    // Setting the font already owned changes nothing. Otherwise the previously owned font, now
    // deselected, is deleted and this font becomes owned.
    if (m_font == font) return;
    CountOwned(OwnedKind::GdiObject, m_font, -1);
    if (m_font) ::DeleteObject(m_font);
    CountOwned(OwnedKind::GdiObject, font, +1);
    m_font = font;
}

void CDc::SetCurFont(SWFont* font)
{
    if (!font || !m_dc) return;
    HFONT made = CCreateFontIndirect(font);
    if (!made) return;
    SetCurFont(made);
    if (m_font != made) ::DeleteObject(made);  // selecting failed: nothing took it
}

void CDc::SetWindowCurFont(CWnd* window)
{
    if (!window || !m_dc) return;
    HFONT font = window->GetFont();
    if (!font) return;
    HGDIOBJ old = ::SelectObject(m_dc, font);
    if (!old || old == HGDI_ERROR) return;
    if (!m_oldFont) m_oldFont = static_cast<HFONT>(old);
    CountOwned(OwnedKind::GdiObject, m_font, -1);
    // The previously owned font is deleted unless it is the window's own. After this no font is
    // owned, but m_oldFont still brings the original back.
    if (m_font && m_font != font) ::DeleteObject(m_font);
    m_font = nullptr;  // the window keeps its font
}

HFONT CDc::GetFont() const
{
    return m_dc ? static_cast<HFONT>(::GetCurrentObject(m_dc, OBJ_FONT)) : nullptr;
}

// ---- memory contexts ----

int CDc::CreateCompatible(CDc const& other)
{
    // Any DC and objects held before are released first.
    Release();
    HDC dc = ::CreateCompatibleDC(other.m_dc);
    if (!dc) return 0;
    m_dc = dc;
    m_ownsDc = true;
    CountOwned(OwnedKind::Dc, dc, +1);
    return 1;
}

int CDc::CreateCompatibleBmp(CDc const& other, int width, int height)
{
    if (!CreateCompatible(other)) return 0;
    // Sizes below 1 become 1. The bitmap is made compatible with the other DC rather than the new
    // memory DC, whose default bitmap is one-bit monochrome.
    HBITMAP bmp = ::CreateCompatibleBitmap(other.m_dc, width < 1 ? 1 : width, height < 1 ? 1 : height);
    if (!bmp) {
        // On failure the new DC is deleted and the object holds nothing.
        Delete();
        return 0;
    }
    // The memory DC's default bitmap is kept so it can be selected back before m_bmp is deleted.
    m_oldBmp = static_cast<HBITMAP>(::SelectObject(m_dc, bmp));
    m_bmp = bmp;
    CountOwned(OwnedKind::GdiObject, bmp, +1);
    return 1;
}

void CDc::Copy(CDc const& source, int width, int height)
{
    Copy(source, 0, 0, width, height);
}

void CDc::Copy(CDc const& source, int x, int y, int width, int height)
{
    // Copies from the source's top-left corner.
    if (!m_dc || !source.m_dc) return;
    ::BitBlt(m_dc, x, y, width, height, source.m_dc, 0, 0, SRCCOPY);
}

// ---- paint and clip ----

CPaintDc::CPaintDc(HWND window) : m_wnd(window)
{
    // Zeroed first, so a failed BeginPaint leaves hdc null and the destructor skips EndPaint.
    std::memset(&m_ps, 0, sizeof m_ps);
    Attach(::BeginPaint(window, &m_ps));
}

CPaintDc::~CPaintDc()
{
    // Fonts go back while the paint DC is still ours; after EndPaint it belongs to the system.
    Release();
    if (m_ps.hdc) ::EndPaint(m_wnd, &m_ps);
    // Detaching leaves the base destructor no DC to touch.
    Detach();
}

CClipRgn::CClipRgn(CDc& dc, int x, int y, int width, int height)
    : m_rgn(::CreateRectRgn(x, y, x + width, y + height)), m_dc(dc)
{
    CountOwned(OwnedKind::GdiObject, m_rgn, +1);
    // SelectClipRgn uses a copy of the region, so the region is still this object's to delete.
    if (m_rgn && m_dc) ::SelectClipRgn(m_dc, m_rgn);
}

CClipRgn::~CClipRgn()
{
    // Removes all clipping from the DC rather than restoring an earlier clip region.
    if (m_dc) ::SelectClipRgn(m_dc, nullptr);
    CountOwned(OwnedKind::GdiObject, m_rgn, -1);
    if (m_rgn) ::DeleteObject(m_rgn);
}

// ---- text measures ----

int CGetTextH(HDC dc)
{
    TEXTMETRICA tm;
    if (!::GetTextMetricsA(dc, &tm)) return 0;
    // The line spacing is the character height plus the font's external leading; 0 is returned
    // when the metrics can't be read.
    return tm.tmHeight + tm.tmExternalLeading;
}

int CGetTextWH(HDC dc)
{
    TEXTMETRICW tm;
    if (!::GetTextMetricsW(dc, &tm)) return 0;
    return tm.tmHeight + tm.tmExternalLeading;
}

int CGetTextW(HDC dc, CString const& text)
{
    SIZE sz = {0, 0};
    // The width in logical units of all the text's bytes; 0 on failure.
    if (!::GetTextExtentPoint32A(dc, text, text.GetLength(), &sz)) return 0;
    return sz.cx;
}

int CGetTextWW(HDC dc, CWString const& text)
{
    SIZE sz = {0, 0};
    const unsigned short* units = text;
    if (!::GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(units), text.GetLength(), &sz)) return 0;
    return sz.cx;
}
