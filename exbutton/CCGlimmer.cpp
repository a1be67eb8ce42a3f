// CCGlimmer: skin, region, glow animation, presses and the off-screen paint.
#include "exbutton/CCGlimmer.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include "exbutton/CADc.h"
#include "exbutton/resource.h"
#include "winlib/GdiOwner.h"

namespace {

// The module holding this code is found from the address of one of its functions, so the skin
// loads from that module rather than the executable; the reference count is left unchanged, so
// nothing must free it.
HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

CCGlimmer::CCGlimmer()
    : m_images(nullptr), m_imagesOwned(0), m_isDefault(0), m_glow(0), m_paintedGlow(0), m_hover(0), m_pressed(0),
      m_captured(0), m_enabled(1), m_region(nullptr), m_timerOn(0)
{
    HINSTANCE module = ThisModule();
    // Skin bitmaps form sets of three (left end, middle, right end) that PaintSkin indexes as set
    // * 3 + piece; a bitmap that fails to load stays null and its piece is skipped.
    for (int i = 0; i < 12; ++i) m_skin[i] = ::LoadBitmapA(module, MAKEINTRESOURCEA(IDB_SKIN_FIRST + i));
}

CCGlimmer::~CCGlimmer()
{
    // Killed only while running, as m_timerOn records.
    if (m_hWnd && m_timerOn) ::KillTimer(m_hWnd, kGlowTimer);
    for (HBITMAP& b : m_skin) {
        if (b) ::DeleteObject(b);
        b = nullptr;
    }
    if (m_region) ::DeleteObject(m_region);
    if (m_images && m_imagesOwned) ::ImageList_Destroy(m_images);
}

void CCGlimmer::Init(HWND dialog, int id)
{
    CBtn::Init(dialog, id);
    if (!m_hWnd) return;
    m_isDefault = (GetWindowLongA(GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? 1 : 0;
    // Cleared first so StartGlowTimer starts the timer for this window; with no hover, the first
    // tick finds the glow at rest and stops it.
    m_timerOn = 0;
    StartGlowTimer();
    CreateWindowRgn();
    m_mouse.Init(m_hWnd, HOVER_DEFAULT);
    SetDefFont();
    // The button keeps its own state; the window stays enabled so a later Enable(1) can take effect.
    m_enabled = ::IsWindowEnabled(m_hWnd) ? 1 : 0;
    if (!m_enabled) ::EnableWindow(m_hWnd, TRUE);
    // The window's text becomes the caption that Render draws.
    m_caption = CWnd::GetText();
}

void CCGlimmer::Create(HWND parent, int id, int isDefault, RECT* rect, DWORD style)
{
    CBtn::Create(parent, id, isDefault, rect, style);
    m_isDefault = isDefault ? 1 : 0;
    if (!m_hWnd) return;
    // Tracking from the start, so a created button glows too; the glow timer starts on entry.
    m_mouse.Init(m_hWnd, HOVER_DEFAULT);
    SetDefFont();
}

void CCGlimmer::SetImage(HIMAGELIST list, int owned)
{
    // The old list is destroyed only when owned and different from the new one, so passing the
    // same list again just changes its ownership.
    if (m_images && m_imagesOwned && m_images != list) ::ImageList_Destroy(m_images);
    m_images = list;
    m_imagesOwned = owned ? 1 : 0;
}

void CCGlimmer::Redraw()
{
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CCGlimmer::SetText(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // A null format counts as empty; longer text is cut at 1023 characters, and a formatting error
    // leaves an empty caption.
    int n = std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    if (n < 0) text[0] = '\0';
    m_caption = text;
    Redraw();
}

void CCGlimmer::SetTextDir(const char* text)
{
    m_caption = text ? text : "";
    Redraw();
}

CString CCGlimmer::GetText() const
{
    return m_caption;
}

void CCGlimmer::Enable(int enable)
{
    // Disabling cancels a press in progress and releases the mouse, so the next button-up sends no
    // click.
    m_enabled = enable ? 1 : 0;
    if (!m_enabled) {
        m_pressed = 0;
        if (m_captured) {
            m_captured = 0;
            if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        }
    }
    Redraw();
}

int CCGlimmer::IsEnabled()
{
    return m_enabled;
}

LRESULT CCGlimmer::DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CBtn::DefWndProc(msg, wParam, lParam);
}

void CCGlimmer::StartGlowTimer()
{
    // m_timerOn prevents a second SetTimer; it is set only when SetTimer succeeds.
    if (m_timerOn || !m_hWnd) return;
    if (::SetTimer(m_hWnd, kGlowTimer, kGlowTickMs, nullptr)) m_timerOn = 1;
}

COLORREF CCGlimmer::GlowColour() const
{
    // Glow level 0 ... 24 maps to 0 ... 80 of blue with a quarter of that in green: level 12 gives
    // g = 40 and RGB(0, 10, 40); a disabled button has no glow.
    int g = m_enabled ? m_glow * 80 / kGlowMax : 0;
    return RGB(0, g / 4, g);
}

LRESULT CCGlimmer::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Returning 1 reports the background as handled, so it is never erased before OnPaint's
    // full-size blit.
    if (msg == WM_ERASEBKGND) return 1;
    // A tracker result of 1 sets hover and 3 clears it; either restarts the timer so the glow
    // moves towards its new end.
    switch (m_mouse.MouseMessage(msg, wParam, lParam)) {
    case 1:
        m_hover = 1;
        StartGlowTimer();
        break;
    case 3:
        m_hover = 0;
        StartGlowTimer();
        break;
    default:
        break;
    }
    switch (msg) {
    case WM_TIMER:
        if (wParam == static_cast<WPARAM>(kGlowTimer)) {
            // One step per tick: 24 ticks of 10 ms take the glow from none to full in about 240
            // ms, clamped at both ends.
            m_glow += m_hover ? 1 : -1;
            if (m_glow < 0) m_glow = 0;
            if (m_glow > kGlowMax) m_glow = kGlowMax;
            // A redraw is requested only when the level differs from the one last painted.
            if (m_glow != m_paintedGlow) Redraw();
            // At rest (full while hovered, none while away) the ticks change nothing: stop them
            // until the mouse enters or leaves again.
            bool rest = m_hover ? m_glow == kGlowMax : m_glow == 0;
            if (rest && m_timerOn) {
                ::KillTimer(m_hWnd, kGlowTimer);
                m_timerOn = 0;
            }
        }
        return DefWndProc(msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Never passed on: the standard button would report a click of its own, also when the
        // button is disabled.
        if (m_enabled) {
            // The capture keeps the button-up coming here even when the mouse is released outside
            // the button.
            m_pressed = m_captured = 1;
            Redraw();
            ::SetCapture(m_hWnd);
        }
        return 0;
    case WM_LBUTTONUP:
        // A click is sent only for a press that began here while enabled, as BN_CLICKED with this
        // button's id to the parent.
        if (m_captured) {
            m_pressed = m_captured = 0;
            Redraw();
            if (::GetCapture() == m_hWnd) ::ReleaseCapture();
            HWND parent = ::GetParent(m_hWnd);
            if (parent) ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(m_id, BN_CLICKED), 0);
            return 0;
        }
        return DefWndProc(msg, wParam, lParam);
    case WM_CAPTURECHANGED:
        // lParam is the window gaining capture; when another window takes it, the press is
        // cancelled without a click.
        if (m_captured && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_pressed = m_captured = 0;
            Redraw();
        }
        return DefWndProc(msg, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_SETCHECK: {
        // The standard button draws itself straight away on these; our picture goes back on top.
        LRESULT r = DefWndProc(msg, wParam, lParam);
        Redraw();
        return r;
    }
    default:
        return DefWndProc(msg, wParam, lParam);
    }
}

void CCGlimmer::PaintSkin(CDc& dc, int set, int width, int height, bool forRegion) const
{
    // Set 0 is the normal look, 1 pressed and 2 default, as Render chooses them.
    HBITMAP left = m_skin[set * 3], middle = m_skin[set * 3 + 1], right = m_skin[set * 3 + 2];
    // Each end is kEndWidth (24) pixels wide: the left at 0, the right at width - 24.
    if (left) dc.DrawBmp(0, 0, kEndWidth, height, left);
    // The region asks for a width of at least 49, the paint for more than 48: the same widths.
    bool wide = forRegion ? width >= 49 : width > 48;
    if (wide && middle) dc.DrawBmp(kEndWidth, 0, width - kEndWidth, height, middle);
    if (right) dc.DrawBmp(width - kEndWidth, 0, kEndWidth, height, right);
}

void CCGlimmer::CreateWindowRgn()
{
    if (!m_hWnd) return;
    RECT wr;
    ::GetWindowRect(m_hWnd, &wr);
    // The window rectangle, not the client area, sizes the shape, since a window region is in
    // window coordinates.
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    CADc shape;
    if (!shape.Create(nullptr, w, h)) return;
    // Pixels still kOutside after the normal skin is painted fall outside the region, cutting away
    // the skin's corners.
    shape.Fill(0, 0, w, h, kOutside);
    PaintSkin(shape, 0, w, h, true);
    HRGN mine = shape.SetWindowRegion(m_hWnd, kOutside);
    // When no region could be made, the previous copy is kept.
    if (!mine) return;
    if (m_region) ::DeleteObject(m_region);
    // The new copy replaces the previous one, which is deleted.
    m_region = mine;
    m_mouse.Init(m_hWnd, HOVER_DEFAULT);
}

void CCGlimmer::OnSize(int, int, int)
{
    // A new size needs a new shape before the next paint.
    CreateWindowRgn();
    Redraw();
}

int CCGlimmer::SplitCaption(const char* caption, CString& shown)
{
    // Only a caption starting with '%' has an icon: "%3Save" gives 3 and "Save", "%Save" gives 0
    // and "Save", "Save" gives -1 and "Save".
    if (!caption || caption[0] != '%') {
        shown = caption ? caption : "";
        return -1;
    }
    const char* p = caption + 1;
    int index = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits past the limit are still consumed but no longer added, so the number cannot
        // overflow an int.
        if (index < 100000000) index = index * 10 + (*p - '0');
        ++p;
    }
    shown = p;
    return index;
}

int CCGlimmer::Render(CADc& picture)
{
    RECT rc = {0, 0, 0, 0};
    if (m_hWnd) ::GetClientRect(m_hWnd, &rc);
    int w = rc.right, h = rc.bottom;
    // Both contexts are client-sized so Add's size check passes; if either cannot be made, nothing
    // is painted.
    if (!picture.Create(nullptr, w, h)) return 0;
    CADc glow;
    if (!glow.Create(nullptr, w, h)) return 0;
    picture.Fill(0, 0, w, h, kOutside);
    PaintSkin(picture, m_pressed ? 1 : (m_isDefault ? 2 : 0), w, h, false);
    glow.Fill(0, 0, w, h, GlowColour());

    CString text;
    int icon = SplitCaption(m_caption, text);
    gdi::Select font(picture, GetFont());
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(picture, text, text.GetLength(), &size);
    // An empty caption measures 0 high; the font's height keeps y where it would be for text.
    if (size.cy == 0) {
        TEXTMETRICA tm;
        ::GetTextMetricsA(picture, &tm);
        size.cy = tm.tmHeight;
    }
    int iconSpace = icon >= 0 ? 18 : 0;
    int shift = m_pressed ? 1 : 0;
    // Text and an 18-pixel icon slot are centred together: w = 100 and text 50 wide give x = (100
    // - 68) / 2 = 16, the icon at 16 and the text at 34; pressing shifts both by one pixel.
    int x = (w - (size.cx + iconSpace)) / 2 + shift;
    int y = (h - size.cy) / 2 + shift;
    // 1 is TRANSPARENT, so text is drawn over the skin without a background box.
    picture.SetBkMode(1);
    picture.SetTextCol(m_enabled ? RGB(255, 255, 255) : RGB(128, 128, 128));
    picture.TextDir(x + iconSpace, y, text);
    // The icon is drawn only for an index inside the list; a disabled button draws it greyed
    // through DrawStateA from a temporary icon.
    if (icon >= 0 && m_images && icon < ::ImageList_GetImageCount(m_images)) {
        int iy = (h - 16) / 2 + shift;
        if (m_enabled) {
            ::ImageList_Draw(m_images, icon, picture, x, iy, ILD_TRANSPARENT);
        } else {
            HICON ic = ::ImageList_GetIcon(m_images, icon, ILD_NORMAL);
            if (ic) {
                ::DrawStateA(picture, nullptr, nullptr, reinterpret_cast<LPARAM>(ic), 0, x, iy, 16, 16,
                             DST_ICON | DSS_DISABLED);
                ::DestroyIcon(ic);
            }
        }
    }
    // The glow is added last at full strength over skin, text and icon; level 0 fills black and
    // adds nothing.
    picture.Add(glow, 255);
    return 1;
}

int CCGlimmer::OnPaint(CDc& dc)
{
    CADc picture;
    if (!Render(picture)) return 1;
    // Recording the level painted lets timer ticks skip redraws that would change nothing.
    m_paintedGlow = m_glow;
    gdi::Region clip(::CreateRectRgn(0, 0, 0, 0));
    // Clipping the blit to the button's shape keeps the kOutside corners off the screen; the clip
    // is removed again afterwards.
    if (clip && m_region) ::CombineRgn(clip.Get(), m_region, nullptr, RGN_COPY);
    if (clip && m_region) ::SelectClipRgn(dc, clip.Get());
    ::BitBlt(dc, 0, 0, picture.Width(), picture.Height(), picture, 0, 0, SRCCOPY);
    ::SelectClipRgn(dc, nullptr);
    // Returns 1 even when nothing could be rendered.
    return 1;
}
