// CMenu: plain and icon menus, their submenu wrappers, item records and pop-up tracking; and
// CMenuDrawItem, which measures and draws the icon menus' owner-drawn items.
#include "winlib/CMenu.h"
#include <cstdlib>
#include <cstring>
#include "base/HashV.h"
#include "winlib/CBmp.h"
#include "winlib/CDc.h"
#include "winlib/GdiOwner.h"
#include "winlib/SWFont.h"
#include "winlib/WinHelpers.h"
#include "winlib/resource.h"

namespace {

// Every item record alive, so that an owner-drawn item of someone else's menu (whose item data
// is not ours) is never taken for one of ours.
// Made once and never destroyed: menus held by static objects may be destroyed after this
// file's statics are gone.
HashV<const void*, int>& LiveItems()
{
    static HashV<const void*, int>* items = new HashV<const void*, int>(64);
    return *items;
}

// A null pointer never counts as ours. Any other value counts only while its address is
// registered, so an item's data passes only when it points at a record that is still alive.
bool IsLiveItem(const void* p)
{
    return p && LiveItems().Find(p) != nullptr;
}

// Every owner-drawn item is this many pixels high, and the same amount is added to its text width
// as margin. Images sit in a column kImageColumn pixels wide and are drawn kImageSize pixels
// square.
const int kItemHeight = 19;
const int kImageColumn = 17;
const int kImageSize = 16;

}  // namespace

CMenu::CMenu() : m_menu(nullptr), m_subs(nullptr), m_subCnt(0), m_image(nullptr), m_imageShared(0) {}

// Takes ownership of the given handle: the destructor, Attach and Destroy all destroy it.
CMenu::CMenu(HMENU menu) : m_menu(menu), m_subs(nullptr), m_subCnt(0), m_image(nullptr), m_imageShared(0) {}

// Submenu wrappers go first, and each has its handle cleared, because DestroyMenu on the parent
// also destroys its submenus. The IsMenu test skips a handle that was already destroyed elsewhere.
CMenu::~CMenu()
{
    ClearSubMenus();
    ClearDrItems();
    ReleaseImage();
    if (m_menu && ::IsMenu(m_menu)) ::DestroyMenu(m_menu);
}

void CMenu::ClearSubMenus()
{
    for (int i = 0; i < m_subCnt; ++i) {
        if (m_subs[i]) {
            // A submenu belongs to its parent menu and goes with it.
            m_subs[i]->m_menu = nullptr;
            delete m_subs[i];
        }
    }
    // The array was grown with realloc in GetSubMenu, so it is freed with free.
    free(m_subs);
    m_subs = nullptr;
    m_subCnt = 0;
}

void CMenu::ClearDrItems()
{
    // Each record is unregistered before its node goes. Items still on the menu that carry these
    // addresses are from then on treated as foreign, and CMenuDrawItem ignores them.
    for (List<DrItem>::Node* n = m_items.GetHead(); n; n = n->next) LiveItems().Remove(&n->data);
    m_items.Clear();
}

void CMenu::ReleaseImage()
{
    // Only a list that is not marked shared is destroyed; the pointer is cleared either way.
    if (m_image && !m_imageShared) ::ImageList_Destroy(m_image);
    m_image = nullptr;
    m_imageShared = 0;
}

void CMenu::Attach(HMENU menu)
{
    // Re-attaching the same handle does nothing. Otherwise the old menu, its submenu wrappers and
    // its records go, while the image list stays.
    if (menu == m_menu) return;
    ClearSubMenus();
    ClearDrItems();
    if (m_menu && ::IsMenu(m_menu)) ::DestroyMenu(m_menu);
    m_menu = menu;
}

HMENU CMenu::Detach()
{
    // Hands the handle back without destroying it. Owner-drawn items left on it lose their records
    // and will no longer be drawn.
    HMENU menu = m_menu;
    ClearSubMenus();
    ClearDrItems();
    m_menu = nullptr;
    return menu;
}

void CMenu::TakeFrom(CMenu& other)
{
    if (&other == this) return;
    // When both wrap the same handle, Detach keeps it alive for the take-over. Otherwise
    // Attach(nullptr) destroys this object's old menu.
    if (m_menu == other.m_menu)
        Detach();
    else
        Attach(nullptr);
    ReleaseImage();
    m_menu = other.m_menu;
    m_subs = other.m_subs;
    m_subCnt = other.m_subCnt;
    m_image = other.m_image;
    m_imageShared = other.m_imageShared;
    // The records move with their nodes' contents; each new node is registered in place of the old.
    for (List<DrItem>::Node* n = other.m_items.GetHead(); n; n = n->next) {
        DrItem moved = n->data;
        moved.menu = this;
        DrItem* stored = m_items.AddTail(moved);
        LiveItems().Remove(&n->data);
        LiveItems().Set(stored, 1);
        // Item data is rewritten by command so that the menu points at the new node rather than
        // the old one.
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA;
        info.dwItemData = reinterpret_cast<ULONG_PTR>(stored);
        ::SetMenuItemInfoA(m_menu, stored->id, FALSE, &info);
    }
    // The old nodes were already unregistered, so clearing them cannot leave a stale address
    // behind.
    other.m_items.Clear();
    // The source is left empty, so its destructor destroys nothing that moved here.
    other.m_menu = nullptr;
    other.m_subs = nullptr;
    other.m_subCnt = 0;
    other.m_image = nullptr;
    other.m_imageShared = 0;
}

// 0 on success, -1 on failure; the menu this object held before is destroyed by Attach.
int CMenu::CreateMenu()
{
    HMENU menu = ::CreateMenu();
    if (!menu) return -1;
    Attach(menu);
    return 0;
}

int CMenu::CreatePopupMenu()
{
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return -1;
    Attach(menu);
    return 0;
}

int CMenu::LoadMenuA(int id, HINSTANCE instance)
{
    HMENU menu = ::LoadMenuA(instance, MAKEINTRESOURCEA(id));
    if (!menu) return -1;
    Attach(menu);
    return 0;
}

int CMenu::LoadMenuA(int id)
{
    // Loads from the module instance given by CGetInstance.
    return LoadMenuA(id, CGetInstance());
}

int CMenu::MakeOwnerDrawn(int position)
{
    // Reads the item's type, identifier, data and text by position, then turns it into an
    // owner-drawn item whose data is a new record. The item's old data moves into the record's
    // value, so GetVal still returns it.
    char text[1024] = "";
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    if (!::GetMenuItemInfoA(m_menu, static_cast<UINT>(position), TRUE, &info)) return -1;
    // The text is terminated by hand in case it filled the buffer.
    text[sizeof text - 1] = '\0';
    // Separators and items that already have a live record are left alone, so calling SetImage
    // again does not wrap an item twice.
    if (info.fType & MFT_SEPARATOR) return 0;
    if ((info.fType & MFT_OWNERDRAW) && IsLiveItem(reinterpret_cast<void*>(info.dwItemData))) return 0;
    DrItem* item = m_items.AddTail(DrItem{info.wID, this, CString(text), reinterpret_cast<void*>(info.dwItemData)});
    LiveItems().Set(item, 1);
    MENUITEMINFOA set = {};
    set.cbSize = sizeof set;
    set.fMask = MIIM_FTYPE | MIIM_DATA;
    // Keeps the item's other type bits, such as radio check, and adds owner draw.
    set.fType = (info.fType & ~MFT_STRING) | MFT_OWNERDRAW;
    set.dwItemData = reinterpret_cast<ULONG_PTR>(item);
    return ::SetMenuItemInfoA(m_menu, static_cast<UINT>(position), TRUE, &set) ? 0 : -1;
}

void CMenu::SetImage(HIMAGELIST list, int shared)
{
    // The old list is released only when a different list comes in; setting the same list again
    // just updates the shared flag.
    if (list != m_image) ReleaseImage();
    m_image = list;
    m_imageShared = shared ? 1 : 0;
    // Converts only the top-level items of this menu; submenu items need their own wrapper.
    int count = m_menu ? ::GetMenuItemCount(m_menu) : 0;
    for (int i = 0; i < count; ++i) MakeOwnerDrawn(i);
}

int CMenu::SetImage(int bitmapId, COLORREF mask)
{
    // A list built from a bitmap resource is owned (shared 0) and destroyed with the menu.
    HIMAGELIST list = CCreateImageListFromBmp(CGetInstance(), bitmapId, mask);
    if (!list) return -1;
    SetImage(list, 0);
    return 0;
}

// Creates an owned list on first use and returns the new image's index, or -1. The icon is
// destroyed after the call whenever it is non-null, so the caller must not use it afterwards.
int CMenu::AddIcon(HICON icon)
{
    if (!icon) return -1;
    if (!m_image) {
        m_image = CCreateImageList();
        m_imageShared = 0;
    }
    int index = m_image ? ::ImageList_AddIcon(m_image, icon) : -1;
    ::DestroyIcon(icon);
    return index;
}

CMenu* CMenu::GetSubMenu(int position)
{
    // Returns the cached wrapper when one exists for the same handle, so repeated calls give the
    // same object. That object belongs to this menu, is freed in ClearSubMenus, and never destroys
    // its handle.
    if (!m_menu || position < 0) return nullptr;
    HMENU sub = ::GetSubMenu(m_menu, position);
    if (!sub) return nullptr;
    for (int i = 0; i < m_subCnt; ++i) {
        if (m_subs[i] && m_subs[i]->m_menu == sub) return m_subs[i];
    }
    CMenu** grown = static_cast<CMenu**>(realloc(m_subs, sizeof(CMenu*) * (m_subCnt + 1)));
    if (!grown) return nullptr;
    m_subs = grown;
    m_subs[m_subCnt] = new CMenu(sub);
    // The wrapper is stored before the count grows, so a failed realloc leaves the array
    // unchanged.
    return m_subs[m_subCnt++];
}

// Attaches a submenu handle at a position; no wrapper is made for it.
void CMenu::SetSubMenu(int position, HMENU submenu)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = submenu;
    ::SetMenuItemInfoA(m_menu, static_cast<UINT>(position), TRUE, &info);
}

int CMenu::InsertMenuA(UINT item, int byPosition, UINT id, const char* text)
{
    UINT flags = byPosition ? MF_BYPOSITION : MF_BYCOMMAND;
    // A null text inserts a separator. Without an image list the item is plain text; with one, the
    // record's address becomes the owner-drawn item's data.
    if (!text) return ::InsertMenuA(m_menu, item, flags | MF_SEPARATOR, id, nullptr) ? 0 : -1;
    if (!m_image) return ::InsertMenuA(m_menu, item, flags | MF_STRING, id, text) ? 0 : -1;
    DrItem* record = m_items.AddTail(DrItem{id, this, CString(text), nullptr});
    LiveItems().Set(record, 1);
    if (::InsertMenuA(m_menu, item, flags | MF_OWNERDRAW, id, reinterpret_cast<LPCSTR>(record))) return 0;
    // On failure the record is taken out of the live set and the list again, so no orphan remains.
    LiveItems().Remove(record);
    m_items.RemoveTail();
    return -1;
}

// A linear search of this menu's own records that returns the first one with the given command.
CMenu::DrItem* CMenu::FindDrItem(UINT id)
{
    for (List<DrItem>::Node* n = m_items.GetHead(); n; n = n->next) {
        if (n->data.id == id) return &n->data;
    }
    return nullptr;
}

int CMenu::DeleteMenu(UINT item, int byPosition)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    DrItem* record = nullptr;
    // The record is looked up before deletion, because once the item is gone its data can no
    // longer be read.
    if (::GetMenuItemInfoA(m_menu, item, byPosition ? TRUE : FALSE, &info) && (info.fType & MFT_OWNERDRAW) &&
        IsLiveItem(reinterpret_cast<void*>(info.dwItemData))) {
        record = reinterpret_cast<DrItem*>(info.dwItemData);
    }
    if (!::DeleteMenu(m_menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND)) return -1;
    if (record) {
        // The record is removed from the list of the menu that made it, which may be a different
        // wrapper from this one.
        CMenu* owner = record->menu;
        for (List<DrItem>::Node* n = owner->m_items.GetHead(); n; n = n->next) {
            if (&n->data == record) {
                LiveItems().Remove(record);
                owner->m_items.Remove(n);
                break;
            }
        }
    }
    return 0;
}

// Does what the destructor does, but leaves the object usable for another create or load.
void CMenu::Destroy()
{
    ClearSubMenus();
    ClearDrItems();
    if (m_menu && ::IsMenu(m_menu)) ::DestroyMenu(m_menu);
    m_menu = nullptr;
    // A shared list stays with whoever shared it.
    ReleaseImage();
}

int CMenu::GetCount()
{
    return ::GetMenuItemCount(m_menu);
}

void CMenu::Enable(int id, int enabled)
{
    ::EnableMenuItem(m_menu, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void CMenu::Check(int id, int checked)
{
    ::CheckMenuItem(m_menu, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

namespace {

// The record behind an owner-drawn item of ours, by command.
CMenu::DrItem* RecordOf(HMENU menu, int id, ULONG_PTR* data)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!::GetMenuItemInfoA(menu, static_cast<UINT>(id), FALSE, &info)) return nullptr;
    // The raw item data is handed back even when the item is not ours, so GetVal can fall back to
    // it.
    if (data) *data = info.dwItemData;
    if ((info.fType & MFT_OWNERDRAW) && IsLiveItem(reinterpret_cast<void*>(info.dwItemData))) {
        return reinterpret_cast<CMenu::DrItem*>(info.dwItemData);
    }
    return nullptr;
}

}  // namespace

void CMenu::SetVal(int id, void* value)
{
    // For our owner-drawn items the item data holds the record, so the value lives in the record
    // instead.
    if (CMenu::DrItem* record = RecordOf(m_menu, id, nullptr)) {
        record->value = value;
        return;
    }
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(value);
    ::SetMenuItemInfoA(m_menu, static_cast<UINT>(id), FALSE, &info);
}

void* CMenu::GetVal(int id)
{
    ULONG_PTR data = 0;
    CMenu::DrItem* record = RecordOf(m_menu, id, &data);
    if (record) return record->value;
    return reinterpret_cast<void*>(data);
}

int CMenu::PopupMenu(int returnCommand, POINT* point, HWND owner, RECT* exclude)
{
    // With returnCommand the result is the chosen command, or 0 when nothing is chosen. With
    // exclude, TPM_VERTICAL keeps the menu off that rectangle. point is required.
    UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON;
    if (returnCommand) flags |= TPM_RETURNCMD;
    TPMPARAMS params = {};
    TPMPARAMS* pParams = nullptr;
    if (exclude) {
        params.cbSize = sizeof params;
        params.rcExclude = *exclude;
        pParams = &params;
        flags |= TPM_VERTICAL;
    }
    return ::TrackPopupMenuEx(m_menu, flags, point->x, point->y, owner, pParams);
}

int CMenu::GetId(int position)
{
    // GetMenuItemID gives 0xFFFFFFFF for an item that opens a submenu, or when the call fails; the
    // cast turns that into -1.
    return static_cast<int>(::GetMenuItemID(m_menu, position));
}

void CSetWindowMenu(HWND window, CMenu*& own, CMenu& menu)
{
    // The wrapper is made on first use and stays with the caller through own.
    if (!own) own = new CMenu;
    ::SetMenu(window, menu);
    // The window's previous menu is no longer on it and goes with the wrapper's old contents; the
    // new one moves in, so the caller's object no longer holds it.
    own->TakeFrom(menu);
}

// ---- owner-drawn items ----

namespace {

// What an item's text asks for: "!" bold, "%N" image N; the rest is shown.
struct ItemLook {
    bool bold = false;
    int image = -1;
    const char* text = "";
};

ItemLook ParseItem(const char* text)
{
    // Example: "!%12Open" gives bold, image 12 and text "Open". A lone "%" leaves the image at -1
    // and drops the sign.
    ItemLook look;
    if (!text) return look;
    if (*text == '!') {
        look.bold = true;
        ++text;
    }
    if (*text == '%') {
        ++text;
        int digits = 0, number = 0;
        // Nine digits at most: a longer number is no index any list could have.
        while (*text >= '0' && *text <= '9') {
            if (digits < 9) number = number * 10 + (*text - '0');
            ++digits;
            ++text;
        }
        // With ten or more digits the image stays -1, but the digits are still skipped.
        if (digits > 0 && digits <= 9) look.image = number;
    }
    look.text = text;
    return look;
}

// The three parts around the first "&": before it, the one character after it, the rest.
struct AmpParts {
    CString before, marked, after;
    bool has = false;
};

AmpParts SplitAmp(const char* text)
{
    AmpParts parts;
    const char* p = text;
    while (*p && *p != '&') p += (::IsDBCSLeadByteEx(932, static_cast<BYTE>(*p)) && p[1]) ? 2 : 1;
    if (!*p) {
        parts.before = text;
        return parts;
    }
    parts.has = true;
    parts.before = CString(text).Mid(0, static_cast<int>(p - text));
    const char* mark = p + 1;
    // Example: "Save &As" gives "Save ", "A" and "s". A trailing "&" gives an empty mark, and "&&"
    // marks a literal "&".
    int step = !*mark ? 0 : (::IsDBCSLeadByteEx(932, static_cast<BYTE>(*mark)) && mark[1]) ? 2 : 1;
    parts.marked = CString(mark).Mid(0, step);
    parts.after = mark + step;
    return parts;
}

SWFont ItemFont(bool bold, bool underline)
{
    SWFont font = {};
    CGetStdSWFont(&font);
    // Bold is the standard menu font at weight 1000.
    if (bold) font.weight = 1000;
    font.underline = underline ? 1 : 0;
    return font;
}

int TextWidth(HDC dc, const SWFont& font, const CString& text)
{
    // Empty text is 0 wide and needs no font. Otherwise a font is created for each call and
    // selected only for the measurement.
    if (text.GetLength() == 0) return 0;
    gdi::Font hfont(CCreateFontIndirect(&font));
    gdi::Select select(dc, hfont.Get());
    return CGetTextW(dc, text);
}

int MeasureItem(MEASUREITEMSTRUCT* measure)
{
    const CMenu::DrItem* record = reinterpret_cast<const CMenu::DrItem*>(measure->itemData);
    ItemLook look = ParseItem(record->text);
    AmpParts parts = SplitAmp(look.text);
    CString shown = parts.before;
    shown += parts.marked;
    shown += parts.after;
    gdi::WindowDc screen(nullptr);
    SWFont font = ItemFont(false, false);
    // The item's width is the width of its shown text, with any markers and the "&" removed, plus
    // 19; for example, 60 pixels of text gives 79. The width is always measured in the plain font,
    // even for bold items.
    measure->itemWidth = static_cast<UINT>(TextWidth(screen.Get(), font, shown) + kItemHeight);
    measure->itemHeight = kItemHeight;
    return 1;
}

void DrawPart(CDc& dc, int& x, int y, const SWFont& font, const CString& text, bool disabled)
{
    if (text.GetLength() == 0) return;
    SWFont copy = font;
    if (disabled)
        dc.TextD(x, y, &copy, "%s", static_cast<const char*>(text));
    else
        dc.Text(x, y, &copy, "%s", static_cast<const char*>(text));
    // x advances by the width measured in the same font, so the underlined part and the rest line
    // up after it.
    x += TextWidth(dc, font, text);
}

int DrawItem(DRAWITEMSTRUCT* draw)
{
    const CMenu::DrItem* record = reinterpret_cast<const CMenu::DrItem*>(draw->itemData);
    ItemLook look = ParseItem(record->text);
    HIMAGELIST list = record->menu ? record->menu->GetImageList() : nullptr;
    // A number beyond the list draws no image rather than reading outside it.
    bool hasImage = list && look.image >= 0 && look.image < ::ImageList_GetImageCount(list);
    bool selected = (draw->itemState & ODS_SELECTED) != 0;
    bool greyed = (draw->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    bool checked = (draw->itemState & ODS_CHECKED) != 0;

    HDC hdc = draw->hDC;
    // DC state is saved here, so colours, mode and fonts changed below do not outlast the draw.
    gdi::SavedState saved(hdc);
    CDc dc(hdc);
    const RECT& rc = draw->rcItem;
    int width = rc.right - rc.left, height = rc.bottom - rc.top;
    COLORREF background = ::GetBkColor(hdc);
    COLORREF itemColour = selected ? ::GetSysColor(COLOR_HIGHLIGHT) : background;
    COLORREF textColour =
        selected ? ::GetSysColor(greyed ? COLOR_BTNFACE : COLOR_HIGHLIGHTTEXT) : ::GetSysColor(COLOR_MENUTEXT);
    int textX;
    // Without an image or a check mark the whole row takes the item colour and text starts 16
    // pixels in. Otherwise the image column keeps the menu background and text starts at 21.
    if (!hasImage && !checked) {
        dc.Fill(rc.left, rc.top, width, height, itemColour);
        textX = rc.left + 16;
    } else {
        dc.Fill(rc.left, rc.top, kImageColumn, height, background);
        dc.Fill(rc.left + kImageColumn, rc.top, width - kImageColumn, height, itemColour);
        textX = rc.left + kImageColumn + 4;
    }
    // A check mark replaces the image. The radio icon is used when the item's type has
    // MFT_RADIOCHECK; the icon is loaded for each paint and destroyed afterwards.
    if (checked) {
        int iconId = IDI_MENU_CHECK;
        if (record->menu) {
            MENUITEMINFOA info = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE;
            if (::GetMenuItemInfoA(*record->menu, record->id, FALSE, &info) && (info.fType & MFT_RADIOCHECK)) {
                iconId = IDI_MENU_RADIO;
            }
        }
        HICON icon = static_cast<HICON>(
            ::LoadImageA(CGetDLLInstance(), MAKEINTRESOURCEA(iconId), IMAGE_ICON, kImageSize, kImageSize, 0));
        if (icon) {
            ::DrawIconEx(hdc, rc.left, rc.top + 2, icon, kImageSize, kImageSize, 0, nullptr, DI_NORMAL);
            ::DestroyIcon(icon);
        }
    } else if (hasImage) {
        // A greyed image is drawn through DrawState in its disabled form.
        if (greyed) {
            HICON icon = ::ImageList_GetIcon(list, look.image, ILD_NORMAL);
            if (icon) {
                ::DrawStateA(hdc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, rc.left, rc.top + 2, kImageSize,
                             kImageSize, DST_ICON | DSS_DISABLED);
                ::DestroyIcon(icon);
            }
        } else {
            ::ImageList_Draw(list, look.image, hdc, rc.left, rc.top + 2, ILD_TRANSPARENT);
        }
    }
    // When an item with an image or check is selected, a raised edge is drawn around its image
    // cell.
    if (selected && (hasImage || checked)) {
        RECT cell = {rc.left, rc.top, rc.left + kImageColumn, rc.top + kItemHeight};
        ::DrawEdge(hdc, &cell, BDR_RAISEDINNER, BF_RECT);
    }

    // Mode 1 is TRANSPARENT, so the fill drawn above shows through the text.
    dc.SetBkMode(1);
    dc.SetTextCol(textColour);
    // Greyed items that are selected use the COLOR_BTNFACE text colour instead of the disabled
    // drawing.
    bool disabled = greyed && !selected;
    AmpParts parts = SplitAmp(look.text);
    SWFont plain = ItemFont(look.bold, false);
    int x = textX, y = rc.top + 3;
    DrawPart(dc, x, y, plain, parts.before, disabled);
    if (parts.has) {
        DrawPart(dc, x, y, ItemFont(look.bold, true), parts.marked, disabled);
        DrawPart(dc, x, y, plain, parts.after, disabled);
    }
    return 1;
}

}  // namespace

// Returns 0 for anything other than an owner-drawn menu item with a live record, so the caller can
// pass the message on; returns 1 once the item is measured or drawn.
int CMenuDrawItem(HWND, UINT msg, WPARAM, LPARAM lParam)
{
    if (!lParam) return 0;
    if (msg == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlType != ODT_MENU || !IsLiveItem(reinterpret_cast<void*>(measure->itemData))) return 0;
        return MeasureItem(measure);
    }
    if (msg == WM_DRAWITEM) {
        DRAWITEMSTRUCT* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (draw->CtlType != ODT_MENU || !IsLiveItem(reinterpret_cast<void*>(draw->itemData))) return 0;
        return DrawItem(draw);
    }
    return 0;
}
