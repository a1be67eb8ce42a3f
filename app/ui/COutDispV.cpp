// COutDispV: layout, scrolling, repaint timer and link clicks of the markup view.
#include "app/ui/COutDispV.h"
#include <cstdarg>
#include <cstdio>
#include "winlib/CDc.h"
#include "winlib/GdiOwner.h"
#include "winlib/SWFont.h"

// Scroll bars are on and wrapping is off until the setters change them.
COutDispV::COutDispV()
    : m_viewFont(nullptr), m_viewFontOwned(0), m_wrapToWidth(0), m_noScroll(0), m_linkCursor(nullptr), m_originX(0),
      m_originY(0)
{}

COutDispV::~COutDispV()
{
    // The timer is stopped and the font detached from the window before an owned font is deleted.
    if (m_hWnd) {
        ::KillTimer(m_hWnd, kRepaintTimer);
        ::SendMessageA(m_hWnd, WM_SETFONT, 0, FALSE);
    }
    if (m_viewFont && m_viewFontOwned) ::DeleteObject(m_viewFont);
}

void COutDispV::Init(HWND parent, int id)
{
    CStatic::Init(parent, id);
    if (!m_hWnd) return;
    SetDefFont();
    // Scroll bars are created only when SetScrollBars(0) was not called before Init; a later call
    // only changes layout and scroll handling.
    if (!m_noScroll) {
        m_hScroll.Init(m_hWnd, 0, 0, 100, 10, 0);
        m_vScroll.Init(m_hWnd, 1, 0, 100, 10, 0);
    }
    SetWindowLongA(GWL_STYLE, 0x50000100);
    // The view font is passed as owned, so it is deleted when replaced or on destruction.
    SetViewFont(CCreateFont(14, 500, 0, 0, 0, "ＭＳ Ｐゴシック", 128), 1);
    ::SetTimer(m_hWnd, kRepaintTimer, kRepaintMs, nullptr);
}

void COutDispV::SetScrollBars(int on)
{
    // Any nonzero `on` clears m_noScroll; zero sets it.
    m_noScroll = on ? 0 : 1;
}

void COutDispV::Repaint()
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void COutDispV::SetMaxLines(int lines)
{
    m_engine.SetMaxLines(lines);
    Layout(false);
    Repaint();
}

void COutDispV::SetTagChr(char tag)
{
    m_engine.SetTagChr(tag);
    Repaint();
}

void COutDispV::SetWrapToWidth(int on)
{
    m_wrapToWidth = on ? 1 : 0;
    Layout(false);
    Repaint();
}

void COutDispV::SetLinkCursor(HCURSOR cursor)
{
    m_linkCursor = cursor;
    Repaint();
}

void COutDispV::SetCol(COLORREF text, COLORREF background)
{
    m_engine.SetCol(text, background);
    Repaint();
}

void COutDispV::SetGradBgCol(COLORREF top, COLORREF bottom)
{
    m_engine.SetGradBgCol(top, bottom);
    Repaint();
}

int COutDispV::AddBitmap(HBITMAP bitmap, int owned)
{
    int index = m_engine.AddBitmap(bitmap, owned);
    Repaint();
    return index;
}

void COutDispV::AddText(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // A null format gives an empty text, output beyond 1023 characters is cut off, and a
    // formatting error leaves an empty string.
    int n = std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    if (n < 0) text[0] = '\0';
    AddTextDir(text);
}

void COutDispV::AddTextDir(const char* text)
{
    m_engine.AddText(m_hWnd, text);
    // Newly added text scrolls the view to the end.
    Layout(true);
    Repaint();
}

void COutDispV::SetViewFont(HFONT font, int owned)
{
    if (!font) return;
    // The window switches to the new font before the old one can be deleted.
    if (m_hWnd) ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    m_font = font;
    // Passing the current font again does not delete it.
    if (m_viewFont && m_viewFontOwned && m_viewFont != font) ::DeleteObject(m_viewFont);
    m_viewFont = font;
    m_viewFontOwned = owned ? 1 : 0;
    Layout(false);
    Repaint();
}

void COutDispV::Layout(bool toEnd)
{
    if (!m_hWnd) return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // With wrapping on, lines wrap at the client width; -1 turns wrapping off.
    m_engine.SetWrapW(m_wrapToWidth ? rc.right : -1);
    int width = 0, height = 0;
    m_engine.Measure(m_hWnd, &width, &height);
    // With scroll bars off, the text is still measured, but no bar is updated.
    if (m_noScroll) return;
    struct Bar {
        CWScroll& bar;
        int content, client;
    } bars[] = {{m_hScroll, width, rc.right}, {m_vScroll, height, rc.bottom}};
    for (Bar& b : bars) {
        // Content 500 high in a 300 client gives an excess of 200: range 0 to 200 and a step of
        // 25; with no excess the bar is hidden and reset to 0.
        int excess = b.content - b.client;
        if (excess > 0) {
            b.bar.SetRang(0, excess, excess / 8);
            b.bar.Show(1);
        } else {
            b.bar.Show(0);
            b.bar.SetPos(0);
        }
    }
    // Here that moves the vertical bar to 500 - 300 = 200, showing the last lines.
    if (toEnd && height > rc.bottom) m_vScroll.SetPos(height - rc.bottom);
}

void COutDispV::OnSize(int, int, int)
{
    Layout(false);
    Repaint();
}

int COutDispV::OnPaint(CDc& dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    CDc mem;
    // Drawing goes to a memory bitmap and is copied in one step; if the bitmap cannot be made,
    // nothing is painted.
    if (!mem.CreateCompatibleBmp(dc, rc.right, rc.bottom)) return 1;
    gdi::Select font(mem, m_viewFont ? m_viewFont : GetFont());
    // The bars' positions are the offsets the engine draws from.
    m_engine.Draw(mem, m_originX, m_originY, rc.right, rc.bottom, GetScrollX(), GetScrollY());
    ::BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
    return 1;
}

LRESULT COutDispV::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        // Erasing is skipped because OnPaint covers the whole client area.
        return 1;
    case WM_TIMER:
        if (wParam == kRepaintTimer) {
            Repaint();
            return 0;
        }
        break;
    case WM_LBUTTONDOWN: {
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // A click on a link sends the parent a WM_NOTIFY with this control's id, code 0 and the
        // link target, and ends there; other clicks get default handling.
        CString target = m_engine.LinkAt(pt);
        HWND parent = ::GetParent(m_hWnd);
        if (target.GetLength() > 0 && parent) {
            LinkNotify notify = {{m_hWnd, 0, 0}, target};
            ::SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&notify));
            return 0;
        }
        break;
    }
    case WM_SETCURSOR: {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_hWnd, &pt);
        // The link cursor is shown only when one is set and the pointer is over a link.
        if (m_linkCursor && m_engine.LinkAt(pt).GetLength() > 0) {
            ::SetCursor(m_linkCursor);
            return TRUE;
        }
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Either bar reporting a change triggers a repaint; the message is consumed even with
        // scroll bars off.
        if (!m_noScroll && (m_hScroll.GetChange(msg, wParam, lParam) || m_vScroll.GetChange(msg, wParam, lParam)))
            Repaint();
        return 0;
    default:
        break;
    }
    return DefWndProc(msg, wParam, lParam);
}
