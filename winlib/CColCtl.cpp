// Colour controls: painting, mouse picking and the change notification.
#include "winlib/CColCtl.h"
#include <windowsx.h>
#include <vector>
#include "winlib/CColorMath.h"
#include "winlib/CDc.h"
#include "winlib/ControlCreate.h"
#include "winlib/GdiOwner.h"

namespace {

const COLORREF kFrame = RGB(96, 96, 96);
const COLORREF kCheckLight = RGB(255, 255, 255);
const COLORREF kCheckDark = RGB(192, 192, 192);

// A weighted mix of one channel: alpha 255 gives colour, alpha 0 gives under. For example, colour
// 200, under 100 and alpha 128 give (25600 + 12700) / 255 = 150.
int Blend(int colour, int under, int alpha)
{
    return (colour * alpha + under * (255 - alpha)) / 255;
}

COLORREF Over(COLORREF colour, COLORREF under)
{
    // Alpha is read from the high byte of the COLORREF, which the RGB macros ignore.
    int a = (colour >> 24) & 0xFF;
    return RGB(Blend(GetRValue(colour), GetRValue(under), a), Blend(GetGValue(colour), GetGValue(under), a),
               Blend(GetBValue(colour), GetBValue(under), a));
}

}  // namespace

CColCtl::CColCtl() : m_colour(0), m_withAlpha(0), m_value(0) {}

void CColCtl::Create(HWND parent, int id, RECT* rect)
{
    HWND hwnd = GroveCreateChild(0, "STATIC", WS_CHILD | WS_VISIBLE | SS_NOTIFY, parent, id, rect);
    CCtl::Create(hwnd, id);
}

void CColCtl::SetColor(COLORREF colour, int withAlpha)
{
    m_colour = colour;
    m_withAlpha = withAlpha;
    // FALSE skips erasing; OnPaint covers the whole client area, and WM_ERASEBKGND is answered
    // without drawing.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

COLORREF CColCtl::GetColor() const
{
    return m_colour;
}

int CColCtl::GetChange(int id, int code, int* value) const
{
    // Both the identifier and the code must match. The value returned is the one Notify last
    // stored.
    if (id != m_id || code != CColCtlChange) return 0;
    if (value) *value = m_value;
    return 1;
}

int CColCtl::OnPaint(CDc& dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (m_withAlpha) {
        // A translucent colour over a checkerboard of two greys.
        dc.FillEx(0, 0, rc.right, rc.bottom, Over(m_colour, kCheckLight), Over(m_colour, kCheckDark));
    } else {
        // The high (alpha) byte is masked off so that GDI gets a plain RGB colour.
        dc.Fill(0, 0, rc.right, rc.bottom, m_colour & 0xFFFFFF);
    }
    // The frame is drawn last so the fill never covers it.
    dc.Box(0, 0, rc.right, rc.bottom, kFrame, 1);
    return 1;
}

int CColCtl::ValueAt(int, int, int, int) const
{
    return -1;
}

void CColCtl::Notify(int value)
{
    // A negative value, such as the base swatch's -1, sends nothing and leaves m_value unchanged.
    if (value < 0) return;
    m_value = value;
    HWND parent = ::GetParent(m_hWnd);
    // Shaped like a control notification (identifier in the low word, code in the high word,
    // handle in lParam), so it reaches the parent's WM_COMMAND handling.
    if (parent) ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(m_id, CColCtlChange), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CColCtl::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
        // Moves count only while this control holds the capture, that is, during a drag that began
        // with a press here.
        if (msg == WM_MOUSEMOVE && ::GetCapture() != m_hWnd) break;
        if (msg == WM_LBUTTONDOWN) ::SetCapture(m_hWnd);
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        // While captured, the mouse can leave the control, so the point is clamped to the client
        // area. For example, x = -5 gives 0, and x = rc.right + 3 gives rc.right - 1.
        x = x < 0 ? 0 : x >= rc.right ? rc.right - 1 : x;
        y = y < 0 ? 0 : y >= rc.bottom ? rc.bottom - 1 : y;
        Notify(ValueAt(x, y, rc.right, rc.bottom));
        return 0;
    }
    case WM_LBUTTONUP:
        // Only this control's own capture is released.
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        return 0;
    case WM_ERASEBKGND:
        // Reporting the background as erased leaves all drawing to OnPaint.
        return 1;
    }
    return CCtl::Message(msg, wParam, lParam);
}

CGraColCtl::CGraColCtl() : m_from(0), m_to(RGB(255, 255, 255)), m_horizontal(1)
{
    m_value = 0;
}

void CGraColCtl::SetColors(COLORREF from, COLORREF to, int horizontal)
{
    m_from = from;
    m_to = to;
    m_horizontal = horizontal;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CGraColCtl::SetPos(int position)
{
    // Clamped to 0-255; for example, 300 becomes 255 and -4 becomes 0.
    m_value = position < 0 ? 0 : position > 255 ? 255 : position;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

int CGraColCtl::GetPos() const
{
    return m_value;
}

int CGraColCtl::ValueAt(int x, int y, int width, int height) const
{
    int along = m_horizontal ? x : y, length = m_horizontal ? width : height;
    // Maps the pixel so that both ends are exact. With a length of 101, x = 50 gives 50 * 255 /
    // 100 = 127 and x = 100 gives 255. Lengths of 0 or 1 give 0, which avoids dividing by zero.
    return length > 1 ? along * 255 / (length - 1) : 0;
}

// The position marker: a small dark-and-light tick across the bar.
static void DrawMarker(CDc& dc, int value, int width, int height, int horizontal)
{
    if (horizontal) {
        // The reverse of ValueAt, rounded down. Value 127 at width 101 gives 12700 / 255 = 49, so
        // the marker can sit one pixel before the point that was picked.
        int x = width > 1 ? value * (width - 1) / 255 : 0;
        // A black band 3 pixels wide, centred on the position, with a white line inside that
        // leaves 1 pixel black at each end.
        dc.Fill(x - 1, 0, 3, height, RGB(0, 0, 0));
        dc.Line(x, 1, x, height - 1, RGB(255, 255, 255), 1);
    } else {
        int y = height > 1 ? value * (height - 1) / 255 : 0;
        dc.Fill(0, y - 1, width, 3, RGB(0, 0, 0));
        dc.Line(1, y, width - 1, y, RGB(255, 255, 255), 1);
    }
}

int CGraColCtl::OnPaint(CDc& dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // Alpha bytes are masked off so the gradient uses plain RGB.
    dc.Gradation(0, 0, rc.right, rc.bottom, m_from & 0xFFFFFF, m_to & 0xFFFFFF, m_horizontal);
    DrawMarker(dc, m_value, rc.right, rc.bottom, m_horizontal);
    dc.Box(0, 0, rc.right, rc.bottom, kFrame, 1);
    return 1;
}

int CColWbGrCtl::OnPaint(CDc& dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    for (int x = 0; x < rc.right; ++x) {
        // Each column gets the current colour at a brightness scaled from its x. With a width of
        // 256, x = 128 gives brightness 128.
        int brightness = rc.right > 1 ? x * 255 / (rc.right - 1) : 0;
        dc.Fill(x, 0, 1, rc.bottom, CSetColorBrightness(m_colour, brightness) & 0xFFFFFF);
    }
    // The brightness bar is always horizontal, whatever m_horizontal holds.
    DrawMarker(dc, m_value, rc.right, rc.bottom, 1);
    dc.Box(0, 0, rc.right, rc.bottom, kFrame, 1);
    return 1;
}

CFullGraColCtl::CFullGraColCtl() : m_field(nullptr), m_fieldW(0), m_fieldH(0) {}

CFullGraColCtl::~CFullGraColCtl()
{
    // The cached field bitmap belongs to the object.
    if (m_field) ::DeleteObject(m_field);
}

int CFullGraColCtl::ValueAt(int x, int y, int width, int height) const
{
    // The picked RGB fits in 24 bits, so the value is never negative and a press here always
    // notifies.
    return static_cast<int>(CGetHueFieldColor(x, y, width, height));
}

int CFullGraColCtl::OnPaint(CDc& dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // An empty client area draws nothing and builds no bitmap.
    if (rc.right <= 0 || rc.bottom <= 0) return 1;
    // The field is computed once per size into a 32-bit bitmap.
    if (!m_field || m_fieldW != rc.right || m_fieldH != rc.bottom) {
        if (m_field) ::DeleteObject(m_field);
        m_field = nullptr;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = rc.right;
        // A negative height makes the DIB top-down, so memory order matches the y loop below.
        info.bmiHeader.biHeight = -rc.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP field = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // On failure the method returns without drawing. m_field stays null, so the next paint
        // tries again.
        if (!field || !bits) {
            if (field) ::DeleteObject(field);
            return 0;
        }
        DWORD* pixel = static_cast<DWORD*>(bits);
        for (int y = 0; y < rc.bottom; ++y) {
            for (int x = 0; x < rc.right; ++x) {
                COLORREF c = CGetHueFieldColor(x, y, rc.right, rc.bottom);
                *pixel++ = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        }
        m_field = field;
        m_fieldW = rc.right;
        m_fieldH = rc.bottom;
    }
    // Repaints at the same size reuse the cached bitmap instead of recomputing every pixel.
    dc.DrawBmp(0, 0, m_field);
    dc.Box(0, 0, rc.right, rc.bottom, kFrame, 1);
    return 1;
}
