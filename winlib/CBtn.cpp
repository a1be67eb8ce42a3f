// CBtn: creation, owned images and click test of push buttons.
#include "winlib/CBtn.h"
#include "winlib/ControlCreate.h"

CBtn::CBtn() : m_bmp(nullptr), m_icon(nullptr) {}

// Clears both images from the button before ReleaseImages frees them, so the control never keeps a
// deleted handle. When the window is already destroyed, the handles are simply freed.
CBtn::~CBtn()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        ::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, 0);
        ::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, 0);
    }
    ReleaseImages();
}

void CBtn::ReleaseImages()
{
    if (m_bmp) ::DeleteObject(m_bmp);
    if (m_icon) ::DestroyIcon(m_icon);
    m_bmp = nullptr;
    m_icon = nullptr;
}

void CBtn::Create(HWND parent, int id, int isDefault, RECT* rect, DWORD style)
{
    DWORD base = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND hwnd = GroveCreateChild(0, "BUTTON", base | style, parent, id, rect);
    CCtl::Create(hwnd, id);
    if (hwnd) SetDefFont();
}

void CBtn::SetImage(HBITMAP bmp)
{
    ::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp));
    // The previous bitmap is deleted only when a different one replaces it, so setting the same
    // handle twice keeps it alive. The object owns whichever bitmap it received last.
    if (m_bmp && m_bmp != bmp) ::DeleteObject(m_bmp);
    m_bmp = bmp;
}

void CBtn::SetImage(HICON icon)
{
    ::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    // Same rule for icons. The icon slot is separate from the bitmap slot, so setting one leaves
    // the other owned and alive.
    if (m_icon && m_icon != icon) ::DestroyIcon(m_icon);
    m_icon = icon;
}

int CBtn::GetClick(int id) const
{
    // Only the identifier is compared, so any WM_COMMAND code from this button counts as a click.
    return id == m_id ? 1 : 0;
}
