// CDlg: modal and modeless dialogs from templates and their dialog procedure.
#include "winlib/CDlg.h"
#include <prsht.h>
#include <commdlg.h>
#include "winlib/CApp.h"
#include "winlib/CDc.h"
#include "winlib/GdiOwner.h"
#include "winlib/CMenu.h"
#include "winlib/WinHelpers.h"
#include "winlib/WndProcGuard.h"

CDlg::CDlg(int templateId, HWND parent, HINSTANCE instance)
    : m_templateId(templateId), m_parent(parent), m_instance(instance), m_menu(nullptr), m_modal(0), m_notInLoop(0),
      m_lParam(0)
{}

// If the window still exists, the user data is cleared before DestroyWindow, so the messages sent
// during destruction find no object and get default handling. The menu wrapper lets go first, so
// DestroyWindow and delete m_menu do not both destroy the menu.
CDlg::~CDlg()
{
    if (m_hWnd && ::IsWindow(m_hWnd)) {
        HWND hwnd = m_hWnd;
        if (CApp* app = CGetApp()) app->MsgDelDlg(hwnd);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        Detach();
        ReleaseWindowMenu(hwnd);
        ::DestroyWindow(hwnd);
    }
    delete m_menu;
}

void CDlg::Init(int templateId, HWND parent, HINSTANCE instance)
{
    m_templateId = templateId;
    m_parent = parent;
    m_instance = instance;
}

HINSTANCE CDlg::ResourceInstance() const
{
    return m_instance ? m_instance : CGetInstance();
}

// Modeless: child is kept in m_notInLoop. Only a non-child dialog whose window was made is
// registered with the application; WM_DESTROY undoes the registration.
void CDlg::Create(int child)
{
    m_modal = 0;
    m_notInLoop = child;
    HWND hwnd = ::CreateDialogParamA(ResourceInstance(), MAKEINTRESOURCEA(m_templateId), m_parent, CDlgDialogFunc,
                                     reinterpret_cast<LPARAM>(this));
    if (hwnd && !child) {
        if (CApp* app = CGetApp()) app->MsgRegDlg(hwnd);
    }
}

// The result is the value passed to EndDialog, which is 1 from IdOk and 0 from IdCancel, or -1
// when the dialog cannot be created.
INT_PTR CDlg::DoModal()
{
    m_modal = 1;
    m_notInLoop = 1;
    return ::DialogBoxParamA(ResourceInstance(), MAKEINTRESOURCEA(m_templateId), m_parent, CDlgDialogFunc,
                             reinterpret_cast<LPARAM>(this));
}

// Called at WM_INITDIALOG. A menu from the template is attached to a single wrapper, made on first
// use and deleted by the destructor.
void CDlg::WrapTemplateMenu()
{
    if (HMENU menu = ::GetMenu(m_hWnd)) {
        if (!m_menu) m_menu = new CMenu;
        m_menu->Attach(menu);
    }
}

void CDlg::SetMenu(CMenu& menu)
{
    CSetWindowMenu(m_hWnd, m_menu, menu);
}

CMenu* CDlg::GetMenu() const
{
    return m_menu;
}

// Only top-level windows carry menus, hence the WS_CHILD test.
void CDlg::ReleaseWindowMenu(HWND hwnd)
{
    // The menu on the dialog goes with it; its wrapper lets go so it is not destroyed twice.
    if (m_menu && !(::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) && ::GetMenu(hwnd) == *m_menu) m_menu->Detach();
}

CWnd* CDlg::GetDlgItem(int id)
{
    return MakeTempObj(::GetDlgItem(m_hWnd, id));
}

void CDlg::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

// The value is the dialog's result for the message being handled; it is used when the handler
// returns TRUE.
void CDlg::SetDlgRet(long value)
{
    ::SetWindowLongA(m_hWnd, DWLP_MSGRESULT, value);
}

LPARAM CDlg::GetLPARAM() const
{
    return m_lParam;
}

// Every message that DlgDispatch forwards ends here by default. FALSE leaves the message to the
// default dialog processing.
BOOL CDlg::Message(UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// A modeless dialog (m_modal 0) is not ended here; it stays open unless an override ends it.
void CDlg::IdOk()
{
    if (m_modal) EndDialog(1);
}

void CDlg::IdCancel()
{
    if (m_modal) EndDialog(0);
}

BOOL CDlg::OnInitDialog()
{
    return FALSE;
}
void CDlg::OnCommand(int, int) {}
void CDlg::OnNotify(int, NMHDR*) {}
void CDlg::OnPaint(CDc&) {}
int CDlg::OnNcPaint(CDc&)
{
    return 0;
}
void CDlg::OnSize(int, int, int) {}
void CDlg::OnMove(POINT) {}
void CDlg::OnClose() {}
void CDlg::OnDestroy() {}

// OnCommand runs before the OK/Cancel handling, and on most messages Message has the last word:
// its return becomes the procedure's result.
INT_PTR CDlg::DlgDispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        WrapTemplateMenu();
        return OnInitDialog();
    case WM_COMMAND: {
        m_lParam = lParam;
        int id = LOWORD(wParam), code = HIWORD(wParam);
        OnCommand(id, code);
        // Menu, accelerator and button-click notifications of OK and Cancel end the dialog.
        if (code == 0 || code == 1) {
            if (id == IDOK)
                IdOk();
            else if (id == IDCANCEL)
                IdCancel();
        }
        return Message(msg, wParam, lParam);
    }
    case WM_NOTIFY:
        OnNotify(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam));
        return Message(msg, wParam, lParam);
    case WM_MOVE: {
        // The coordinates are signed. For example, a LOWORD of 0xFFF6 becomes -10, as on a monitor
        // to the left of the primary one.
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        OnMove(pt);
        return Message(msg, wParam, lParam);
    }
    case WM_SIZE:
        OnSize(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return Message(msg, wParam, lParam);
    case WM_PAINT: {
        // CPaintDc brackets BeginPaint/EndPaint around OnPaint, so the paint is handled here and
        // Message never sees it.
        CPaintDc dc(m_hWnd);
        OnPaint(dc);
        return TRUE;
    }
    case WM_CLOSE:
        // Returning FALSE lets the default dialog handling turn WM_CLOSE into an IDCANCEL click,
        // which then reaches IdCancel.
        OnClose();
        return FALSE;
    case WM_NCPAINT: {
        gdi::WindowDc owner(m_hWnd, gdi::WindowDc::Whole);
        CDc dc(owner.Get());
        // A non-zero OnNcPaint means the frame was drawn, and TRUE stops the default painting. The
        // base version returns 0.
        return OnNcPaint(dc) ? TRUE : FALSE;
    }
    case WM_DESTROY: {
        // hwnd is copied before Detach because the steps after it still need the handle. Clearing
        // the user data last makes later messages to this window find no object.
        HWND hwnd = m_hWnd;
        GroveGuardedCall("CDlg::OnDestroy", 0, [this] {
            OnDestroy();
            return 0;
        });
        if (CApp* app = CGetApp()) app->MsgDelDlg(hwnd);
        ReleaseWindowMenu(hwnd);
        Detach();
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        return FALSE;
    }
    default:
        return Message(msg, wParam, lParam);
    }
}

namespace {

INT_PTR DialogProcWith(CDlg* attachNow, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                       INT_PTR (*dispatch)(CDlg*, UINT, WPARAM, LPARAM))
{
    // At WM_INITDIALOG the object is stored in the window's user data and attached, and every
    // later message finds it there. A message that arrives before that, or after the user data is
    // cleared, returns FALSE.
    if (attachNow) {
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(attachNow));
        attachNow->Attach(hwnd);
    }
    CDlg* dlg = reinterpret_cast<CDlg*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!dlg) return FALSE;
    MesUseScope scope(*dlg);
    return GroveGuardedCall("CDlg dialog procedure", static_cast<INT_PTR>(FALSE),
                            [&] { return dispatch(dlg, msg, wParam, lParam); });
}

}  // namespace

// For CreateDialogParamA and DialogBoxParamA, the lParam of WM_INITDIALOG is the this pointer that
// Create and DoModal pass.
INT_PTR CALLBACK CDlgDialogFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CDlg* attach = msg == WM_INITDIALOG ? reinterpret_cast<CDlg*>(lParam) : nullptr;
    return DialogProcWith(attach, hwnd, msg, wParam, lParam,
                          [](CDlg* d, UINT m, WPARAM w, LPARAM l) { return d->DlgDispatch(m, w, l); });
}

INT_PTR CALLBACK CPropDlgDialogFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CDlg* attach = nullptr;
    // A property-sheet page receives its PROPSHEETPAGEA, whose lParam carries the CDlg.
    if (msg == WM_INITDIALOG && lParam) {
        attach = reinterpret_cast<CDlg*>(reinterpret_cast<PROPSHEETPAGEA*>(lParam)->lParam);
    }
    return DialogProcWith(attach, hwnd, msg, wParam, lParam,
                          [](CDlg* d, UINT m, WPARAM w, LPARAM l) { return d->DlgDispatch(m, w, l); });
}

UINT_PTR CALLBACK CHookDlgDialogFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CDlg* attach = nullptr;
    // A file-dialog hook receives the OPENFILENAMEA, whose lCustData carries the CDlg.
    if (msg == WM_INITDIALOG && lParam) {
        attach = reinterpret_cast<CDlg*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
    }
    return static_cast<UINT_PTR>(
        DialogProcWith(attach, hwnd, msg, wParam, lParam,
                       [](CDlg* d, UINT m, WPARAM w, LPARAM l) { return d->DlgDispatch(m, w, l); }));
}
