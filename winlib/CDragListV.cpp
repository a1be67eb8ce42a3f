// CDragListV: the drag loop runs on the source list's captured mouse messages; targets are the
// lists registered with SetDropTarget, found under the cursor by their window rectangles.
#include "winlib/CDragListV.h"
#include <windowsx.h>
#include <algorithm>
#include <vector>
#include "winlib/GdiOwner.h"

namespace {

// Items past the eighth that gives an image are left out of the drag image.
const int kMaxDragItems = 8;
// Colour key: the bitmap is filled with it and ImageList_AddMasked makes it transparent, so only
// the item pictures show.
const COLORREF kDragMask = RGB(255, 0, 255);

// Window thread only, like every window object.
std::vector<CDragListV*>& Targets()
{
    // Kept in order of registration; TargetAt returns the first match, so of overlapping targets
    // the earlier registered one wins.
    static std::vector<CDragListV*> targets;
    return targets;
}

}  // namespace

CDragListV::CDragListV() : m_dragging(0), m_dragImage(nullptr), m_over(nullptr), m_overAccepts(0) {}

CDragListV::~CDragListV()
{
    // Ends an own drag first, so capture is released and the current target hears OnDragLeave.
    CancelDrag();
    SetDropTarget(0);
    // A drag in another list must not keep pointing here.
    for (CDragListV* target : Targets()) {
        if (target->m_over == this) target->m_over = nullptr;
    }
}

void CDragListV::SetDropTarget(int accept)
{
    auto& targets = Targets();
    auto found = std::find(targets.begin(), targets.end(), this);
    if (accept && found == targets.end()) targets.push_back(this);
    if (!accept && found != targets.end()) targets.erase(found);
}

HIMAGELIST CDragListV::CreateMultiDrag(POINT* hotSpot)
{
    struct Part {
        HIMAGELIST list;
        int width, height;
    };
    std::vector<Part> parts;
    // The parts are stacked: width is the widest part, height the sum of all; first is the first
    // item that gave an image.
    int width = 0, height = 0, first = -1;
    for (int item = GetSelectedNext(-1); item >= 0 && static_cast<int>(parts.size()) < kMaxDragItems;
         item = GetSelectedNext(item)) {
        POINT origin = {};
        HIMAGELIST list = ListView_CreateDragImage(m_hWnd, item, &origin);
        // An item without a drag image is skipped and does not count toward the limit.
        if (!list) continue;
        Part part = {list, 0, 0};
        ::ImageList_GetIconSize(list, &part.width, &part.height);
        // Example: parts of 32x16, 40x16 and 32x16 give a 40x48 image, drawn at y 0, 16 and 32.
        width = std::max(width, part.width);
        height += part.height;
        parts.push_back(part);
        if (first < 0) first = item;
    }
    HIMAGELIST result = nullptr;
    if (!parts.empty() && width > 0 && height > 0) {
        gdi::WindowDc screen(nullptr);
        gdi::MemDc memory(screen.Get());
        gdi::Bitmap bitmap(::CreateCompatibleBitmap(screen.Get(), width, height));
        if (memory && bitmap) {
            {
                // The inner block deselects the bitmap from the memory DC before
                // ImageList_AddMasked copies it.
                gdi::Select select(memory.Get(), bitmap.Get());
                gdi::Brush mask(::CreateSolidBrush(kDragMask));
                RECT all = {0, 0, width, height};
                ::FillRect(memory.Get(), &all, mask.Get());
                int y = 0;
                for (const Part& part : parts) {
                    ::ImageList_Draw(part.list, 0, memory.Get(), 0, y, ILD_TRANSPARENT);
                    y += part.height;
                }
            }
            result = ::ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 1, 0);
            if (result && ::ImageList_AddMasked(result, bitmap.Get(), kDragMask) < 0) {
                ::ImageList_Destroy(result);
                result = nullptr;
            }
        }
    }
    // The per-item images are freed whether or not combining worked.
    for (const Part& part : parts) ::ImageList_Destroy(part.list);
    if (hotSpot) {
        *hotSpot = POINT{0, 0};
        RECT icon;
        POINT cursor;
        // Cursor minus the first item's top-left keeps the image in its place under the cursor; it
        // stays (0,0) when either is unknown.
        if (first >= 0 && ListView_GetItemRect(m_hWnd, first, &icon, LVIR_BOUNDS) && ::GetCursorPos(&cursor)) {
            ::ScreenToClient(m_hWnd, &cursor);
            hotSpot->x = cursor.x - icon.left;
            hotSpot->y = cursor.y - icon.top;
        }
    }
    return result;
}

int CDragListV::BeginDrag(NMHDR* header)
{
    if (!header || header->hwndFrom != m_hWnd || header->code != LVN_BEGINDRAG || m_dragging) return 0;
    POINT hot = {};
    m_dragImage = CreateMultiDrag(&hot);
    m_dragging = 1;
    m_over = nullptr;
    m_overAccepts = 0;
    ::SetCapture(m_hWnd);
    // Capture sends every mouse message to this list while the drag runs; without an image the
    // drag still runs, with the cursor alone.
    if (m_dragImage && ::ImageList_BeginDrag(m_dragImage, 0, hot.x, hot.y)) {
        POINT cursor;
        ::GetCursorPos(&cursor);
        ::ImageList_DragEnter(nullptr, cursor.x, cursor.y);
    }
    return 1;
}

CDragListV* CDragListV::TargetAt(POINT screen) const
{
    // Matched by window rectangle only, so a target covered by another window still counts; hidden
    // ones are skipped.
    for (CDragListV* target : Targets()) {
        RECT rc;
        if (target->m_hWnd && ::IsWindowVisible(target->m_hWnd) && ::GetWindowRect(target->m_hWnd, &rc) &&
            ::PtInRect(&rc, screen))
            return target;
    }
    return nullptr;
}

void CDragListV::Move(POINT screen)
{
    if (m_dragImage) ::ImageList_DragMove(screen.x, screen.y);
    CDragListV* target = TargetAt(screen);
    if (target != m_over) {
        // Changing target: the old one leaves, the new one enters, acceptance goes back to 0; the
        // image is hidden so the targets' repainting does not mix with it.
        if (m_dragImage) ::ImageList_DragShowNolock(FALSE);
        if (m_over) m_over->OnDragLeave(this);
        m_over = target;
        m_overAccepts = 0;
        if (target) {
            POINT local = screen;
            ::ScreenToClient(*target, &local);
            target->OnDragEnter(this, &local);
        }
        if (m_dragImage) ::ImageList_DragShowNolock(TRUE);
    }
    if (m_over) {
        POINT local = screen;
        ::ScreenToClient(*m_over, &local);
        if (m_dragImage) ::ImageList_DragShowNolock(FALSE);
        // Asked on every move, so a target can accept one item and refuse another; the answer
        // picks the cursor.
        m_overAccepts = m_over->OnDragOver(this, &local, m_over->HitTest(&local, 2));
        if (m_dragImage) ::ImageList_DragShowNolock(TRUE);
    }
    ::SetCursor(::LoadCursorA(nullptr, m_overAccepts ? IDC_ARROW : IDC_NO));
}

void CDragListV::Finish(int drop, POINT screen)
{
    if (!m_dragging) return;
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED comes back through Message and must
    // not cancel again.
    m_dragging = 0;
    if (m_dragImage) {
        ::ImageList_DragLeave(nullptr);
        ::ImageList_EndDrag();
        ::ImageList_Destroy(m_dragImage);
        m_dragImage = nullptr;
    }
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // Taken and cleared before any callback, so a callback that starts a new drag finds no old
    // target.
    CDragListV* target = m_over;
    int accepts = m_overAccepts;
    m_over = nullptr;
    m_overAccepts = 0;
    if (!target) return;
    POINT local = screen;
    ::ScreenToClient(*target, &local);
    // Only an accepted release drops; a refused release or a cancel ends as OnDragLeave.
    if (drop && accepts)
        target->OnDrop(this, &local, target->HitTest(&local, 2));
    else
        target->OnDragLeave(this);
}

void CDragListV::CancelDrag()
{
    POINT none = {0, 0};
    Finish(0, none);
}

void CDragListV::OnDragEnter(CDragListV*, POINT*) {}

int CDragListV::OnDragOver(CDragListV*, POINT*, int item)
{
    SetDropHilit(item);
    return 1;
}

void CDragListV::OnDragLeave(CDragListV*)
{
    SetDropHilit(-1);
}

void CDragListV::OnDrop(CDragListV*, POINT*, int)
{
    SetDropHilit(-1);
}

LRESULT CDragListV::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_dragging) {
        POINT screen = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (msg) {
        case WM_MOUSEMOVE:
            ::ClientToScreen(m_hWnd, &screen);
            Move(screen);
            return 0;
        case WM_LBUTTONUP:
            ::ClientToScreen(m_hWnd, &screen);
            // Move runs first, so the drop goes to the target under the release point with its
            // latest answer.
            Move(screen);
            Finish(1, screen);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                CancelDrag();
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            // lParam is the window gaining capture; losing it to another window cancels.
            if (reinterpret_cast<HWND>(lParam) != m_hWnd) CancelDrag();
            break;
        }
    }
    return CListV::Message(msg, wParam, lParam);
}

void CDragListV2::OnDrop(CDragListV* source, POINT* point, int item)
{
    CDragListV::OnDrop(source, point, item);
    // drop lives on this stack; SendMessageA returns after the parent has handled it, so lParam is
    // valid only during that handling.
    Drop drop = {source, item, point ? *point : POINT{0, 0}};
    ::SendMessageA(::GetParent(m_hWnd), DropMessage, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&drop));
}

int CDragListV2::GetDrop(UINT msg, WPARAM wParam, LPARAM lParam, CDragListV*& source, int& item) const
{
    // The identifier must match too, so one parent can tell several lists apart.
    if (msg != DropMessage || static_cast<int>(wParam) != m_id || !lParam) return 0;
    const Drop* drop = reinterpret_cast<const Drop*>(lParam);
    source = drop->source;
    item = drop->item;
    return 1;
}
