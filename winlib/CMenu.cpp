// CMenu: plain menus, their submenu wrappers and pop-up tracking.
#include "winlib/CMenu.h"
#include <cstdlib>
#include "winlib/WinHelpers.h"

CMenu::CMenu() : m_menu(nullptr), m_subs(nullptr), m_subCnt(0) {}

CMenu::CMenu(HMENU menu) : m_menu(menu), m_subs(nullptr), m_subCnt(0) {}

CMenu::~CMenu() {
  ClearSubMenus();
  if (m_menu && ::IsMenu(m_menu)) ::DestroyMenu(m_menu);
}

void CMenu::ClearSubMenus() {
  for (int i = 0; i < m_subCnt; ++i) {
    if (m_subs[i]) {
      // A submenu belongs to its parent menu and goes with it.
      m_subs[i]->m_menu = nullptr;
      delete m_subs[i];
    }
  }
  free(m_subs);
  m_subs = nullptr;
  m_subCnt = 0;
}

void CMenu::Attach(HMENU menu) {
  if (menu == m_menu) return;
  ClearSubMenus();
  if (m_menu && ::IsMenu(m_menu)) ::DestroyMenu(m_menu);
  m_menu = menu;
}

int CMenu::CreateMenu() {
  HMENU menu = ::CreateMenu();
  if (!menu) return -1;
  Attach(menu);
  return 0;
}

int CMenu::CreatePopupMenu() {
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return -1;
  Attach(menu);
  return 0;
}

int CMenu::LoadMenuA(int id, HINSTANCE instance) {
  HMENU menu = ::LoadMenuA(instance, MAKEINTRESOURCEA(id));
  if (!menu) return -1;
  Attach(menu);
  return 0;
}

int CMenu::LoadMenuA(int id) { return LoadMenuA(id, CGetInstance()); }

CMenu* CMenu::GetSubMenu(int position) {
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
  return m_subs[m_subCnt++];
}

void CMenu::SetSubMenu(int position, HMENU submenu) {
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_SUBMENU;
  info.hSubMenu = submenu;
  ::SetMenuItemInfoA(m_menu, static_cast<UINT>(position), TRUE, &info);
}

int CMenu::InsertMenuA(UINT item, int byPosition, UINT id, const char* text) {
  UINT flags = (byPosition ? MF_BYPOSITION : MF_BYCOMMAND) | (text ? MF_STRING : MF_SEPARATOR);
  return ::InsertMenuA(m_menu, item, flags, id, text) ? 0 : -1;
}

int CMenu::DeleteMenu(UINT item, int byPosition) {
  return ::DeleteMenu(m_menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND) ? 0 : -1;
}

void CMenu::Destroy() {
  ClearSubMenus();
  if (m_menu && ::IsMenu(m_menu)) ::DestroyMenu(m_menu);
  m_menu = nullptr;
}

int CMenu::GetCount() { return ::GetMenuItemCount(m_menu); }

void CMenu::Enable(int id, int enabled) {
  ::EnableMenuItem(m_menu, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void CMenu::Check(int id, int checked) {
  ::CheckMenuItem(m_menu, static_cast<UINT>(id), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void CMenu::SetVal(int id, void* value) {
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  info.dwItemData = reinterpret_cast<ULONG_PTR>(value);
  ::SetMenuItemInfoA(m_menu, static_cast<UINT>(id), FALSE, &info);
}

void* CMenu::GetVal(int id) {
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_DATA;
  if (!::GetMenuItemInfoA(m_menu, static_cast<UINT>(id), FALSE, &info)) return nullptr;
  return reinterpret_cast<void*>(info.dwItemData);
}

int CMenu::PopupMenu(int returnCommand, POINT* point, HWND owner, RECT* exclude) {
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

int CMenu::GetId(int position) { return static_cast<int>(::GetMenuItemID(m_menu, position)); }
