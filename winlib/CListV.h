// List view wrapper: image lists it owns, columns, items and their values, selection, check
// and cut states, hit tests, colours and a background picture, tool tips, label editing and
// activation by double click (or single click). CListV2 turns activation and finished label
// edits into messages to the parent.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "base/CString.h"
#include "winlib/CCtl.h"

class GROVEWIN_API CListV : public CCtl
{
public:
    // The message CListV2 sends its parent when a label edit ends: wParam the control identifier,
    // lParam a LabelChange*. A dialog parent answers with SetDlgRet and returns TRUE.
    enum { LabelChangeMessage = 0xA001 };
    struct LabelChange {
        int item;
        const char* text;
    };

    CListV();
    ~CListV() override;

    // Subclasses the dialog's list view and takes its tool-tip window.
    void Init(HWND dialog, int id) override;
    using CCtl::Create;
    // Makes a "SysListView32" child with WS_CHILD | WS_VISIBLE | WS_TABSTOP plus style.
    void Create(HWND parent, int id, RECT* rect, DWORD style);

    // Image lists. Those made from bitmap resources are owned; a given one is owned when shared
    // is 0. The first form sets the normal-icon list of imageWidth-pixel images.
    virtual int SetImage(int bitmapId, int imageWidth, COLORREF mask);
    virtual void SetImage(HIMAGELIST list, int shared);   // small icons
    virtual int SetImage(int bitmapId, COLORREF mask);    // small icons, 16 pixels
    virtual void SetLImage(HIMAGELIST list, int shared);  // normal icons
    virtual int SetLImage(int bitmapId, COLORREF mask);   // normal icons, 32 pixels
    // The length limit of the label edit box (0: the control's default).
    virtual void SetEditBoxLen(int length);
    // align: 0 left, 1 centre, 2 right (anything else left). The column's index, or -1.
    virtual int AddClm(int index, int width, int align, const char* format, ...);
    virtual int GetClmW(int index) const;
    // The new item's index, or -1.
    virtual int AddItem(int index, int image, const char* format, ...);
    virtual void DelItem(int item);
    virtual void Clear();
    virtual void SetText(int item, int column, const char* format, ...);
    virtual void SetVal(int item, void* value);
    virtual void* GetVal(int item) const;
    virtual int GetItemFromVal(void* value) const;
    virtual void SetItemImg(int item, int image);
    virtual int GetItemImg(int item);
    virtual void SetPos(int item, POINT* point);
    virtual void GetPos(int item, POINT* point) const;
    virtual void GetOrigin(POINT* point) const;
    // part: 0 icon, 1 label, 2 selection bounds. 1 on success, 0 otherwise.
    virtual int GetItemRect(int item, RECT* rect, int part);
    virtual void GetViewSize(int* width, int* height);
    // At most 1023 bytes, cut at a whole character; empty for no such item.
    virtual CString GetText(int item, int column) const;
    using CWnd::GetText;
    using CWnd::SetText;
    // Makes item the only selected and focused item and scrolls it into view; -1 clears all.
    virtual void SetSelect(int item);
    virtual void SetSelect1(int item, int selected);
    virtual int GetSelect1(int item);
    virtual int GetSelect() const;
    virtual void SetDropHilit(int item);
    virtual int GetDropHilit() const;
    virtual void SetItemCut(int item, int cut);
    virtual int GetItemCount() const;
    virtual void SetCheck(int item, int checked);
    // 1 checked, 0 unchecked, -1 when the item has no check box.
    virtual int GetCheck(int item) const;
    // 0x01 check boxes, 0x02 full-row select, 0x04 grid lines, 0x08 track select, 0x10 info tips,
    // 0x20 flat scroll bars, 0x40 single-click activation with hot underlining.
    virtual void SetExStyle(int bits);
    // part: 0 on the icon, 1 on the label, 2 anywhere on the item. The item or -1.
    virtual int HitTest(POINT* point, int part) const;
    virtual int GetSelectedCount() const;
    virtual int GetSelectedNext(int item) const;
    virtual void SetColor(COLORREF background, COLORREF text);
    // An owned background picture, tiled so that it scrolls with the items.
    virtual void SetBkImg(HBITMAP bmp);
    // "" no picture, "transparent" (any case) the desktop behind the list, else a BMP file.
    virtual void SetBkImg(const CString& path);
    // 0 means one hour, which in effect turns hover selection off.
    virtual void SetTrackHoverTime(int milliseconds);
    virtual void SetTip(int alwaysTip, int initialDelay, int column);
    virtual void SetTopMostTip(int topmost);
    virtual HWND GetTip() const;
    // LVN_ITEMCHANGED of this control where the selected or check state changed.
    virtual int GetChange(NMHDR* header, int* item) const;
    // The host passes WM_NOTIFY here; returns what the notification is to be answered with
    // (for LVN_ENDLABELEDIT: 1 when the text was taken).
    virtual int LabelEdit(NMHDR* header);
    // Non-zero takes the new text; CListV takes every text.
    virtual int OnEndLabelEdit(int item, const char* text);
    // The host passes WM_NOTIFY here; 1 when it answered an info-tip request.
    virtual int ToolTip(NMHDR* header);
    virtual void OnLDblClick(int item, UINT keys);

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

    // The bitmap value that selects the desktop-behind mode.
    static HBITMAP DeskTopMarker() { return reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(-1)); }
    HBITMAP GetBkImg() const { return m_bkBmp; }
    int IsOneClick() const { return m_oneClick; }

protected:
    void TakeControl();
    void TakeImageList(int which, HIMAGELIST list, int owned);
    void ReleaseBkImg();
    void ApplyBkColours();
    void PaintBackground(HDC dc);
    void ItemTextDir(int item, int column, const char* text);

    HIMAGELIST m_smallImage;
    int m_smallOwned;
    HIMAGELIST m_largeImage;
    int m_largeOwned;
    int m_editLen;
    HWND m_tip;
    int m_tipColumn;
    HBITMAP m_bkBmp;
    int m_oneClick;
    int m_pressItem;
    COLORREF m_textBk;
};

class GROVEWIN_API CListV2 : public CListV
{
public:
    // WM_COMMAND to the parent: low word the identifier, high word the item.
    void OnLDblClick(int item, UINT keys) override;
    // Message 0xA001 to the parent; its answer decides.
    int OnEndLabelEdit(int item, const char* text) override;
    virtual int GetDblClick(int id, int code, int& item) const;
    virtual int GetLabelChange(UINT msg, WPARAM wParam, LPARAM lParam, int& item, const char*& text) const;
};
