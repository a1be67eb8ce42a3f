// CIconBtn: drawing, press and release of the icon button.
#include "winlib/CIconBtn.h"
#include <windowsx.h>
#include "winlib/CDc.h"
#include "winlib/ControlCreate.h"

CIconBtn::CIconBtn()
    : m_checkedIcon(nullptr), m_normalIcon(nullptr), m_toggle(0), m_checked(0), m_pressed(0), m_hitW(0), m_hitH(0)
{}

CIconBtn::~CIconBtn()
{
    Release();
}

void CIconBtn::Release()
{
    if (m_checkedIcon) ::DestroyIcon(m_checkedIcon);
    // When both states share one handle it is destroyed only once.
    if (m_normalIcon && m_normalIcon != m_checkedIcon) ::DestroyIcon(m_normalIcon);
    m_checkedIcon = m_normalIcon = nullptr;
}

void CIconBtn::Create(HWND parent, int id, RECT* rect, int toggle)
{
    m_toggle = toggle;
    // A plain static with SS_NOTIFY, so the window receives the mouse messages handled in Message.
    // toggle nonzero makes each click flip the check.
    CCtl::Create(GroveCreateChild(0, "STATIC", WS_CHILD | WS_VISIBLE | SS_NOTIFY, parent, id, rect), id);
}

void CIconBtn::SetIcon(HICON checked, HICON normal)
{
    // Passing the pair it already holds keeps both icons alive.
    if (checked != m_checkedIcon || normal != m_normalIcon) Release();
    m_checkedIcon = checked;
    m_normalIcon = normal;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CIconBtn::SetHitSize(int width, int height)
{
    m_hitW = width;
    m_hitH = height;
}

void CIconBtn::SetCheck(int checked)
{
    m_checked = checked ? 1 : 0;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

int CIconBtn::GetCheck() const
{
    return m_checked;
}

int CIconBtn::GetClick(int id) const
{
    // Matches the id of the parent's WM_COMMAND sent on release.
    return id == m_id ? 1 : 0;
}

int CIconBtn::OnPaint(CDc& dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    dc.Fill(0, 0, rc.right, rc.bottom, ::GetSysColor(COLOR_BTNFACE));
    // A held press shows the checked icon as feedback; without a checked icon the normal one is
    // drawn.
    HICON icon = (m_checked || m_pressed) && m_checkedIcon ? m_checkedIcon : m_normalIcon;
    if (icon) ::DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return 1;
}

int CIconBtn::Hit(LPARAM lParam) const
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // A size of 0 or less uses the whole client area. Example: a 16×16 hit size in a 32×32 control
    // misses a click at (20, 5).
    int w = m_hitW > 0 ? m_hitW : rc.right, h = m_hitH > 0 ? m_hitH : rc.bottom;
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    return x >= 0 && y >= 0 && x < w && y < h;
}

LRESULT CIconBtn::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Presses outside the hit area or on a disabled button are ignored, with no capture.
        if (!Hit(lParam) || !IsEnabled()) return 0;
        ::SetCapture(m_hWnd);
        m_pressed = 1;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP:
        // A release with no press of ours behind it (for example one that began elsewhere) does
        // nothing.
        if (!m_pressed) return 0;
        m_pressed = 0;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        // Only a release inside the hit area counts as a click, so dragging off cancels it.
        if (Hit(lParam)) {
            // The check is flipped before the notification, so a parent calling GetCheck sees the
            // new state.
            if (m_toggle) m_checked = !m_checked;
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
            ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(m_id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(m_hWnd));
        } else {
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return 0;
    case WM_ERASEBKGND:
        // Nothing is erased because OnPaint fills the whole client area, which avoids flicker.
        return 1;
    }
    return CCtl::Message(msg, wParam, lParam);
}
