// CExLabel: picture, region and caption of the heading label.
#include "app/ui/CExLabel.h"
#include <cstdarg>
#include <cstdio>
#include "exbutton/CADc.h"
#include "winlib/GdiOwner.h"

namespace {

// This returns null when there is no font or its LOGFONTA cannot be read; otherwise it returns a
// new font with smoothing off.
HFONT SharpCopy(HFONT font)
{
    LOGFONTA lf;
    if (!font || ::GetObjectA(font, sizeof lf, &lf) != sizeof lf) return nullptr;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    return ::CreateFontIndirectA(&lf);
}

}  // namespace

CExLabel::CExLabel() : m_region(nullptr) {}

CExLabel::~CExLabel()
{
    if (m_region) ::DeleteObject(m_region);
}

void CExLabel::Init(HWND parent, int id)
{
    CStatic::Init(parent, id);
    if (!m_hWnd) return;
    // The caption starts as the window's own text, so a label from a dialog template keeps it.
    m_caption = CWnd::GetText();
    if (!GetFont()) SetDefFont();
    // Render uses the font, so the font must be in place before the first region is built.
    BuildRegion();
}

void CExLabel::SetText(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    // On a formatting error the caption becomes empty; longer output is cut by vsnprintf to 1023
    // bytes.
    if (n < 0) text[0] = '\0';
    SetTextDir(text);
}

void CExLabel::SetTextDir(const char* text)
{
    // A null text clears the caption; the caption is part of the shape, so the region is rebuilt.
    m_caption = text ? text : "";
    BuildRegion();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

CString CExLabel::GetText() const
{
    return m_caption;
}

int CExLabel::Render(CADc& picture)
{
    RECT rc = {0, 0, 0, 0};
    if (m_hWnd) ::GetClientRect(m_hWnd, &rc);
    const int w = rc.right, h = rc.bottom;
    // When Create fails, Render returns 0: BuildRegion then keeps the old region and OnPaint draws
    // nothing.
    if (!picture.Create(nullptr, w, h)) return 0;
    // Every pixel left in kKey is cut away by the region, so only the left bar, the caption and
    // the bottom lines show.
    picture.Fill(0, 0, w, h, kKey);
    picture.Fill(0, 0, 6, h, 0x404040);
    picture.Line(0, 0, 6, 0, 0xFFFFFF, 1);
    picture.Line(0, 0, 0, h, 0xFFFFFF, 1);
    // The caption lands on the key colour: smoothed edges would blend with it into pink pixels that
    // the region keeps, so the same font is drawn without smoothing.
    gdi::Font sharp(SharpCopy(GetFont()));
    gdi::Select font(picture, sharp ? static_cast<HGDIOBJ>(sharp.Get()) : static_cast<HGDIOBJ>(GetFont()));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(picture, &tm);
    int textH = tm.tmHeight + tm.tmExternalLeading;
    picture.SetBkMode(1);
    picture.SetTextCol(0x404040);
    // The caption is drawn dark at one pixel up and left, then white on top, giving it a shadow.
    picture.TextDir(9, (h - textH) / 2 - 1, m_caption);
    picture.SetTextCol(0xFFFFFF);
    picture.TextDir(10, (h - textH) / 2, m_caption);
    picture.Line(1, h - 1, w, h - 1, 0x404040, 1);
    picture.Line(6, h - 2, w, h - 2, 0xFFFFFF, 1);
    return 1;
}

void CExLabel::BuildRegion()
{
    if (!m_hWnd) return;
    CADc picture;
    if (!Render(picture)) return;
    // The new region replaces the stored handle only when SetWindowRegion returns one; the
    // previous handle is then deleted.
    HRGN mine = picture.SetWindowRegion(m_hWnd, kKey);
    if (!mine) return;
    if (m_region) ::DeleteObject(m_region);
    m_region = mine;
}

void CExLabel::OnSize(int, int, int)
{
    BuildRegion();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

int CExLabel::OnPaint(CDc& dc)
{
    CADc picture;
    if (!Render(picture)) return 1;
    gdi::Region clip(::CreateRectRgn(0, 0, 0, 0));
    // If the copy of the region cannot be made, the picture is copied without clipping.
    if (clip && m_region && ::CombineRgn(clip.Get(), m_region, nullptr, RGN_COPY) != ERROR)
        ::SelectClipRgn(dc, clip.Get());
    ::BitBlt(dc, 0, 0, picture.Width(), picture.Height(), picture, 0, 0, SRCCOPY);
    ::SelectClipRgn(dc, nullptr);
    return 1;
}

LRESULT CExLabel::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Erasing is skipped because OnPaint covers the client with the picture.
    if (msg == WM_ERASEBKGND) return 1;
    return DefWndProc(msg, wParam, lParam);
}
