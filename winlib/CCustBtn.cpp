// CCustBtn: state, placement, presses and drawing of an icon button inside a host window.
#include "winlib/CCustBtn.h"
#include "winlib/CDc.h"

CCustBtn::CCustBtn()
    : m_host(nullptr), m_toggle(0), m_check(0), m_visible(1), m_enabled(1), m_x(0), m_y(0), m_width(0), m_height(0),
      m_hitWidth(0), m_hitHeight(0), m_pressed(0), m_checkedIcon(nullptr), m_normalIcon(nullptr)
{}

CCustBtn::~CCustBtn()
{
    // Capture is released only when this button took it for a press that is still held.
    if (m_pressed && m_host && ::GetCapture() == m_host) ::ReleaseCapture();
    if (m_checkedIcon) ::DestroyIcon(m_checkedIcon);
    // The same icon may serve both states; it is destroyed only once.
    if (m_normalIcon && m_normalIcon != m_checkedIcon) ::DestroyIcon(m_normalIcon);
}

void CCustBtn::Init(HWND host, int width, int height, int toggle)
{
    m_host = host;
    // The hit area starts as the drawn size until SetHitSize changes it.
    m_width = m_hitWidth = width;
    m_height = m_hitHeight = height;
    m_toggle = toggle ? 1 : 0;
}

void CCustBtn::SetIcon(HICON checked, HICON normal)
{
    HICON oldChecked = m_checkedIcon, oldNormal = m_normalIcon;
    m_checkedIcon = checked;
    m_normalIcon = normal;
    // Old icons are destroyed only when neither new slot reuses them. For example, after
    // SetIcon(a, b), a call to SetIcon(a, a) destroys only b.
    if (oldChecked && oldChecked != checked && oldChecked != normal) ::DestroyIcon(oldChecked);
    if (oldNormal && oldNormal != oldChecked && oldNormal != checked && oldNormal != normal) ::DestroyIcon(oldNormal);
    Update();
}

void CCustBtn::SetHitSize(int width, int height)
{
    m_hitWidth = width;
    m_hitHeight = height;
}

void CCustBtn::InvalidateAt(int x, int y)
{
    if (!m_host) return;
    RECT rc = {x, y, x + m_width, y + m_height};
    ::InvalidateRect(m_host, &rc, TRUE);
}

void CCustBtn::SetPos(int x, int y, int redraw)
{
    // Both the old and the new place are invalidated, so the button leaves one and appears at the
    // other.
    if (redraw) InvalidateAt(m_x, m_y);
    m_x = x;
    m_y = y;
    if (redraw) InvalidateAt(m_x, m_y);
}

void CCustBtn::Show(int visible)
{
    m_visible = visible ? 1 : 0;
    Update();
}

void CCustBtn::Enable(int enabled)
{
    m_enabled = enabled ? 1 : 0;
}

void CCustBtn::SetCheck(int checked)
{
    m_check = checked ? 1 : 0;
}

int CCustBtn::GetCheck() const
{
    return m_check;
}

int CCustBtn::HitTest(POINT* point) const
{
    if (!point || !m_visible || !m_enabled) return 0;
    // The hit area is half-open: with m_x 10 and hit width 16, x from 10 to 25 hits and 26 misses.
    return point->x >= m_x && point->x < m_x + m_hitWidth && point->y >= m_y && point->y < m_y + m_hitHeight ? 1 : 0;
}

void CCustBtn::Update()
{
    InvalidateAt(m_x, m_y);
}

int CCustBtn::CustBtnMes(UINT msg, WPARAM, LPARAM lParam, int offsetX, int offsetY)
{
    if (!m_host) return None;
    // The short casts keep negative coordinates, which arrive while the host holds capture and the
    // mouse is left of or above it.
    POINT pt = {static_cast<short>(LOWORD(lParam)) - offsetX, static_cast<short>(HIWORD(lParam)) - offsetY};
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!HitTest(&pt)) return None;
        ::SetCapture(m_host);
        m_pressed = 1;
        // A push button shows checked while it is held; a toggle changes only on release.
        if (!m_toggle) {
            m_check = 1;
            Update();
        }
        return Pressed;
    case WM_LBUTTONUP:
        // Only a press that started on this button ends in Clicked, wherever the mouse is
        // released.
        if (!m_pressed) return None;
        m_pressed = 0;
        if (::GetCapture() == m_host) ::ReleaseCapture();
        m_check = m_toggle ? !m_check : 0;
        Update();
        return Clicked;
    default:
        return None;
    }
}

int CCustBtn::CustBtnMes(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CustBtnMes(msg, wParam, lParam, 0, 0);
}

void CCustBtn::CustBtnDraw(CDc& dc)
{
    if (!m_visible) return;
    // The icon is stretched to the drawn size, not to the hit size.
    HICON icon = m_check ? m_checkedIcon : m_normalIcon;
    if (icon) ::DrawIconEx(dc, m_x, m_y, icon, m_width, m_height, 0, nullptr, DI_NORMAL);
}
