// CTree: tree view messages as plain calls.
#include "winlib/CTree.h"
#include "winlib/ControlCreate.h"

namespace {
// Longest item text GetText reads back, terminator included.
const int kTextBuffer = 1024;
}

CTree::CTree() : m_editLength(0) {}

void CTree::Create(HWND parent, int id, RECT* rect, DWORD style)
{
    DWORD base =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    CCtl::Create(GroveCreateChild(WS_EX_CLIENTEDGE, WC_TREEVIEWA, base | style, parent, id, rect), id);
}

void CTree::SetImage(HIMAGELIST list, int shared)
{
    TreeView_SetImageList(m_hWnd, list, TVSIL_NORMAL);
    m_images.Set(list, shared);
}

HTREEITEM CTree::AddItem(HTREEITEM parent, HTREEITEM after, int image, int selectedImage, const char* text,
                         LPARAM value)
{
    TVINSERTSTRUCTA insert = {};
    // A null parent inserts at the root, and a null after appends as the last child.
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = after ? after : TVI_LAST;
    // With image < 0 both image flags are left out, so the item keeps the control's default
    // images.
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | (image >= 0 ? TVIF_IMAGE | TVIF_SELECTEDIMAGE : 0);
    insert.item.pszText = const_cast<char*>(text ? text : "");
    insert.item.iImage = image;
    // A negative selectedImage reuses image for the selected state.
    insert.item.iSelectedImage = selectedImage >= 0 ? selectedImage : image;
    insert.item.lParam = value;
    return reinterpret_cast<HTREEITEM>(::SendMessageA(m_hWnd, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void CTree::DelItem(HTREEITEM item)
{
    if (item) TreeView_DeleteItem(m_hWnd, item);
}
void CTree::Clear()
{
    TreeView_DeleteAllItems(m_hWnd);
}
int CTree::GetCount() const
{
    return static_cast<int>(TreeView_GetCount(m_hWnd));
}

void CTree::SetText(HTREEITEM item, const char* text)
{
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = const_cast<char*>(text ? text : "");
    ::SendMessageA(m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

CString CTree::GetText(HTREEITEM item) const
{
    char text[kTextBuffer] = "";
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = kTextBuffer;
    // A null item or a failed query gives an empty string.
    if (!item || !::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv))) return CString();
    // The terminator is forced in case the text filled the whole buffer.
    text[kTextBuffer - 1] = '\0';
    // The control may point pszText at its own storage, so the pointer it returned is read rather
    // than the local buffer.
    return CString(tv.pszText ? tv.pszText : "");
}

void CTree::SetVal(HTREEITEM item, LPARAM value)
{
    TVITEMA tv = {};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    tv.lParam = value;
    ::SendMessageA(m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

LPARAM CTree::GetVal(HTREEITEM item) const
{
    TVITEMA tv = {};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    // A null item or a failed query returns 0, the same as an item storing 0.
    return item && ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv)) ? tv.lParam : 0;
}

void CTree::SetItemImg(HTREEITEM item, int image, int selectedImage)
{
    TVITEMA tv = {};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    tv.iImage = image;
    // Same default as AddItem: a negative selectedImage reuses image.
    tv.iSelectedImage = selectedImage >= 0 ? selectedImage : image;
    ::SendMessageA(m_hWnd, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

void CTree::SetSelect(HTREEITEM item)
{
    TreeView_SelectItem(m_hWnd, item);
}
HTREEITEM CTree::GetSelect() const
{
    return TreeView_GetSelection(m_hWnd);
}
void CTree::SetDropHilit(HTREEITEM item)
{
    TreeView_SelectDropTarget(m_hWnd, item);
}
HTREEITEM CTree::GetDropHilit() const
{
    return TreeView_GetDropHilight(m_hWnd);
}
void CTree::Expand(HTREEITEM item, int expand)
{
    TreeView_Expand(m_hWnd, item, expand ? TVE_EXPAND : TVE_COLLAPSE);
}
HTREEITEM CTree::GetChild(HTREEITEM item) const
{
    // A null item asks for the first top-level item.
    return TreeView_GetChild(m_hWnd, item ? item : TVI_ROOT);
}
HTREEITEM CTree::GetNext(HTREEITEM item) const
{
    return TreeView_GetNextSibling(m_hWnd, item);
}

HTREEITEM CTree::HitTest(POINT* point) const
{
    if (!point) return nullptr;
    TVHITTESTINFO hit = {};
    hit.pt = *point;
    HTREEITEM item = TreeView_HitTest(m_hWnd, &hit);
    // Points on the indent, the button or right of the label give null, even when the control
    // names an item there.
    return (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) ? item : nullptr;
}

void CTree::SetEditBoxLen(int length)
{
    // A length of zero or less leaves the edit box's default limit in place.
    m_editLength = length;
}

LRESULT CTree::LabelEdit(NMHDR* header)
{
    if (!header || header->hwndFrom != m_hWnd) return 0;
    if (header->code == TVN_BEGINLABELEDITA) {
        if (m_editLength > 0) {
            HWND edit = TreeView_GetEditControl(m_hWnd);
            if (edit) ::SendMessageA(edit, EM_LIMITTEXT, m_editLength, 0);
        }
        // Returning 0 to TVN_BEGINLABELEDIT lets the edit start.
        return 0;
    }
    if (header->code == TVN_ENDLABELEDITA) {
        NMTVDISPINFOA* info = reinterpret_cast<NMTVDISPINFOA*>(header);
        // A null pszText means the edit was cancelled; returning 0 keeps the old label.
        if (!info->item.pszText) return 0;
        // A non-zero result makes the control accept the new label; OnEndLabelEdit decides.
        return OnEndLabelEdit(info->item.hItem, info->item.pszText) ? TRUE : FALSE;
    }
    return 0;
}

int CTree::OnEndLabelEdit(HTREEITEM, const char*)
{
    // By default every edited label is accepted.
    return 1;
}

int CTree::GetChange(NMHDR* header, HTREEITEM* item) const
{
    if (!header || !m_hWnd || header->hwndFrom != m_hWnd || header->code != TVN_SELCHANGEDA) return 0;
    // The newly selected item comes from the itemNew field of NMTREEVIEWA.
    if (item) *item = reinterpret_cast<NMTREEVIEWA*>(header)->itemNew.hItem;
    return 1;
}
