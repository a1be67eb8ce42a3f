// List views whose selected items can be dragged to other registered list views with a drag
// image of all of them. The target object hears OnDragEnter, OnDragOver (answer: accept) and
// OnDrop; CDragListV2 turns the drop into message CDragListV2::DropMessage to its parent.
#pragma once
#include "winlib/CListV.h"

class GROVEWIN_API CDragListV : public CListV
{
public:
    CDragListV();
    ~CDragListV() override;

    // Makes this list a place other lists can drop on (or no longer, with 0).
    virtual void SetDropTarget(int accept);
    // One image of up to eight selected items stacked from top to bottom; the caller destroys
    // it. hotSpot (may be null) gets the first item's offset from its icon's top-left corner.
    virtual HIMAGELIST CreateMultiDrag(POINT* hotSpot);
    // The host passes WM_NOTIFY here; on LVN_BEGINDRAG of this list the drag starts (1).
    virtual int BeginDrag(NMHDR* header);
    // The drag ends without a drop.
    virtual void CancelDrag();
    int IsDragging() const { return m_dragging; }

    // Target events; point in the target's client coordinates, item the item under it or -1.
    virtual void OnDragEnter(CDragListV* source, POINT* point);
    // Non-zero accepts a drop here; the default highlights the item under the point and accepts.
    virtual int OnDragOver(CDragListV* source, POINT* point, int item);
    virtual void OnDragLeave(CDragListV* source);
    // The default clears the drop highlight.
    virtual void OnDrop(CDragListV* source, POINT* point, int item);

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    CDragListV* TargetAt(POINT screen) const;
    void Move(POINT screen);
    void Finish(int drop, POINT screen);

    int m_dragging;
    HIMAGELIST m_dragImage;
    CDragListV* m_over;
    int m_overAccepts;
};

class GROVEWIN_API CDragListV2 : public CDragListV
{
public:
    // Sent to the parent on a drop: wParam the identifier of the target list, lParam a Drop*.
    enum { DropMessage = 0xA002 };
    struct Drop {
        CDragListV* source;
        int item;
        POINT point;
    };
    void OnDrop(CDragListV* source, POINT* point, int item) override;
    // 1 with the source and item when msg is this list's drop message.
    virtual int GetDrop(UINT msg, WPARAM wParam, LPARAM lParam, CDragListV*& source, int& item) const;
};
