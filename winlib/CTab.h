// Tab control ("SysTabControl32"): items with text, image and value; CTabDlg shows a child
// window or dialog per tab.
#pragma once
#include "winlib/CCtl.h"
#include "winlib/ImageListOwner.h"
#include "base/Vector.h"

class CDlg;

class GROVEWIN_API CTab : public CCtl
{
public:
    using CCtl::Create;
    virtual void Create(HWND parent, int id, RECT* rect, DWORD style);
    virtual void SetImage(HIMAGELIST list, int shared);
    // Inserts at index (-1 appends); image -1 for none. The new index or -1.
    virtual int AddItem(int index, const char* text, int image, LPARAM value);
    virtual void DelItem(int index);
    virtual void Clear();
    virtual int GetCount() const;
    virtual void SetSelect(int index);
    virtual int GetSelect() const;
    virtual LPARAM GetVal(int index) const;
    // The display area below the tabs, in the control's client coordinates.
    virtual void GetRect(RECT* rect) const;
    // Non-zero for TCN_SELCHANGE of this control; item gets the new tab.
    virtual int GetChange(NMHDR* header, int* item);

private:
    GroveImageList m_images;
};

class GROVEWIN_API CTabDlg : public CTab
{
public:
    struct Dlg {
        HWND wnd = nullptr;
        CDlg* dlg = nullptr;
    };
    using CTab::AddItem;
    // A tab whose page is window (a child of the tab's parent); the new index.
    virtual int AddItem(const char* text, HWND page);
    virtual int AddItem(const char* text, CDlg& page);
    void DelItem(int index) override;
    void Clear() override;
    // Selects the tab and shows its page over the display area, hiding the others.
    void SetSelect(int index) override;
    int GetChange(NMHDR* header, int* item) override;
    HWND GetPage(int index);

private:
    void ShowPage(int index);
    Vector<Dlg> m_pages;
};
