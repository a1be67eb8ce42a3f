// CDragRect: positions, callbacks and the drawing of the drag rectangle.
#include "winlib/CDragRect.h"
#include "winlib/CDc.h"
#include "winlib/CWnd.h"
#include "winlib/GdiOwner.h"

namespace {
const int kNone = -1;
}

// A width and height of kNone mean no rectangle is shown or wanted.
CDragRect::CDragRect()
    : m_active(0), m_areaX(0), m_areaY(0), m_areaWidth(0), m_areaHeight(0), m_grabX(0),
      m_grabY(0), m_shown{0, 0, kNone, kNone}, m_next{0, 0, kNone, kNone}, m_value(nullptr), m_callback(nullptr),
      m_wnd(nullptr)
{}

CDragRect::~CDragRect()
{
    // Erases a rectangle still shown and releases capture.
    if (m_active) End();
}

void CDragRect::Init(int x, int y, int width, int height, CWnd* window, Callback callback)
{
    m_areaX = x;
    m_areaY = y;
    m_areaWidth = width;
    m_areaHeight = height;
    m_wnd = window;
    m_callback = callback;
}

RECT CDragRect::GetShown() const
{
    // Right and bottom are -1 when there is no rectangle; otherwise they are x + width and y +
    // height.
    return RECT{m_shown.x, m_shown.y, m_shown.width < 0 ? -1 : m_shown.x + m_shown.width,
                m_shown.height < 0 ? -1 : m_shown.y + m_shown.height};
}

void CDragRect::Begin(int itemX, int itemY, void* value)
{
    if (!m_wnd || !m_wnd->IsWindow()) return;
    // The mouse as it was at the message being handled, not as it is now.
    DWORD pos = ::GetMessagePos();
    POINT mouse = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    m_wnd->ScreenToClient(&mouse);
    // Grab offset from mouse to item: an item at (100, 40) grabbed at (110, 45) gives (-10, -5).
    m_grabX = itemX - mouse.x;
    m_grabY = itemY - mouse.y;
    m_value = value;
    m_active = 1;
    m_next = Box{0, 0, kNone, kNone};
    // Capture keeps mouse messages coming while the cursor leaves the window.
    m_wnd->SetCapture();
}

POINT CDragRect::Position(LPARAM lParam) const
{
    // Signed, since captured coordinates go negative left of or above the client area; continuing
    // the example with the area at (20, 10), a mouse at (150, 60) gives (120, 45).
    POINT pt = {static_cast<short>(LOWORD(lParam)) + m_grabX - m_areaX,
                static_cast<short>(HIWORD(lParam)) + m_grabY - m_areaY};
    // Clamped to 0..width and 0..height inclusive, so the item's corner never leaves the area.
    if (pt.x < 0) pt.x = 0;
    if (pt.x > m_areaWidth) pt.x = m_areaWidth;
    if (pt.y < 0) pt.y = 0;
    if (pt.y > m_areaHeight) pt.y = m_areaHeight;
    return pt;
}

void CDragRect::ShowNext()
{
    bool same = m_next.x == m_shown.x && m_next.y == m_shown.y && m_next.width == m_shown.width &&
                m_next.height == m_shown.height;
    bool neither = (m_next.width < 0 || m_next.height < 0) && (m_shown.width < 0 || m_shown.height < 0);
    // Nothing is drawn when nothing changed or nothing was and is shown; drawing an unchanged box
    // twice would erase it.
    if (same || neither || !m_wnd) {
        m_shown = m_next;
        return;
    }
    gdi::WindowDc owner(*m_wnd);
    CDc dc(owner.Get());
    // The box is drawn by inverting, so drawing the old one again takes it away.
    if (m_shown.width >= 0 && m_shown.height >= 0) {
        dc.DragBox(m_areaX + m_shown.x, m_areaY + m_shown.y, m_shown.width, m_shown.height);
    }
    if (m_next.width >= 0 && m_next.height >= 0) {
        dc.DragBox(m_areaX + m_next.x, m_areaY + m_next.y, m_next.width, m_next.height);
    }
    m_shown = m_next;
}

void CDragRect::End()
{
    m_active = 0;
    // Capture is released only if this window still holds it.
    if (m_wnd && ::GetCapture() == static_cast<HWND>(*m_wnd)) ::ReleaseCapture();
    m_next = Box{0, 0, kNone, kNone};
    ShowNext();
}

int CDragRect::Message(UINT msg, WPARAM, LPARAM lParam)
{
    if (!m_active) return 0;
    switch (msg) {
    case WM_MOUSEMOVE: {
        POINT pt = Position(lParam);
        Box next = {0, 0, kNone, kNone};
        if (m_callback) m_callback(m_value, 0, &pt, next.x, next.y, next.width, next.height);
        m_next = next;
        ShowNext();
        return 1;
    }
    case WM_LBUTTONUP: {
        POINT pt = Position(lParam);
        Box ignored = {0, 0, kNone, kNone};
        // On the release the callback learns the drop position; its rectangle is ignored, as End
        // erases the box.
        if (m_callback) m_callback(m_value, 1, &pt, ignored.x, ignored.y, ignored.width, ignored.height);
        End();
        return 1;
    }
    case WM_RBUTTONDOWN:
        // A right press cancels without telling the callback.
        End();
        return 1;
    default:
        return 0;
    }
}
