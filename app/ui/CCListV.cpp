// CCListV: rows, selection, scrolling and the off-screen paint of the icon list.
#include "app/ui/CCListV.h"
#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <string>
#include "app/ui/CSRgn.h"
#include "winlib/CDc.h"
#include "winlib/CExclusive.h"
#include "winlib/GdiOwner.h"

CCListV::CCListV()
    : m_images(nullptr), m_imageFlag(1), m_select(nullptr), m_inRangeUpdate(0), m_locked(0), m_paintWidth(0),
      m_paintHeight(0)
{}

CCListV::~CCListV()
{
    // The list owns every Item it hands out; caller pointers dangle after destruction, DelItem or
    // Clear.
    for (Item* item : m_rows) delete item;
    m_rows.clear();
}

void CCListV::Create(HWND parent, int id, HINSTANCE instance)
{
    HWND hwnd = ::CreateWindowExA(0, "BUTTON", "", 0x52310000, 0, 0, 100, 100, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    // Without a window, nothing is attached and Init is not reached.
    if (!hwnd) return;
    CCtl::Create(hwnd, id);
    // Rows are never wider than the list: the horizontal bar of the style would only stand empty.
    ::ShowScrollBar(hwnd, SB_HORZ, FALSE);
    Init(parent, id);
}

void CCListV::Init(HWND parent, int id)
{
    HWND control = ::GetDlgItem(parent, id);
    // CStatic::Init runs only when the dialog item is not already this object's window, such as a
    // control from a dialog template.
    if (control != m_hWnd) CStatic::Init(parent, id);
    if (!m_hWnd) return;
    SetDefFont();
    // The bar starts hidden; SetScrRang shows it once the rows are taller than the client area.
    m_scroll.Init(m_hWnd, 1, 0, 100, 10, 0);
    m_scroll.Show(0);
    SetScrRang();
}

void CCListV::SetImage(HIMAGELIST list, int flag)
{
    m_images = list;
    m_imageFlag = flag;
    Update();
}

CCListV::Item* CCListV::AddItem(int icon, const wchar_t* text)
{
    // A null text becomes empty, the row goes at the end, and its value starts null.
    Item* item = new Item{CWString(text ? text : L""), icon, nullptr};
    m_rows.push_back(item);
    SetScrRang();
    Update();
    return item;
}

void CCListV::SetItemText(Item* item, const wchar_t* format, ...)
{
    if (!item) return;
    wchar_t text[1024];
    va_list args;
    va_start(args, format);
    int n = std::vswprintf(text, 1024, format ? format : L"", args);
    va_end(args);
    // vswprintf also returns a negative value for output longer than 1024 characters; setting the
    // last slot then keeps the text terminated.
    if (n < 0) text[1023] = L'\0';
    item->text = text;
    Update();
}

void CCListV::SetItemIcon(Item* item, int icon)
{
    if (!item) return;
    item->icon = icon;
    Update();
}

void CCListV::SetItemVal(Item* item, void* value)
{
    if (item) item->value = value;
}

void CCListV::SetSelect(Item* item)
{
    // The pointer is not checked against the rows, and the parent gets kPressed even for null or
    // an unchanged selection.
    m_select = item;
    SendMes(kPressed, reinterpret_cast<LPARAM>(item));
    Update();
}

void CCListV::SetSelectIdx(int index)
{
    Item* item = nullptr;
    // With 3 rows, index -1 selects row 2 and index 3 selects none; with no rows, both select
    // none.
    if (index < 0)
        item = m_rows.empty() ? nullptr : m_rows.back();
    else
        item = GetItem(index);
    SetSelect(item);
}

CCListV::Item* CCListV::GetSelect()
{
    return m_select;
}

int CCListV::IndexOf(Item* item) const
{
    if (!item) return -1;
    // This is a linear search, so every index lookup costs one pass over the rows; a pointer not
    // in the list gives -1.
    auto it = std::find(m_rows.begin(), m_rows.end(), item);
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

int CCListV::GetSelectIdx()
{
    return IndexOf(m_select);
}

void CCListV::DelItem(Item* item)
{
    // Only the row and selection changes happen between Enter and Leave; the range and the repaint
    // follow outside, and only when the item was found.
    Enter();
    int index = IndexOf(item);
    if (index >= 0) {
        m_rows.erase(m_rows.begin() + index);
        if (m_select == item) m_select = nullptr;
        delete item;
    }
    Leave();
    if (index < 0) return;
    SetScrRang();
    Update();
}

void CCListV::Clear()
{
    Enter();
    m_select = nullptr;
    // The parent is told with item 0 that nothing is selected before the rows are freed.
    SendMes(kPressed, 0);
    for (Item* item : m_rows) delete item;
    m_rows.clear();
    Leave();
    SetScrRang();
    Update();
}

int CCListV::GetCount()
{
    return static_cast<int>(m_rows.size());
}

CCListV::Item* CCListV::GetItemFromVal(void* value)
{
    // The first matching row wins; a null value matches any row whose value was never set.
    for (Item* item : m_rows)
        if (item->value == value) return item;
    return nullptr;
}

CCListV::Item* CCListV::GetItem(int index)
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_rows[index];
}

void CCListV::EnsureVisible(Item* item)
{
    int index = IndexOf(item);
    if (index < 0) return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // For example, row 5 starts at 95; with position 0 and a 60-pixel client, the position becomes
    // 95 - 60 + 19 = 54, so the row's bottom meets the client's bottom.
    int top = kRowHeight * index, pos = m_scroll.GetPos(), height = rc.bottom;
    if (top < pos)
        m_scroll.SetPos(top);
    else if (pos + height < top + kRowHeight)
        m_scroll.SetPos(top - height + kRowHeight);
    Update();
}

CCListV::Item* CCListV::HitTest(POINT point)
{
    // Rows are all the same height: the row follows from the position.
    int y = point.y + m_scroll.GetPos();
    // Example: y 40 at position 10 gives 50 / 19 = row 2; a point past the last row gives none
    // through GetItem.
    if (y < 0) return nullptr;
    return GetItem(y / kRowHeight);
}

void CCListV::LockUpdate(int lock)
{
    // While locked, SetScrRang returns at once, so many AddItem calls cost no range work;
    // unlocking recomputes the range once and repaints.
    m_locked = lock;
    if (!lock) {
        SetScrRang();
        Update();
    }
}

void CCListV::Update()
{
    // This only invalidates, without erasing; the paint comes later, so several changes in a row
    // cost one paint.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

int CCListV::GetChange(int id, int code, LPARAM lParam, Item** item)
{
    // A different control id, or a code outside 0x1001 to 0x1003, gives 0 and leaves *item
    // untouched.
    if (id != m_id || code < kPressed || code > kRightPressed) return 0;
    if (item) *item = reinterpret_cast<Item*>(lParam);
    return code;
}

void CCListV::GetItemRect(Item* item, RECT* rect)
{
    int index = IndexOf(item);
    if (!rect || index < 0) return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // The rectangle is in client coordinates and lies above or below the visible area when the row
    // is scrolled out.
    int top = kRowHeight * index - m_scroll.GetPos();
    *rect = RECT{0, top, rc.right, top + kRowHeight};
}

void CCListV::SendMes(int code, LPARAM lParam)
{
    HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
    // The code goes in the high word and the id in the low word, as WM_COMMAND carries them;
    // SendMessage returns only after the parent has handled it.
    if (parent) ::SendMessageA(parent, WM_COMMAND, static_cast<WPARAM>(code) << 16 | (m_id & 0xFFFF), lParam);
}

void CCListV::SetScrRang()
{
    // The flag stops a nested call, such as one from OnSize while this runs, from starting over.
    if (m_inRangeUpdate || m_locked || !m_hWnd) return;
    m_inRangeUpdate = 1;
    Update();
    ::UpdateWindow(m_hWnd);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // With 10 rows the total is 190; a 150-pixel client gets the range 0 to 40, while a client of
    // 190 or more hides the bar and resets the position to 0.
    int total = kRowHeight * GetCount();
    if (rc.bottom >= total) {
        m_scroll.Show(0);
        m_scroll.SetPos(0);
    } else {
        m_scroll.SetRang(0, total - rc.bottom, 160);
        m_scroll.Show(1);
    }
    m_inRangeUpdate = 0;
}

LRESULT CCListV::DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CStatic::DefWndProc(msg, wParam, lParam);
}

LRESULT CCListV::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The background is never erased, because OnPaint covers every client pixel from an off-screen
    // bitmap.
    if (msg == WM_ERASEBKGND) return 1;
    // Scroll bar messages are consumed here and only cause a repaint; OnPaint reads the position
    // again.
    if (m_scroll.GetChange(msg, wParam, lParam)) {
        Update();
        return 1;
    }
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
        // The signed casts keep coordinates negative when the point lies left of or above the
        // window.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        Item* item = HitTest(pt);
        if (item) {
            // The selection is set directly rather than through SetSelect, and a click on empty
            // space keeps the old selection and sends nothing.
            m_select = item;
            SendMes(msg == WM_LBUTTONDOWN ? kPressed : (msg == WM_LBUTTONDBLCLK ? kDoubleClicked : kRightPressed),
                    reinterpret_cast<LPARAM>(item));
            Update();
        }
        LRESULT r = DefWndProc(msg, wParam, lParam);
        // A "BUTTON" window draws its pushed face straight away; the list goes back on top.
        Update();
        return r;
    }
    case WM_MOUSEWHEEL: {
        int delta = static_cast<short>(HIWORD(wParam));
        // One notch with a delta of 120 moves the position up by 60 pixels, a little over three
        // rows.
        m_scroll.SetPos(m_scroll.GetPos() - delta / 2);
        Update();
        return 1;
    }
    case WM_LBUTTONUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case BM_SETSTATE:
    case WM_UPDATEUISTATE: {
        // As with clicks, the default handling runs first and the list is then repainted over
        // whatever it drew.
        LRESULT r = DefWndProc(msg, wParam, lParam);
        Update();
        return r;
    }
    default:
        return DefWndProc(msg, wParam, lParam);
    }
}

// Commands are ignored; clicks reach the parent through SendMes.
void CCListV::OnCommand(int, int) {}

void CCListV::OnSize(int, int, int)
{
    // A new height changes which rows fit: the bar and its range follow it.
    SetScrRang();
    Update();
}

CWString CCListV::Shorten(HDC dc, const CWString& text, int available)
{
    auto width = [dc](const wchar_t* s, int n) {
        SIZE size = {0, 0};
        ::GetTextExtentPoint32W(dc, s, n, &size);
        return static_cast<int>(size.cx);
    };
    const wchar_t* s = reinterpret_cast<const wchar_t*>(static_cast<const unsigned short*>(text));
    int length = text.GetLength();
    // Otherwise, prefixes of 1, 3, 5, ... characters plus "..." are tried, and the last one that
    // fit is kept; if none fits, "..." alone is returned, even when it is wider.
    if (width(s, length) <= available) return text;
    std::wstring best = L"...";
    for (int n = 1; n < length; n += 2) {
        std::wstring candidate(s, n);
        candidate += L"...";
        if (width(candidate.c_str(), static_cast<int>(candidate.size())) > available) break;
        best = candidate;
    }
    return CWString(best.c_str());
}

void CCListV::DrawItem0(CDc& dc, Item* item, int y)
{
    const int w = m_paintWidth, h = m_paintHeight;
    dc.Line(0, y + kRowHeight - 1, w, y + kRowHeight - 1, kSeparatorColour, 1);
    if (!item || y <= -kRowHeight || y >= h) return;
    if (item == m_select) {
        int top = std::max(0, y), bottom = std::min(h, y + kRowHeight - 1);
        if (bottom > top) dc.Fill(0, top, w, bottom - top, kSelectedColour);
    }
    int textX = 2;
    // A negative icon means no icon slot, so the text starts at 2 instead of 20; with no image
    // list, the slot stays blank.
    if (item->icon >= 0) {
        if (m_images) ::ImageList_Draw(m_images, item->icon, dc, 2, y + 1, ILD_TRANSPARENT);
        textX = 20;
    }
    dc.SetTextCol(kTextColour);
    int textY = y + (kRowHeight - CGetTextH(dc)) / 2;
    // The text gets the width less its start and a 16-pixel right margin.
    CWString shown = Shorten(dc, item->text, w - textX - 16);
    dc.TextWDir(textX, textY, reinterpret_cast<const wchar_t*>(static_cast<const unsigned short*>(shown)));
}

int CCListV::OnPaint(CDc& dc)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    m_paintWidth = rc.right;
    m_paintHeight = rc.bottom;
    CDc mem;
    // The bitmap is at least 1 x 1, so a zero-sized client still gets one; if creation fails,
    // nothing is drawn.
    if (!mem.CreateCompatibleBmp(dc, std::max(1, m_paintWidth), std::max(1, m_paintHeight))) return 1;
    mem.Fill(0, 0, m_paintWidth, m_paintHeight, 0xFFFFFF);
    gdi::Select font(mem, GetFont());
    mem.SetBkMode(1);
    mem.SetBkCol(0xFFFFFF);
    CSRgn clip;
    clip.SetRect(0, 0, m_paintWidth, m_paintHeight);
    // Only rows that reach into the client area change pixels (a row above it has its separator
    // above it too), so the paint costs the same for any number of rows.
    const int pos = m_scroll.GetPos();
    // With position 50 and height 60, rows 2 (50 / 19) to 5 (110 / 19) are drawn at y -12, 7, 26
    // and 45, or fewer if the list ends sooner.
    int first = std::max(0, pos / kRowHeight);
    int last = std::min(GetCount() - 1, (pos + m_paintHeight) / kRowHeight);
    for (int i = first; i <= last; ++i) DrawItem0(mem, m_rows[i], kRowHeight * i - pos);
    clip.SelectClip(dc);
    ::BitBlt(dc, 0, 0, m_paintWidth, m_paintHeight, mem, 0, 0, SRCCOPY);
    clip.RemoveClip(dc);
    return 1;
}
