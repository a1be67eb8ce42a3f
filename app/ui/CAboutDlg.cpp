// CAboutDlg: set-up of the markup view and the two links.
#include "app/ui/CAboutDlg.h"
#include <cstring>
#include "app/res/resource.h"
#include "app/ui/AboutText.h"
#include "winlib/WinHelpers.h"

// A null opener falls back to the dialog's own m_shell member, so m_opener is never null.
CAboutDlg::CAboutDlg(HWND parent, int japanese, ShellOpener* opener, HINSTANCE instance)
    : CDlg(IDD_ABOUT, parent, instance), m_japanese(japanese), m_opener(opener ? opener : &m_shell)
{}

CAboutDlg::~CAboutDlg() = default;

BOOL CAboutDlg::OnInitDialog()
{
    // The view is built fresh on each init and released in OnDestroy; OnNotify checks for it
    // before use.
    m_view.reset(new COutDispV);
    COutDispV& view = *m_view;
    view.SetScrollBars(0);
    view.Init(m_hWnd, IDC_ABOUT_VIEW);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    view.MoveWindow(0, 0, rc.right, rc.bottom, 1);
    view.SetMaxLines(64);
    view.SetTagChr('<');
    view.SetWrapToWidth(1);
    view.SetLinkCursor(::LoadCursor(nullptr, IDC_HAND));
    view.SetCol(0xFFFFFF, 0x404040);
    view.SetGradBgCol(0x3E2020, 0x7E6060);
    // Without an instance from the constructor, the bitmap is loaded from CGetInstance().
    HINSTANCE instance = m_instance ? m_instance : CGetInstance();
    view.AddBitmap(::LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_ABOUT)), 1);
    for (const CString& piece : AboutTextPieces(m_japanese, CGetFileVersion("%d.%d.%d"))) view.AddTextDir(piece);
    return TRUE;
}

void CAboutDlg::OnLink(const char* target)
{
    if (!target) return;
    // Only these two prefixes reach the opener, and the comparison is case-sensitive.
    if (std::strncmp(target, "http://", 7) == 0 || std::strncmp(target, "https://", 8) == 0) {
        m_opener->Open(m_hWnd, target);
    } else if (std::strcmp(target, "IDOK") == 0) {
        EndDialog(1);
    }
}

void CAboutDlg::OnNotify(int, NMHDR* header)
{
    // Notifications from any other window, or after OnDestroy, are ignored; only then is the
    // header read as the view's link notification.
    if (!header || !m_view || header->hwndFrom != static_cast<HWND>(*m_view)) return;
    OnLink(reinterpret_cast<COutDispV::LinkNotify*>(header)->target);
}

void CAboutDlg::OnDestroy()
{
    m_view.reset();
}
