// CTool: layout, drawing, clicks and tips of the self-drawn tool bar.
#include "winlib/CTool.h"
#include <commctrl.h>
#include <windowsx.h>
#include "winlib/CDc.h"
#include "winlib/ControlCreate.h"

namespace {
// Width of a separator slot and the extra width of a drop-down button's arrow, in pixels.
const int kSeparatorWidth = 8;
const int kArrowWidth = 10;
}  // namespace

// Buttons are 24 pixels square until Create is given another size.
CTool::CTool() : m_size(24), m_pressedId(0), m_tip(nullptr) {}

CTool::~CTool()
{
    if (m_tip && ::IsWindow(m_tip)) ::DestroyWindow(m_tip);
}

void CTool::Create(HWND parent, int id, int buttonSize)
{
    // A size of zero or less falls back to 24.
    m_size = buttonSize > 0 ? buttonSize : 24;
    // The bar is created with zero width; Layout widens it to the sum of the node widths.
    RECT rc = {0, 0, 0, m_size};
    // SS_NOTIFY makes the static control take mouse input, which Message needs for button clicks.
    CCtl::Create(GroveCreateChild(0, "STATIC", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_NOTIFY, parent, id, &rc),
                 id);
    if (!m_hWnd) return;
    // The tooltip window belongs to the bar and is destroyed in the destructor.
    m_tip =
        ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, CGetInstance(), nullptr);
}

void CTool::SetImage(HIMAGELIST list, int shared)
{
    m_images.Set(list, shared);
    Invalidate(TRUE);
}

void CTool::Add(const Node& node)
{
    m_nodes.AddTail(node);
    Layout();
}

void CTool::AddButton(int id, int image, const char* tip, int kind)
{
    Node node;
    node.id = id;
    node.image = image;
    node.tip = tip ? tip : "";
    // Only Check and DropDown are kept as given; any other kind, Separator and Control included,
    // becomes a plain Button.
    node.kind = kind == Check || kind == DropDown ? kind : Button;
    // Buttons are square, and drop-downs get the arrow width added: with size 24, a DropDown is 34
    // pixels wide.
    node.width = m_size + (node.kind == DropDown ? kArrowWidth : 0);
    Add(node);
}

void CTool::AddMenu(int id, int image, const char* tip, HMENU menu)
{
    AddButton(id, image, tip, DropDown);
    // AddButton appended the node, so the tail is the drop-down just added.
    m_nodes.GetTail()->data.menu = menu;
}

void CTool::AddSeparator()
{
    Node node;
    node.kind = Separator;
    node.width = kSeparatorWidth;
    Add(node);
}

void CTool::AddControl(HWND control, int width)
{
    Node node;
    node.kind = Control;
    node.control = control;
    node.width = width;
    // The control is reparented so that Layout's rectangle, which is in bar coordinates, places it
    // correctly.
    if (control) ::SetParent(control, m_hWnd);
    Add(node);
}

void CTool::Layout()
{
    // Each call lays out all nodes again from x = 0; every node takes the next width pixels across
    // the full height.
    int x = 0, index = 0;
    for (auto* n = m_nodes.GetHead(); n; n = n->next, ++index) {
        Node& node = n->data;
        node.rect = {x, 0, x + node.width, m_size};
        x += node.width;
        if (node.kind == Control && node.control) {
            ::MoveWindow(node.control, node.rect.left, node.rect.top, node.width, m_size, TRUE);
        }
        // Tools are keyed by list position + 1 and deleted before being added again, so a re-laid
        // button replaces its old rectangle. TTF_SUBCLASS lets the tooltip watch the bar's mouse
        // messages itself.
        if (m_tip && (node.kind == Button || node.kind == Check || node.kind == DropDown)) {
            TTTOOLINFOA info = {};
            info.cbSize = static_cast<UINT>(CGetToolTipSize());
            info.uFlags = TTF_SUBCLASS;
            info.hwnd = m_hWnd;
            info.uId = static_cast<UINT_PTR>(index + 1);
            info.rect = node.rect;
            info.lpszText = const_cast<char*>(static_cast<const char*>(node.tip));
            ::SendMessageA(m_tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
            ::SendMessageA(m_tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        }
    }
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, x, m_size, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(TRUE);
    }
}

const CTool::Node* CTool::Find(int id) const
{
    for (auto* n = m_nodes.GetHead(); n; n = n->next) {
        // Separators and controls are never returned, so their default id 0 cannot shadow a
        // button.
        if (n->data.id == id && n->data.kind != Separator && n->data.kind != Control) return &n->data;
    }
    return nullptr;
}

CTool::Node* CTool::Find(int id)
{
    // The non-const overload reuses the const search.
    return const_cast<Node*>(static_cast<const CTool*>(this)->Find(id));
}

CTool::Node* CTool::At(int x, int y)
{
    POINT pt = {x, y};
    for (auto* n = m_nodes.GetHead(); n; n = n->next) {
        Node& node = n->data;
        // Only clickable nodes can be hit, and the first node whose rectangle contains the point
        // wins.
        if (node.kind != Separator && node.kind != Control && ::PtInRect(&node.rect, pt)) return &node;
    }
    return nullptr;
}

void CTool::SetCheck(int id, int checked)
{
    if (Node* node = Find(id)) {
        node->checked = checked ? 1 : 0;
        ::InvalidateRect(m_hWnd, &node->rect, TRUE);
    }
}

int CTool::GetCheck(int id) const
{
    const Node* node = Find(id);
    return node ? node->checked : 0;
}

void CTool::EnableButton(int id, int enabled)
{
    if (Node* node = Find(id)) {
        node->enabled = enabled ? 1 : 0;
        ::InvalidateRect(m_hWnd, &node->rect, TRUE);
    }
}

int CTool::GetHeight() const
{
    return m_size;
}

int CTool::GetWidth() const
{
    auto* tail = m_nodes.GetTail();
    // The last node's right edge equals the total width; an empty bar gives 0.
    return tail ? tail->data.rect.right : 0;
}

int CTool::GetClick(int id) const
{
    return Find(id) ? 1 : 0;
}

int CTool::OnPaint(CDc& dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // The whole background is filled here, which is why WM_ERASEBKGND is answered without erasing.
    dc.Fill(0, 0, rc.right, rc.bottom, ::GetSysColor(COLOR_BTNFACE));
    int imageW = 0, imageH = 0;
    if (m_images.Get()) ::ImageList_GetIconSize(m_images.Get(), &imageW, &imageH);
    for (auto* n = m_nodes.GetHead(); n; n = n->next) {
        const Node& node = n->data;
        const RECT& r = node.rect;
        if (node.kind == Separator) {
            // A 2-pixel etched line near the middle of the 8-pixel slot (left + 3), inset 2 pixels
            // at the top and bottom.
            dc.DrawEdge(r.left + kSeparatorWidth / 2 - 1, r.top + 2, 2, m_size - 4, 0, 1);
            continue;
        }
        if (node.kind == Control) continue;
        // A checked button, or the one currently held down, draws sunken.
        int down = node.checked || (m_pressedId && m_pressedId == node.id);
        if (down) dc.DrawEdge(r.left, r.top, r.right - r.left, m_size, 1, 0);
        if (m_images.Get() && node.image >= 0) {
            // The image is centred and shifted 1 pixel right and down when sunken. With size 24
            // and a 16-pixel image, it sits at (left + 4, 4), or at (left + 5, 5) when sunken.
            int x = r.left + (m_size - imageW) / 2 + down, y = (m_size - imageH) / 2 + down;
            if (node.enabled) {
                ::ImageList_Draw(m_images.Get(), node.image, dc, x, y, ILD_TRANSPARENT);
            } else {
                // Disabled images are drawn greyed from a temporary icon, which is destroyed right
                // after.
                HICON icon = ::ImageList_GetIcon(m_images.Get(), node.image, ILD_TRANSPARENT);
                if (icon) {
                    ::DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 0, 0,
                                 DST_ICON | DSS_DISABLED);
                    ::DestroyIcon(icon);
                }
            }
        }
        if (node.kind == DropDown) {
            // A small down arrow right of the image.
            int cx = r.right - kArrowWidth / 2 - 1, cy = m_size / 2;
            POINT arrow[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
            dc.Poly(arrow, 3, node.enabled ? RGB(0, 0, 0) : ::GetSysColor(COLOR_GRAYTEXT));
        }
    }
    return 1;
}

void CTool::Click(Node& node)
{
    HWND parent = ::GetParent(m_hWnd);
    // A drop-down with a menu shows it below the button and forwards only the chosen command, with
    // code 0 and no control handle. A drop-down without a menu acts as a plain button.
    if (node.kind == DropDown && node.menu) {
        POINT pt = {node.rect.left, node.rect.bottom};
        ::ClientToScreen(m_hWnd, &pt);
        UINT chosen =
            ::TrackPopupMenu(node.menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, pt.x, pt.y, 0, m_hWnd, nullptr);
        // 0 means the menu was dismissed without a choice.
        if (chosen) ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
        return;
    }
    if (node.kind == Check) {
        // The check state flips before the parent is notified, so GetCheck already returns the new
        // state.
        node.checked = !node.checked;
        ::InvalidateRect(m_hWnd, &node.rect, TRUE);
    }
    ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(node.id, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CTool::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        Node* node = At(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // Clicks on separators, controls, empty space or disabled buttons start nothing.
        if (!node || !node->enabled) return 0;
        // Capturing the mouse means the button-up still arrives when it is released outside the
        // bar.
        m_pressedId = node->id;
        ::SetCapture(m_hWnd);
        ::InvalidateRect(m_hWnd, &node->rect, TRUE);
        return 0;
    }
    case WM_LBUTTONUP: {
        if (!m_pressedId) return 0;
        int pressed = m_pressedId;
        m_pressedId = 0;
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        Invalidate(TRUE);
        Node* node = At(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // The click fires only when the release lands on the same button, so dragging off it
        // cancels.
        if (node && node->id == pressed) Click(*node);
        return 0;
    }
    case WM_ERASEBKGND:
        // Erasing is reported as done because OnPaint fills the whole client area.
        return 1;
    }
    return CCtl::Message(msg, wParam, lParam);
}
