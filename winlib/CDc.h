// Drawing contexts: CDc wraps an HDC with the text, shape, gradient and bitmap operations the
// library's controls and the program's views paint with; CPaintDc brackets BeginPaint/EndPaint
// and CClipRgn is a scoped rectangular clip.
#pragma once
#include <cstdarg>
#include <windows.h>
#include <commctrl.h>
#include "winlib/GroveWin.h"
#include "winlib/SWFont.h"

class CWnd;
class CString;
class CWString;

// The colour value that stands for "no colour" wherever a transparent colour is taken.
const COLORREF CNoColor = 0x01010101;

class GROVEWIN_API CDc
{
public:
    CDc();
    explicit CDc(HDC dc);
    // Puts the remembered font back and deletes the owned font and bitmap. A context that this
    // object made itself (CreateCompatible...) and that was neither Deleted nor Detached is
    // deleted too; any other context stays with its creator.
    virtual ~CDc();
    CDc(const CDc&) = delete;
    CDc& operator=(const CDc&) = delete;

    // Text at the top-left corner (x, y). printf forms format into a 1024-byte buffer; longer
    // results are cut at the last whole character that fits.
    virtual void Text(int x, int y, SWFont const* font, char const* format, ...);
    virtual void Text(int x, int y, int height, int weight, int italic, int underline, int strikeOut, int ignored,
                      char const* face, char const* format, ...);
    virtual void Text(int x, int y, char const* format, ...);
    // The same with the greyed, embossed look of disabled text.
    virtual void TextD(int x, int y, SWFont const* font, char const* format, ...);
    virtual void TextD(int x, int y, int height, int weight, int italic, int underline, int strikeOut, int ignored,
                       char const* face, char const* format, ...);
    virtual void TextD(int x, int y, char const* format, ...);
    // UTF-16 forms; formatting follows the Windows wide rules (%s takes a wide string).
    virtual void TextW(int x, int y, wchar_t const* format, ...);
    virtual void TextWD(int x, int y, wchar_t const* format, ...);
    // Text drawn as given: a percent sign is just a character.
    virtual void TextDir(int x, int y, char const* text);
    virtual void TextWDir(int x, int y, wchar_t const* text);

    virtual int SetBkMode(int transparent);        // non-zero TRANSPARENT, 0 OPAQUE; returns the old mode
    virtual COLORREF SetTextCol(COLORREF colour);  // returns the old colour
    virtual COLORREF SetBkCol(COLORREF colour);    // returns the old colour

    // Bitmaps; a null bitmap draws nothing. Equal sizes blit, others stretch (COLORONCOLOR).
    virtual void DrawBmp(int x, int y, int width, int height, HBITMAP bmp, int srcX, int srcY, int srcWidth,
                         int srcHeight);
    virtual void DrawBmp(int x, int y, int width, int height, HBITMAP bmp);
    virtual void DrawBmp(int x, int y, HBITMAP bmp);
    virtual void DrawBmp(int x, int y, HBITMAP bmp, int srcX, int srcY, int srcWidth, int srcHeight);
    virtual void DrawBmpNoScale(int x, int y, int width, int height, HBITMAP bmp, int srcX, int srcY);
    // Tiles the bitmap over [x, x + right) x [y, y + bottom) (right and bottom are measured from
    // x and y); the phase shifts the tiles right/down. Small bitmaps (under 128 x 128) go through
    // one pattern-brush fill, larger ones tile by tile; both give the same picture.
    virtual void DrawTileBmp(int x, int y, int right, int bottom, HBITMAP bmp, int phaseX, int phaseY);
    // The same with every tile the whole bitmap stretched to tileWidth x tileHeight.
    virtual void DrawTileBmp(int x, int y, int right, int bottom, HBITMAP bmp, int tileWidth, int tileHeight,
                             int phaseX, int phaseY);
    // Pixels of the transparent colour are left out; CNoColor draws every pixel.
    virtual void DrawTransBmp(int x, int y, int width, int height, HBITMAP bmp, COLORREF transparent);
    virtual void DrawTransBmp(int x, int y, HBITMAP bmp, COLORREF transparent);
    virtual void DrawTransBmpNoScale(int x, int y, int width, int height, HBITMAP bmp, COLORREF transparent, int srcX,
                                     int srcY);
    virtual void DrawImageList(int x, int y, HIMAGELIST list, int index, int overlay, UINT style);
    // inner/outer: 1 raised, 2 sunken, anything else leaves that ring out.
    virtual void DrawEdge(int x, int y, int width, int height, int inner, int outer);
    // Paints what lies behind the window's client area (black for layered windows).
    virtual void PaintDeskTop(HWND window);

    // Shapes; each makes its own pen or brush and puts the DC's objects back afterwards.
    void Fill(int x, int y, int width, int height, COLORREF colour);
    // One-pixel checkerboard: colour1 where x + y is even (in DC coordinates), colour2 elsewhere.
    void FillEx(int x, int y, int width, int height, COLORREF colour1, COLORREF colour2);
    // horizontal non-zero: columns from `from` (left) to `to` (right); 0: rows top to bottom.
    void Gradation(int x, int y, int width, int height, COLORREF from, COLORREF to, int horizontal);
    void Line(int x1, int y1, int x2, int y2, COLORREF colour, int penWidth);
    // Outline covering the same pixels as Fill with the same arguments.
    void Box(int x, int y, int width, int height, COLORREF colour, int penWidth);
    void Poly(POINT const* points, int count, COLORREF colour);
    void PolyLine(POINT const* points, int count, COLORREF colour, int penWidth);
    void FocusRect(int x, int y, int width, int height);
    // A rubber-band frame: drawing the same box twice erases it.
    void DragBox(int x, int y, int width, int height);
    void InvertLine(int x1, int y1, int x2, int y2);

    // Fonts: the context takes ownership of the font given (a previously owned one is deleted);
    // the font in the context before the first call is put back by the destructor. A null font
    // or a failed creation changes nothing.
    void SetCurFont(HFONT font);
    void SetCurFont(SWFont* font);
    // Selects the window's font without owning it; nothing when the window has no font.
    void SetWindowCurFont(CWnd* window);
    HFONT GetFont() const;

    // Memory contexts. Each returns 1 on success, 0 on failure (the object is then empty).
    int CreateCompatible(CDc const& other);
    // Also selects an owned compatible bitmap of at least 1 x 1 pixels.
    int CreateCompatibleBmp(CDc const& other, int width, int height);
    // Copies from the source's (0, 0) to (0, 0), or to (x, y).
    void Copy(CDc const& source, int width, int height);
    void Copy(CDc const& source, int x, int y, int width, int height);
    // Everything the destructor does, and DeleteDC.
    void Delete();

    // The attached context stays the caller's: the object never deletes it.
    void Attach(HDC dc)
    {
        m_dc = dc;
        m_ownsDc = false;
    }
    HDC Detach();
    operator HDC() const { return m_dc; }
    HBITMAP GetBmp() const { return m_bmp; }
    HBITMAP GetBmpAndDetach();

protected:
    // Puts the remembered font and bitmap back and deletes the owned ones (and a context this
    // object made itself); leaves the object empty.
    void Release();

private:
    void ReleaseObjects();
    void TextOutFormatted(int x, int y, HFONT font, bool disabled, char const* format, va_list args);
    void TextOutNarrow(int x, int y, HFONT font, bool disabled, char const* text, int length);
    void TextOutWide(int x, int y, bool disabled, wchar_t const* format, va_list args);
    template <typename ColourOf> bool GradationStrip(int x, int y, int width, int height, int n, ColourOf colourOf);
    void BlitBmp(int x, int y, int width, int height, HBITMAP bmp, int srcX, int srcY, int srcWidth, int srcHeight);

    HDC m_dc = nullptr;
    HBITMAP m_bmp = nullptr;     // owned bitmap selected into a memory context
    HFONT m_font = nullptr;      // owned font from SetCurFont
    HFONT m_oldFont = nullptr;   // font selected before the first SetCurFont/SetWindowCurFont
    HBITMAP m_oldBmp = nullptr;  // bitmap the memory context came with, put back before deleting m_bmp
    bool m_ownsDc = false;       // m_dc made by CreateCompatible and not yet deleted or detached
};

class GROVEWIN_API CPaintDc : public CDc
{
public:
    explicit CPaintDc(HWND window);
    ~CPaintDc() override;
    PAINTSTRUCT const& GetPaintStruct() const { return m_ps; }

private:
    HWND m_wnd;
    PAINTSTRUCT m_ps;
};

class GROVEWIN_API CClipRgn
{
public:
    CClipRgn(CDc& dc, int x, int y, int width, int height);
    ~CClipRgn();
    CClipRgn(const CClipRgn&) = delete;
    CClipRgn& operator=(const CClipRgn&) = delete;

private:
    HRGN m_rgn;
    HDC m_dc;
};

// Height of the current font plus its external leading.
GROVEWIN_API int CGetTextH(HDC dc);
GROVEWIN_API int CGetTextWH(HDC dc);
// Width of an 8-bit or a UTF-16 text in the current font.
GROVEWIN_API int CGetTextW(HDC dc, CString const& text);
GROVEWIN_API int CGetTextWW(HDC dc, CWString const& text);
