// CSplit: pane layout, the cursor over the bars and dragging a boundary.
#include "winlib/CSplit.h"

namespace {
// kBar is the width of the bar at the end of each pane but the last; kLine is the thickness of the
// drag line.
const int kBar = 4;
const int kLine = 2;
}  // namespace

// m_index -1 until a drag picks a pane.
CSplit::CSplit()
    : m_host(nullptr), m_stacked(0), m_dragging(0), m_grab(0), m_index(-1), m_line(0), m_x(0), m_y(0), m_width(0),
      m_height(0)
{}

CSplit::~CSplit()
{
    // A running drag still has its inverted line on screen and the mouse captured.
    if (m_dragging) CancelDrag();
}

void CSplit::Init(HWND host, int stacked)
{
    // Re-initialising drops every pane and takes the host's whole client area as the layout area.
    if (m_dragging) CancelDrag();
    m_host = host;
    m_stacked = stacked ? 1 : 0;
    m_panes.Clear();
    if (host) {
        RECT rc = {};
        ::GetClientRect(host, &rc);
        m_x = m_y = 0;
        m_width = rc.right;
        m_height = rc.bottom;
    }
}

void CSplit::AddWnd(HWND pane, int end)
{
    m_panes.AddTail(Node{pane, end});
    Layout();
}

void CSplit::SetWndSize(int* ends)
{
    if (!ends) return;
    int i = 0;
    // Only nodes with a successor are written, so ends needs one entry per pane but the last; the
    // last pane's end is left as it was.
    for (List<Node>::Node* n = m_panes.GetHead(); n && n->next; n = n->next) n->data.end = ends[i++];
    Layout();
}

void CSplit::GetWndSize(int* ends)
{
    if (!ends) return;
    int i = 0;
    for (List<Node>::Node* n = m_panes.GetHead(); n && n->next; n = n->next) ends[i++] = n->data.end;
}

int CSplit::Extent() const
{
    return m_stacked ? m_height : m_width;
}

void CSplit::Layout()
{
    int previous = 0;
    for (List<Node>::Node* n = m_panes.GetHead(); n; n = n->next) {
        int from = previous;
        // Each pane starts at the previous end and stops kBar before its own end, leaving the bar;
        // the last one fills to the extent. Ends 100 and 200 in width 300 give panes 0..96,
        // 100..196 and 200..300. Sizes below 0 become 0.
        int size = n->next ? n->data.end - kBar - from : Extent() - from;
        if (size < 0) size = 0;
        if (n->data.wnd) {
            if (m_stacked)
                ::MoveWindow(n->data.wnd, m_x, m_y + from, m_width, size, TRUE);
            else
                ::MoveWindow(n->data.wnd, m_x + from, m_y, size, m_height, TRUE);
        }
        previous = n->data.end;
    }
}

void CSplit::SplitSize(int kind, int x, int y, int width, int height)
{
    if (!m_host || kind == SIZE_MINIMIZED || kind == SIZE_MAXIMIZED) return;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    Layout();
}

void CSplit::SplitSize(int kind, int width, int height)
{
    SplitSize(kind, 0, 0, width, height);
}

int CSplit::Along(LPARAM lParam) const
{
    // Signed 16-bit casts keep negative coordinates, which arrive while the captured mouse is left
    // of or above the host.
    int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    return m_stacked ? y - m_y : x - m_x;
}

void CSplit::DrawLine(int end)
{
    // A 2-pixel bar across the area just before the end, drawn by inverting on the screen.
    RECT rc;
    if (m_stacked)
        rc = RECT{m_x, m_y + end - kLine, m_x + m_width, m_y + end};
    else
        rc = RECT{m_x + end - kLine, m_y, m_x + end, m_y + m_height};
    ::MapWindowPoints(m_host, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    HDC screen = ::GetDC(nullptr);
    if (screen) {
        ::DrawFocusRect(screen, &rc);
        ::ReleaseDC(nullptr, screen);
    }
}

void CSplit::CancelDrag()
{
    DrawLine(m_line);
    m_dragging = 0;
    // Capture is released only if the host still holds it.
    if (m_host && ::GetCapture() == m_host) ::ReleaseCapture();
}

int CSplit::Split(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_host) return 0;
    switch (msg) {
    case WM_SETCURSOR: {
        // Only the host's own surface between the panes, not a pane that passes the message up.
        if (reinterpret_cast<HWND>(wParam) != m_host || LOWORD(lParam) != HTCLIENT) return 0;
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(m_host, &pt);
        // Only points inside the layout area take the sizing cursor.
        if (pt.x < m_x || pt.x >= m_x + m_width || pt.y < m_y || pt.y >= m_y + m_height) return 0;
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(m_stacked ? IDC_SIZENS : IDC_SIZEWE)));
        return 1;
    }
    case WM_LBUTTONDOWN: {
        int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        if (x < m_x || x >= m_x + m_width || y < m_y || y >= m_y + m_height) return 0;
        int at = Along(lParam), index = 0;
        for (List<Node>::Node* n = m_panes.GetHead(); n && n->next; n = n->next, ++index) {
            // A press counts only inside a bar, from end - kBar up to end. m_grab keeps the
            // distance to the end so the boundary doesn't jump: end 100, press at 98 gives grab 2.
            if (n->data.end - kBar <= at && at < n->data.end) {
                m_dragging = 1;
                m_index = index;
                m_grab = n->data.end - at;
                m_line = n->data.end;
                DrawLine(m_line);
                ::SetCapture(m_host);
                return 1;
            }
        }
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!m_dragging) return 0;
        int end = Along(lParam) + m_grab;
        List<Node>::Node* node = m_panes.GetNode(m_index);
        if (!node) return 0;
        // The end stays at least kBar past the previous boundary and at most kBar before the next
        // one, or before the extent for the pane just before the last, so no pane gets a negative
        // size.
        int upper = node->next && node->next->next ? node->next->data.end - kBar : Extent() - kBar;
        int lower = (node->prev ? node->prev->data.end : 0) + kBar;
        if (end > Extent()) end = Extent();
        if (end > upper) end = upper;
        if (end < lower) end = lower;
        // The old line is erased by drawing it again before the new one is drawn; nothing is drawn
        // when the end didn't move.
        if (end != m_line) {
            DrawLine(m_line);
            m_line = end;
            DrawLine(m_line);
        }
        return 1;
    }
    case WM_LBUTTONUP: {
        if (!m_dragging) return 0;
        // The new end is stored before the line is erased and the panes are laid out again.
        if (List<Node>::Node* node = m_panes.GetNode(m_index)) node->data.end = m_line;
        CancelDrag();
        Layout();
        return 1;
    }
    default:
        return 0;
    }
}
