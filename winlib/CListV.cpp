// CListV and CListV2: the list view wrapper's items, states, appearance, tips, label editing
// and activation.
#include "winlib/CListV.h"
#include <cstdarg>
#include <cstring>
#include "winlib/CBmp.h"
#include "winlib/CDc.h"
#include "winlib/ControlCreate.h"
#include "winlib/TextCut.h"
#include "winlib/WinHelpers.h"

namespace {

// Size of every formatted or read-back item and column text; longer text is cut.
const int kTextSize = 1024;
// Size of the shared tip buffer and the most any one tip holds.
const int kTipSize = 256;

// The info-tip text handed to the control; library-wide, used only from the window thread.
char g_tipText[kTipSize];

// Maps SetExStyle bits to extended list view styles. Bit 0x40 turns on two styles and also
// switches Message to one-click activation.
const DWORD kExStyleMap[][2] = {
    {0x01, LVS_EX_CHECKBOXES},
    {0x02, LVS_EX_FULLROWSELECT},
    {0x04, LVS_EX_GRIDLINES},
    {0x08, LVS_EX_TRACKSELECT},
    {0x10, LVS_EX_INFOTIP},
    {0x20, LVS_EX_FLATSB},
    {0x40, LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT},
};

// Copies text into a buffer of size bytes, cut at a whole character.
void CopyWhole(char* to, int size, const char* text)
{
    // A size of 0 or less writes nothing, not even a terminator.
    if (size <= 0) return;
    // n is kept at or below size - 1, so the terminator always fits.
    int n = GroveWholeCharBytes(text, static_cast<int>(strlen(text)), size - 1);
    memcpy(to, text, static_cast<size_t>(n));
    to[n] = '\0';
}

}  // namespace

// m_pressItem -1 means no press is waiting for release. Tips read column 1 until SetTip sets
// another. m_textBk CLR_NONE means no colour has been chosen.
CListV::CListV()
    : m_smallImage(nullptr), m_smallOwned(0), m_largeImage(nullptr), m_largeOwned(0), m_editLen(0), m_tip(nullptr),
      m_tipColumn(1), m_bkBmp(nullptr), m_oneClick(0), m_pressItem(-1), m_textBk(CLR_NONE)
{}

CListV::~CListV()
{
    // A live control is detached from the lists before they are destroyed, so it never draws freed
    // images.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
        ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
    }
    if (m_smallImage && m_smallOwned) ::ImageList_Destroy(m_smallImage);
    // A list held in both slots is destroyed only once.
    if (m_largeImage && m_largeOwned && m_largeImage != m_smallImage) ::ImageList_Destroy(m_largeImage);
    ReleaseBkImg();
}

void CListV::Init(HWND dialog, int id)
{
    // For a control from a dialog template; the same setup as Create follows.
    CCtl::Init(dialog, id);
    TakeControl();
}

void CListV::Create(HWND parent, int id, RECT* rect, DWORD style)
{
    // LVS_SHAREIMAGELISTS is set at creation so the control never destroys lists this object owns.
    HWND hwnd = GroveCreateChild(WS_EX_CLIENTEDGE, WC_LISTVIEWA,
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_SHAREIMAGELISTS | style, parent, id, rect);
    // On failure nothing is attached and m_hWnd stays as it was.
    if (!hwnd) return;
    CCtl::Create(hwnd, id);
    TakeControl();
}

void CListV::TakeControl()
{
    if (!m_hWnd) return;
    // The image lists are this object's; the control must not destroy them with itself.
    SetWindowStyle(LVS_SHAREIMAGELISTS, 1);
    // The tooltip is cached for SetTip, SetTopMostTip and GetTip.
    m_tip = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETTOOLTIPS, 0, 0));
}

void CListV::OnDestroy()
{
    // The control goes first: it must not keep showing lists this object will destroy.
    ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
    // The tooltip goes away with the control.
    m_tip = nullptr;
}

void CListV::TakeImageList(int which, HIMAGELIST list, int owned)
{
    HIMAGELIST& slot = which == LVSIL_SMALL ? m_smallImage : m_largeImage;
    int& slotOwned = which == LVSIL_SMALL ? m_smallOwned : m_largeOwned;
    const HIMAGELIST other = which == LVSIL_SMALL ? m_largeImage : m_smallImage;
    // The control switches to the new list before the old one can be destroyed.
    if (m_hWnd) ::SendMessageA(m_hWnd, LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list));
    // The old list is destroyed only when this object owns it, it differs from the new one, and
    // the other slot does not use it.
    if (slot && slotOwned && slot != list && slot != other) ::ImageList_Destroy(slot);
    slot = list;
    // A null list is never marked owned. Example: SetImage(list, 1) stores list as shared, so this
    // object never destroys it.
    slotOwned = list && owned ? 1 : 0;
}

// Unlike the other SetImage overloads, this one fills the large-icon slot, with images imageWidth
// pixels wide from one bitmap resource. It returns -1 and keeps the old list when loading fails.
int CListV::SetImage(int bitmapId, int imageWidth, COLORREF mask)
{
    HIMAGELIST list = ::ImageList_LoadImageA(CGetInstance(), MAKEINTRESOURCEA(bitmapId), imageWidth, 16, mask,
                                             IMAGE_BITMAP, LR_CREATEDIBSECTION);
    if (!list) return -1;
    TakeImageList(LVSIL_NORMAL, list, 1);
    return 0;
}

void CListV::SetImage(HIMAGELIST list, int shared)
{
    // A nonzero shared means the caller keeps ownership.
    TakeImageList(LVSIL_SMALL, list, !shared);
}

int CListV::SetImage(int bitmapId, COLORREF mask)
{
    // Cuts the bitmap into 16-pixel images for the small-icon slot; -1 and no change when the
    // resource will not load.
    HIMAGELIST list = ::ImageList_LoadImageA(CGetInstance(), MAKEINTRESOURCEA(bitmapId), 16, 16, mask, IMAGE_BITMAP,
                                             LR_CREATEDIBSECTION);
    if (!list) return -1;
    TakeImageList(LVSIL_SMALL, list, 1);
    return 0;
}

void CListV::SetLImage(HIMAGELIST list, int shared)
{
    TakeImageList(LVSIL_NORMAL, list, !shared);
}

int CListV::SetLImage(int bitmapId, COLORREF mask)
{
    // 32-pixel images for the large-icon slot; -1 and no change on failure.
    HIMAGELIST list = ::ImageList_LoadImageA(CGetInstance(), MAKEINTRESOURCEA(bitmapId), 32, 16, mask, IMAGE_BITMAP,
                                             LR_CREATEDIBSECTION);
    if (!list) return -1;
    TakeImageList(LVSIL_NORMAL, list, 1);
    return 0;
}

void CListV::SetEditBoxLen(int length)
{
    // 0 (or a negative length) means no limit; LabelEdit skips limiting then.
    m_editLen = length > 0 ? length : 0;
}

int CListV::AddClm(int index, int width, int align, const char* format, ...)
{
    char buffer[kTextSize];
    va_list args;
    va_start(args, format);
    // The title is cut to kTextSize bytes at a whole character.
    GroveFormatWhole(buffer, sizeof buffer, format, args);
    va_end(args);
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    // align 1 centres, 2 right-aligns, and any other value left-aligns.
    column.fmt = align == 1 ? LVCFMT_CENTER : align == 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = width;
    column.pszText = buffer;
    column.iSubItem = index;
    // The new column's index, or -1 when the control refuses it.
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}

int CListV::GetClmW(int index) const
{
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index), 0));
}

int CListV::AddItem(int index, int image, const char* format, ...)
{
    char buffer[kTextSize];
    va_list args;
    va_start(args, format);
    GroveFormatWhole(buffer, sizeof buffer, format, args);
    va_end(args);
    LVITEMA item = {};
    // LVIF_PARAM with a zero lParam makes GetVal return null until SetVal is called.
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = index;
    item.iImage = image;
    item.pszText = buffer;
    // The index the item actually got, which may differ from index, or -1.
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

void CListV::DelItem(int item)
{
    ::SendMessageA(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(item), 0);
}

void CListV::Clear()
{
    ::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
}

void CListV::ItemTextDir(int item, int column, const char* text)
{
    LVITEMA lvi = {};
    lvi.iSubItem = column;
    lvi.pszText = const_cast<char*>(text);
    ::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi));
}

void CListV::SetText(int item, int column, const char* format, ...)
{
    char buffer[kTextSize];
    va_list args;
    va_start(args, format);
    GroveFormatWhole(buffer, sizeof buffer, format, args);
    va_end(args);
    // The formatted text is cut to kTextSize bytes.
    ItemTextDir(item, column, buffer);
}

void CListV::SetVal(int item, void* value)
{
    LVITEMA lvi = {};
    lvi.mask = LVIF_PARAM;
    lvi.iItem = item;
    lvi.lParam = reinterpret_cast<LPARAM>(value);
    ::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lvi));
}

void* CListV::GetVal(int item) const
{
    LVITEMA lvi = {};
    lvi.mask = LVIF_PARAM;
    lvi.iItem = item;
    // Null both for an item that does not exist and for one whose stored value is null.
    if (!::SendMessageA(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lvi))) return nullptr;
    return reinterpret_cast<void*>(lvi.lParam);
}

int CListV::GetItemFromVal(void* value) const
{
    LVFINDINFOA find = {};
    find.flags = LVFI_PARAM;
    find.lParam = reinterpret_cast<LPARAM>(value);
    // Searches from the start (-1), giving the first item holding value, or -1.
    return static_cast<int>(
        ::SendMessageA(m_hWnd, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

void CListV::SetItemImg(int item, int image)
{
    LVITEMA lvi = {};
    lvi.mask = LVIF_IMAGE;
    lvi.iItem = item;
    lvi.iImage = image;
    ::SendMessageA(m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lvi));
}

int CListV::GetItemImg(int item)
{
    LVITEMA lvi = {};
    lvi.mask = LVIF_IMAGE;
    lvi.iItem = item;
    // -1 when the item does not exist.
    if (!::SendMessageA(m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&lvi))) return -1;
    return lvi.iImage;
}

void CListV::SetPos(int item, POINT* point)
{
    ::SendMessageA(m_hWnd, LVM_SETITEMPOSITION32, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(point));
}

void CListV::GetPos(int item, POINT* point) const
{
    // Zeroed first so a failed call leaves (0, 0).
    point->x = point->y = 0;
    ::SendMessageA(m_hWnd, LVM_GETITEMPOSITION, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(point));
}

void CListV::GetOrigin(POINT* point) const
{
    // Zeroed first so a failed call leaves (0, 0).
    point->x = point->y = 0;
    ::SendMessageA(m_hWnd, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(point));
}

int CListV::GetItemRect(int item, RECT* rect, int part)
{
    // LVM_GETITEMRECT takes the wanted part in rect->left: part 1 is the label, 2 the selection
    // bounds, and anything else the icon.
    rect->left = part == 1 ? LVIR_LABEL : part == 2 ? LVIR_SELECTBOUNDS : LVIR_ICON;
    if (::SendMessageA(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect))) return 1;
    *rect = RECT{0, 0, 0, 0};
    return 0;
}

void CListV::GetViewSize(int* width, int* height)
{
    RECT rc = {};
    ::SendMessageA(m_hWnd, LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(&rc));
    // Width and height of the rectangle around all items; a null pointer skips that value.
    if (width) *width = rc.right - rc.left;
    if (height) *height = rc.bottom - rc.top;
}

CString CListV::GetText(int item, int column) const
{
    char buffer[kTextSize];
    buffer[0] = '\0';
    LVITEMA lvi = {};
    lvi.iSubItem = column;
    lvi.pszText = buffer;
    lvi.cchTextMax = kTextSize;
    int n = static_cast<int>(
        ::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi)));
    // The control may hand back a pointer of its own; either way at most the buffer is read.
    const char* text = lvi.pszText ? lvi.pszText : buffer;
    // A foreign pointer is copied, cut at a whole character to fit kTextSize.
    if (text != buffer) {
        CopyWhole(buffer, kTextSize, text);
    } else {
        // Ends the buffer even if the control filled it to the end without a terminator.
        buffer[kTextSize - 1] = '\0';
        // A count outside the buffer is not trusted. Example: n = -1 measures the text with strlen
        // instead.
        if (n < 0 || n >= kTextSize) n = static_cast<int>(strlen(buffer));
        buffer[n] = '\0';
        // A cut made by the control may split a double-byte character.
        buffer[GroveWholeCharPrefix(buffer, static_cast<int>(strlen(buffer)))] = '\0';
    }
    return CString(buffer);
}

void CListV::SetSelect(int item)
{
    LVITEMA lvi = {};
    // The first call clears selection and focus on every item (-1). A negative item stops there
    // with nothing selected.
    lvi.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    lvi.state = 0;
    ::SendMessageA(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&lvi));
    if (item < 0) return;
    lvi.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi));
    ::SendMessageA(m_hWnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
}

void CListV::SetSelect1(int item, int selected)
{
    LVITEMA lvi = {};
    lvi.stateMask = LVIS_SELECTED;
    // Changes only this item's selection; focus and other items stay as they are.
    lvi.state = selected ? LVIS_SELECTED : 0;
    ::SendMessageA(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi));
}

int CListV::GetSelect1(int item)
{
    // 1 when the item is selected, 0 otherwise, including for an item that does not exist.
    return (::SendMessageA(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_SELECTED) & LVIS_SELECTED) ? 1 : 0;
}

int CListV::GetSelect() const
{
    // The first selected item, or -1 when none is selected.
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CListV::SetDropHilit(int item)
{
    LVITEMA lvi = {};
    lvi.stateMask = LVIS_DROPHILITED;
    // Clears the drop highlight everywhere, then sets it on item; a negative item only clears.
    lvi.state = 0;
    ::SendMessageA(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&lvi));
    if (item < 0) return;
    lvi.state = LVIS_DROPHILITED;
    ::SendMessageA(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi));
}

int CListV::GetDropHilit() const
{
    // The drop-highlighted item, or -1.
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_DROPHILITED));
}

void CListV::SetItemCut(int item, int cut)
{
    LVITEMA lvi = {};
    lvi.stateMask = LVIS_CUT;
    // Sets or clears the cut look of one item without touching other states.
    lvi.state = cut ? LVIS_CUT : 0;
    ::SendMessageA(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi));
}

int CListV::GetItemCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

void CListV::SetCheck(int item, int checked)
{
    LVITEMA lvi = {};
    lvi.stateMask = LVIS_STATEIMAGEMASK;
    // State image 2 is the checked box and 1 the unchecked one under LVS_EX_CHECKBOXES.
    lvi.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    ::SendMessageA(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&lvi));
}

int CListV::GetCheck(int item) const
{
    // -1 for an item that does not exist.
    if (item < 0 || item >= GetItemCount()) return -1;
    UINT state =
        static_cast<UINT>(::SendMessageA(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK));
    // Bits 12–15 hold the state image index; any index other than 1 or 2 (such as none) gives -1.
    switch ((state & LVIS_STATEIMAGEMASK) >> 12) {
    case 1:
        return 0;
    case 2:
        return 1;
    default:
        return -1;
    }
}

void CListV::SetExStyle(int bits)
{
    DWORD mask = 0, value = 0;
    for (const auto& entry : kExStyleMap) {
        // The mask covers every mapped style, so styles whose bits are not passed are turned off.
        // Example: bits 0x06 gives full-row select and grid lines and clears check boxes,
        // tracking, tips, flat bars and one-click.
        mask |= entry[1];
        if (bits & static_cast<int>(entry[0])) value |= entry[1];
    }
    ::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, mask, value);
    // Read by Message to decide which click activates an item.
    m_oneClick = (bits & 0x40) ? 1 : 0;
}

int CListV::HitTest(POINT* point, int part) const
{
    LVHITTESTINFO info = {};
    info.pt = *point;
    int item = static_cast<int>(::SendMessageA(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (item < 0) return -1;
    // part 0 wants the icon, 1 the label, and any other value any part of the item.
    UINT wanted = part == 0 ? LVHT_ONITEMICON : part == 1 ? LVHT_ONITEMLABEL : LVHT_ONITEM;
    return (info.flags & wanted) ? item : -1;
}

int CListV::GetSelectedCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0));
}

int CListV::GetSelectedNext(int item) const
{
    // The next selected item after item, or -1. Passing -1 starts from the top.
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(item), LVNI_SELECTED));
}

void CListV::SetColor(COLORREF background, COLORREF text)
{
    ::SendMessageA(m_hWnd, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(background));
    // Kept so label backgrounds can follow it again once a picture is removed.
    m_textBk = background;
    ApplyBkColours();
    ::SendMessageA(m_hWnd, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text));
    // Redraws with the new colours.
    Invalidate(1);
}

void CListV::ApplyBkColours()
{
    // Under a picture the labels are drawn without a background of their own.
    COLORREF textBk = m_bkBmp ? CLR_NONE : m_textBk;
    // With no picture and a background of CLR_NONE, labels take the control's actual background
    // colour.
    if (textBk == CLR_NONE && !m_bkBmp) {
        textBk = static_cast<COLORREF>(::SendMessageA(m_hWnd, LVM_GETBKCOLOR, 0, 0));
    }
    ::SendMessageA(m_hWnd, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(textBk));
}

void CListV::ReleaseBkImg()
{
    // The desktop marker is not a bitmap of ours and is never deleted.
    if (m_bkBmp && m_bkBmp != DeskTopMarker()) ::DeleteObject(m_bkBmp);
    m_bkBmp = nullptr;
}

void CListV::SetBkImg(HBITMAP bmp)
{
    // Passing the bitmap already held keeps it instead of deleting it.
    if (bmp != m_bkBmp) ReleaseBkImg();
    m_bkBmp = bmp;
    // Without a window the bitmap is only stored; colours and redraw wait.
    if (m_hWnd) {
        ApplyBkColours();
        Invalidate(1);
    }
}

void CListV::SetBkImg(const CString& path)
{
    // Releasing here leaves m_bkBmp null, so SetBkImg below cannot release the bitmap a second
    // time.
    ReleaseBkImg();
    HBITMAP bmp = nullptr;
    // An empty path removes the picture. "transparent", in any case, selects the desktop mode, and
    // anything else is loaded as a file.
    if (path.GetLength() == 0) {
        bmp = nullptr;
    } else if (lstrcmpiA(path, "transparent") == 0) {
        bmp = DeskTopMarker();
    } else {
        bmp = CCreateBmpFromFile(path);
        // A file that can't be opened comes back as -1, the very value of the desktop mode.
        if (bmp == DeskTopMarker()) bmp = nullptr;
    }
    SetBkImg(bmp);
}

void CListV::PaintBackground(HDC hdc)
{
    CDc dc(hdc);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    if (m_bkBmp == DeskTopMarker()) {
        // Desktop mode paints the desktop behind the control instead of tiles.
        dc.PaintDeskTop(m_hWnd);
        return;
    }
    POINT origin = {};
    // Example: scrolled so that the origin is (0, 120), the tiles start at (0, -120) and move up
    // with the items.
    GetOrigin(&origin);
    // The tiles move with the items: their phase is the view origin turned around.
    dc.DrawTileBmp(0, 0, client.right, client.bottom, m_bkBmp, -origin.x, -origin.y);
}

void CListV::SetTrackHoverTime(int milliseconds)
{
    ::SendMessageA(m_hWnd, LVM_SETHOVERTIME, 0, milliseconds ? milliseconds : 3600000);
}

void CListV::SetTip(int alwaysTip, int initialDelay, int column)
{
    // The tooltip is fetched again if it was not cached. The column is stored even when there is
    // no tooltip.
    if (!m_tip) m_tip = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETTOOLTIPS, 0, 0));
    m_tipColumn = column;
    if (!m_tip) return;
    // The tip always shows, even when the control's window is inactive.
    if (alwaysTip) ::SetWindowLongA(m_tip, GWL_STYLE, ::GetWindowLongA(m_tip, GWL_STYLE) | TTS_ALWAYSTIP);
    ::SendMessageA(m_tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 0xFFFF);
    ::SendMessageA(m_tip, TTM_SETDELAYTIME, TTDT_INITIAL, initialDelay);
    ::SendMessageA(m_tip, TTM_SETDELAYTIME, TTDT_RESHOW, 0);
}

void CListV::SetTopMostTip(int topmost)
{
    // Does nothing without a tooltip.
    if (m_tip) {
        ::SetWindowPos(m_tip, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

HWND CListV::GetTip() const
{
    return m_tip;
}

int CListV::GetChange(NMHDR* header, int* item) const
{
    if (!header || !m_hWnd || header->hwndFrom != m_hWnd || header->code != LVN_ITEMCHANGED) return 0;
    NMLISTVIEW* change = reinterpret_cast<NMLISTVIEW*>(header);
    if (!(change->uChanged & LVIF_STATE)) return 0;
    // Only changes to selection or the checkbox image count; focus-only and other state changes
    // give 0.
    if (!((change->uOldState ^ change->uNewState) & (LVIS_SELECTED | LVIS_STATEIMAGEMASK))) return 0;
    if (item) *item = change->iItem;
    return 1;
}

int CListV::LabelEdit(NMHDR* header)
{
    if (!header || !m_hWnd || header->hwndFrom != m_hWnd) return 0;
    if (header->code == LVN_BEGINLABELEDITA) {
        // m_editLen 0 leaves the edit box unlimited.
        if (m_editLen > 0) {
            HWND edit = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETEDITCONTROL, 0, 0));
            if (edit) ::SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(m_editLen), 0);
        }
        // 0 lets the edit start.
        return 0;
    }
    if (header->code == LVN_ENDLABELEDITA) {
        NMLVDISPINFOA* info = reinterpret_cast<NMLVDISPINFOA*>(header);
        // A null text means the edit was cancelled, so it is rejected.
        if (!info->item.pszText) return 0;
        // The hook can reject the new text. The result is meant to be the WM_NOTIFY reply, with 1
        // keeping the text.
        if (!OnEndLabelEdit(info->item.iItem, info->item.pszText)) return 0;
        // Stored as typed: a percent sign in a name is not a format.
        ItemTextDir(info->item.iItem, 0, info->item.pszText);
        return 1;
    }
    return 0;
}

int CListV::OnEndLabelEdit(int, const char*)
{
    // By default every new label is accepted.
    return 1;
}

int CListV::ToolTip(NMHDR* header)
{
    if (!header || !m_hWnd || header->hwndFrom != m_hWnd || header->code != LVN_GETINFOTIPA) return 0;
    NMLVGETINFOTIPA* tip = reinterpret_cast<NMLVGETINFOTIPA*>(header);
    CString text = GetText(tip->iItem, m_tipColumn);
    // The column text is first cut to the 256-byte shared buffer at a whole character.
    CopyWhole(g_tipText, kTipSize, text);
    if (tip->pszText && tip->cchTextMax > 0) {
        // Copies into the control's buffer, using the smaller of its size and kTipSize.
        int room = tip->cchTextMax < kTipSize ? tip->cchTextMax : kTipSize;
        CopyWhole(tip->pszText, room, g_tipText);
    }
    return 1;
}

// By default activating an item does nothing; CListV2 overrides this.
void CListV::OnLDblClick(int, UINT) {}

LRESULT CListV::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN: {
        // The casts to short keep negative coordinates negative.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The activating click is a double-click normally, or a single press in one-click mode.
        // The other kind goes to the control's own handling.
        bool activates = (msg == WM_LBUTTONDBLCLK) != (m_oneClick != 0);
        if (!activates) break;
        int item = HitTest(&pt, 2);
        // Clicks off every item go to default handling.
        if (item < 0) break;
        if (msg == WM_LBUTTONDBLCLK) {
            OnLDblClick(item, static_cast<UINT>(wParam));
        } else {
            // Activation happens on release; the capture keeps the release ours.
            m_pressItem = item;
            ::SetCapture(m_hWnd);
        }
        // An activating click is swallowed, so the control does not see it as a selection click.
        return 0;
    }
    case WM_LBUTTONUP:
        // Releasing anywhere after the press activates the pressed item; there is no second hit
        // test.
        if (m_pressItem >= 0) {
            int item = m_pressItem;
            m_pressItem = -1;
            // m_pressItem is cleared first, so the WM_CAPTURECHANGED caused here finds nothing to
            // cancel.
            if (::GetCapture() == m_hWnd) ::ReleaseCapture();
            OnLDblClick(item, static_cast<UINT>(wParam));
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Losing capture to another window cancels the pending activation.
        m_pressItem = -1;
        break;
    case WM_ERASEBKGND:
        // Only with a picture or desktop mode; otherwise the control erases itself.
        if (m_bkBmp) {
            PaintBackground(reinterpret_cast<HDC>(wParam));
            return 1;
        }
        break;
    default:
        break;
    }
    return CCtl::Message(msg, wParam, lParam);
}

// The parent gets WM_COMMAND with the control id in the low word and the item in the high word, so
// indices above 65535 are cut.
void CListV2::OnLDblClick(int item, UINT)
{
    ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(m_id, item), 0);
}

int CListV2::OnEndLabelEdit(int item, const char* text)
{
    // The text is the edit notification's own pointer, not a copy. SendMessage returns only after
    // the parent has handled it.
    LabelChange change = {item, text};
    // A nonzero reply from the parent accepts the label.
    return ::SendMessageA(::GetParent(m_hWnd), LabelChangeMessage, static_cast<WPARAM>(m_id),
                          reinterpret_cast<LPARAM>(&change))
               ? 1
               : 0;
}

int CListV2::GetDblClick(int id, int code, int& item) const
{
    if (id != m_id) return 0;
    // For CListV2's WM_COMMAND the code word is the item index; item is set only when id matches.
    item = code;
    return 1;
}

int CListV2::GetLabelChange(UINT msg, WPARAM wParam, LPARAM lParam, int& item, const char*& text) const
{
    // 0 for other messages, other controls or a null lParam; item and text are then left as they
    // were.
    if (msg != LabelChangeMessage || static_cast<int>(wParam) != m_id || !lParam) return 0;
    const LabelChange* change = reinterpret_cast<const LabelChange*>(lParam);
    item = change->item;
    text = change->text;
    return 1;
}
