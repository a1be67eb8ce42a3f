// Menu wrapper: owns a menu handle and the wrappers of its submenus.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

class GROVEWIN_API CMenu {
public:
  CMenu();
  // Wraps an existing menu, which the object then owns.
  explicit CMenu(HMENU menu);
  // Destroys the menu while it is still a menu (a window destroys its own menu with itself).
  virtual ~CMenu();

  virtual int CreateMenu();
  virtual int CreatePopupMenu();
  virtual int LoadMenuA(int id, HINSTANCE instance);
  virtual int LoadMenuA(int id);
  // The wrapper of the submenu at position; the same wrapper on later calls; null when none.
  virtual CMenu* GetSubMenu(int position);
  virtual void SetSubMenu(int position, HMENU submenu);
  // A null text inserts a separator.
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
  operator HMENU() const { return m_menu; }

  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

private:
  void ClearSubMenus();

  HMENU m_menu;
  CMenu** m_subs;
  int m_subCnt;
};
