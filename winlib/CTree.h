// Tree view: items with images, values, label editing and drop highlight, as CListV offers for
// list items.
#pragma once
#include "winlib/CCtl.h"
#include <commctrl.h>
#include "winlib/ImageListOwner.h"
#include "base/CString.h"

class GROVEWIN_API CTree : public CCtl
{
public:
    CTree();
    using CCtl::Create;
    virtual void Create(HWND parent, int id, RECT* rect, DWORD style);
    virtual void SetImage(HIMAGELIST list, int shared);
    // Inserts below parent (null: a root) after after (TVI_LAST, TVI_FIRST, TVI_SORT or an item).
    virtual HTREEITEM AddItem(HTREEITEM parent, HTREEITEM after, int image, int selectedImage, const char* text,
                              LPARAM value);
    virtual void DelItem(HTREEITEM item);
    virtual void Clear();
    virtual int GetCount() const;
    virtual void SetText(HTREEITEM item, const char* text);
    // At most 1023 characters.
    virtual CString GetText(HTREEITEM item) const;
    virtual void SetVal(HTREEITEM item, LPARAM value);
    virtual LPARAM GetVal(HTREEITEM item) const;
    virtual void SetItemImg(HTREEITEM item, int image, int selectedImage);
    virtual void SetSelect(HTREEITEM item);
    virtual HTREEITEM GetSelect() const;
    virtual void SetDropHilit(HTREEITEM item);
    virtual HTREEITEM GetDropHilit() const;
    virtual void Expand(HTREEITEM item, int expand);
    virtual HTREEITEM GetChild(HTREEITEM item) const;
    virtual HTREEITEM GetNext(HTREEITEM item) const;
    // The item under a client point (on its icon or label), or null.
    virtual HTREEITEM HitTest(POINT* point) const;
    virtual void SetEditBoxLen(int length);
    // The host passes WM_NOTIFY: limits the edit on TVN_BEGINLABELEDIT and asks OnEndLabelEdit
    // at the end; a non-zero answer keeps the new text.
    virtual LRESULT LabelEdit(NMHDR* header);
    virtual int OnEndLabelEdit(HTREEITEM item, const char* text);
    // Non-zero for TVN_SELCHANGED of this control; item gets the new selection.
    virtual int GetChange(NMHDR* header, HTREEITEM* item) const;

private:
    GroveImageList m_images;
    int m_editLength;
};
