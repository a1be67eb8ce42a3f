// CSRgn: a rectangle-built clip region.
#include "app/ui/CSRgn.h"
#include "winlib/GdiOwner.h"

// SetRect builds the new region before deleting the old one, so if creation fails the object keeps
// its previous shape instead of losing it.
CSRgn::CSRgn() : m_rgn(nullptr) {}

CSRgn::~CSRgn()
{
    if (m_rgn) ::DeleteObject(m_rgn);
}

void CSRgn::SetRect(int x, int y, int width, int height)
{
    HRGN rgn = ::CreateRectRgn(x, y, x + width, y + height);
    if (!rgn) return;
    if (m_rgn) ::DeleteObject(m_rgn);
    m_rgn = rgn;
}

void CSRgn::Combine(int x, int y, int width, int height, int mode)
{
    // An empty object takes the rectangle as it stands, so the first OrRect or XorRect starts the
    // shape whatever the mode.
    if (!m_rgn) {
        SetRect(x, y, width, height);
        return;
    }
    gdi::Region rect(::CreateRectRgn(x, y, x + width, y + height));
    if (rect) ::CombineRgn(m_rgn, m_rgn, rect.Get(), mode);
}

void CSRgn::XorRect(int x, int y, int width, int height)
{
    Combine(x, y, width, height, RGN_XOR);
}

void CSRgn::OrRect(int x, int y, int width, int height)
{
    Combine(x, y, width, height, RGN_OR);
}

void CSRgn::SelectClip(HDC dc) const
{
    if (m_rgn) ::SelectClipRgn(dc, m_rgn);
}

// This clears whatever clip region the context has, not only one that SelectClip put there.
void CSRgn::RemoveClip(HDC dc) const
{
    ::SelectClipRgn(dc, nullptr);
}
