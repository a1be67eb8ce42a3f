// CStatic: creation and owned pictures of static controls.
#include "winlib/CStatic.h"
#include "winlib/ControlCreate.h"

CStatic::CStatic() : m_icon(nullptr), m_bmp(nullptr) {}

CStatic::~CStatic()
{
    // The control must not keep showing a picture that is about to be destroyed.
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_ICON, 0);
        ::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, 0);
    }
    ReleasePictures();
}

void CStatic::ReleasePictures()
{
    if (m_icon) ::DestroyIcon(m_icon);
    if (m_bmp) ::DeleteObject(m_bmp);
    m_icon = nullptr;
    m_bmp = nullptr;
}

void CStatic::Create(HWND parent, int id, RECT* rect, DWORD style)
{
    HWND hwnd = GroveCreateChild(0, "STATIC", WS_CHILD | WS_VISIBLE | SS_NOTIFY | style, parent, id, rect);
    CCtl::Create(hwnd, id);
    if (hwnd) SetDefFont();
}

void CStatic::SetIcon(HICON icon)
{
    ::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    if (m_icon && m_icon != icon) ::DestroyIcon(m_icon);
    m_icon = icon;
}

void CStatic::SetBmp(HBITMAP bmp)
{
    // A 32-bit bitmap may be copied by the control; the copy it returns in its place is its own.
    HBITMAP shown =
        reinterpret_cast<HBITMAP>(::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp)));
    if (shown && shown != m_bmp && shown != bmp) ::DeleteObject(shown);
    if (m_bmp && m_bmp != bmp) ::DeleteObject(m_bmp);
    m_bmp = bmp;
}
