// Menu wrapper: owns a menu handle, the wrappers of its submenus and, for icon menus, an image
// list and the records of its owner-drawn items. The owner window draws icon menus by passing
// WM_MEASUREITEM and WM_DRAWITEM to CMenuDrawItem.
//
// One owner per menu: a menu put on a window (CWindow::SetMenu, CDlg::SetMenu) moves into the
// window's own wrapper, and a window's menu is destroyed by the window, never by a wrapper.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "base/CString.h"
#include "base/List.h"
#include "winlib/GroveWin.h"

class GROVEWIN_API CMenu
{
public:
    // One owner-drawn item: its text keeps the "!" and "%N" prefixes that steer the drawing.
    struct DrItem {
        UINT id;
        CMenu* menu;
        CString text;
        void* value;
    };

    CMenu();
    // Wraps an existing menu, which the object then owns.
    explicit CMenu(HMENU menu);
    // Destroys the image list unless shared, the menu while it is still a menu and not a live
    // window's, and the submenu wrappers.
    virtual ~CMenu();

    virtual int CreateMenu();
    virtual int CreatePopupMenu();
    virtual int LoadMenuA(int id, HINSTANCE instance);
    virtual int LoadMenuA(int id);
    // Makes this an icon menu: every item becomes owner-drawn. The list is owned unless shared.
    virtual void SetImage(HIMAGELIST list, int shared);
    // The same with a 16 x 16 list made from a bitmap resource of the current resource instance;
    // 0 on success, -1 when the bitmap could not be loaded.
    virtual int SetImage(int bitmapId, COLORREF mask);
    // Appends the icon (then destroyed: the list keeps its own copy); its index, or -1.
    virtual int AddIcon(HICON icon);
    // The wrapper of the submenu at position; the same wrapper on later calls; null when none.
    virtual CMenu* GetSubMenu(int position);
    virtual void SetSubMenu(int position, HMENU submenu);
    // A null text inserts a separator; in an icon menu the item is owner-drawn. 0 or -1.
    virtual int InsertMenuA(UINT item, int byPosition, UINT id, const char* text);
    virtual int DeleteMenu(UINT item, int byPosition);
    virtual void Destroy();
    virtual int GetCount();
    virtual void Enable(int id, int enabled);
    virtual void Check(int id, int checked);
    virtual void SetVal(int id, void* value);
    virtual void* GetVal(int id);
    virtual int PopupMenu(int returnCommand, POINT* point, HWND owner, RECT* exclude);
    virtual int GetId(int position);

    // Replaces the wrapped handle; the previous menu is destroyed unless it is the same one.
    void Attach(HMENU menu);
    // Lets go of the handle (and of the submenus' and items' records) without destroying it.
    HMENU Detach();
    // Takes everything other holds (handle, submenu wrappers, image list, item records), leaving
    // other empty; this object's previous menu is destroyed unless it is the same handle.
    void TakeFrom(CMenu& other);
    operator HMENU() const { return m_menu; }
    HIMAGELIST GetImageList() const { return m_image; }
    // The item record of a command in this menu, or null.
    DrItem* FindDrItem(UINT id);

    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

private:
    void ClearSubMenus();
    void ClearDrItems();
    void ReleaseImage();
    int MakeOwnerDrawn(int position);

    HMENU m_menu;
    CMenu** m_subs;
    int m_subCnt;
    HIMAGELIST m_image;
    int m_imageShared;
    List<DrItem> m_items;
};

// Puts menu on window and moves it into the window's wrapper own (made when null).
GROVEWIN_API void CSetWindowMenu(HWND window, CMenu*& own, CMenu& menu);
// WM_MEASUREITEM and WM_DRAWITEM of the icon menus; 1 when it handled one of them.
GROVEWIN_API int CMenuDrawItem(HWND owner, UINT msg, WPARAM wParam, LPARAM lParam);
