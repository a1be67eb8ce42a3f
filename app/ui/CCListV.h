// CCListV: the program's self-drawn icon list. One column of 19-pixel rows, each an optional
// 16 x 16 icon and a UTF-16 text, one selected row, a vertical scroll bar, and clicks reported to
// the parent as WM_COMMAND with codes 0x1001 (press), 0x1002 (double click), 0x1003 (right press).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "base/CString.h"
#include "winlib/CStatic.h"
#include "winlib/CWScroll.h"

class CCListV : public CStatic
{
public:
    static constexpr int kRowHeight = 19;
    static constexpr int kPressed = 0x1001;
    static constexpr int kDoubleClicked = 0x1002;
    static constexpr int kRightPressed = 0x1003;
    static constexpr COLORREF kSelectedColour = 0xFFC0C0;
    static constexpr COLORREF kTextColour = 0x404040;
    static constexpr COLORREF kSeparatorColour = 0xAAAAAA;

    struct Item {
        CWString text;
        int icon;
        void* value;
    };

    CCListV();
    ~CCListV() override;

    // A child "BUTTON" window (style 0x52310000) attached to this object, then as Init.
    virtual void Create(HWND parent, int id, HINSTANCE instance);
    virtual void SetImage(HIMAGELIST list, int flag);
    virtual Item* AddItem(int icon, const wchar_t* text);
    virtual void SetItemText(Item* item, const wchar_t* format, ...);
    virtual void SetItemIcon(Item* item, int icon);
    virtual void SetItemVal(Item* item, void* value);
    virtual void SetSelect(Item* item);
    // A negative index selects the last row; one at or past the row count selects none.
    virtual void SetSelectIdx(int index);
    virtual Item* GetSelect();
    virtual int GetSelectIdx();
    virtual void DelItem(Item* item);
    virtual void Clear();
    virtual int GetCount();
    virtual Item* GetItemFromVal(void* value);
    // None for an index below 0 or at or past the row count.
    virtual Item* GetItem(int index);
    virtual void EnsureVisible(Item* item);
    virtual Item* HitTest(POINT point);
    virtual void LockUpdate(int lock);
    virtual void Update();
    // The code (0x1001 ... 0x1003) when a WM_COMMAND came from this list, with its item in *item.
    virtual int GetChange(int id, int code, LPARAM lParam, Item** item);
    virtual void DrawItem0(CDc& dc, Item* item, int y);

    using CStatic::Create;
    void Init(HWND parent, int id) override;
    LRESULT DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(int id, int code) override;
    int OnPaint(CDc& dc) override;
    void OnSize(int kind, int width, int height) override;

    void GetItemRect(Item* item, RECT* rect);
    int GetScrollPos() { return m_scroll.GetPos(); }
    int IsScrollShown() { return m_scroll.IsShow(); }
    HIMAGELIST GetImage() const { return m_images; }
    // The text as drawn in `available` pixels: whole, or an odd-length prefix and "...", or "...".
    static CWString Shorten(HDC dc, const CWString& text, int available);

protected:
    void SetScrRang();
    void SendMes(int code, LPARAM lParam);
    int IndexOf(Item* item) const;

    HIMAGELIST m_images;
    int m_imageFlag;
    std::vector<Item*> m_rows;
    Item* m_select;
    CWScroll m_scroll;
    unsigned char m_inRangeUpdate;
    int m_locked;
    int m_paintWidth;
    int m_paintHeight;
};
