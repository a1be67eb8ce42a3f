// CCtl: subclassing of child controls and the subclass procedure that feeds the object.
#include "winlib/CCtl.h"
#include "winlib/CDc.h"
#include "winlib/GdiOwner.h"
#include "winlib/WndProcGuard.h"

CCtl::CCtl()
    : m_prevProc(nullptr), m_id(-1), m_defFont(nullptr), m_paintMsg(0), m_paintWParam(0), m_paintLParam(0), m_lParam(0),
      m_subclassed(nullptr)
{}

CCtl::~CCtl()
{
    // The handle is taken before Unsubclass clears the state. While the window exists, its font is
    // dropped before m_defFont is deleted below. The object detaches before destroying the window,
    // so no message comes back to it.
    HWND hwnd = m_hWnd;
    Unsubclass();
    if (hwnd && ::IsWindow(hwnd)) {
        if (m_defFont) ::SendMessageA(hwnd, WM_SETFONT, 0, FALSE);
        Detach();
        ::DestroyWindow(hwnd);
    }
    if (m_defFont) ::DeleteObject(m_defFont);
}

void CCtl::Unsubclass()
{
    // m_subclassed is cleared first, so a later call (WM_DESTROY, then the destructor) finds
    // nothing to undo.
    HWND hwnd = m_subclassed;
    m_subclassed = nullptr;
    if (!hwnd || !m_prevProc || !::IsWindow(hwnd)) {
        m_prevProc = nullptr;
        return;
    }
    // Only our own procedure can be taken out; one installed after it keeps the chain intact.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == CCtlSubClassProc) {
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_prevProc));
    }
    // The user data is cleared only while it still names this object, so another object that took
    // the control keeps its pointer.
    if (reinterpret_cast<CCtl*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA)) == this) {
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    }
    m_prevProc = nullptr;
}

void CCtl::Init(HWND dialog, int id)
{
    Create(::GetDlgItem(dialog, id), id);
}

void CCtl::Create(HWND control, int id)
{
    // Any control held before keeps its own procedure again. m_id is updated even for a null
    // control, which leaves the object unattached.
    Unsubclass();
    if (m_hWnd) Detach();
    m_id = id;
    if (!control) return;
    // One control has room for one object: another object that subclassed it lets go first, or
    // each would call the other's procedure as its previous one without end.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(control, GWLP_WNDPROC)) == CCtlSubClassProc) {
        CCtl* other = reinterpret_cast<CCtl*>(::GetWindowLongPtrA(control, GWLP_USERDATA));
        if (other && other != this && other->m_subclassed == control) {
            other->Unsubclass();
            if (other->m_hWnd == control) other->Detach();
        }
    }
    // The user data is set before the procedure is swapped, so the first message that reaches
    // CCtlSubClassProc already finds this object.
    Attach(control);
    ::SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_prevProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CCtlSubClassProc)));
    m_subclassed = control;
}

void CCtl::SetDefFont()
{
    HFONT font = ::CreateFontA(12, 0, 0, 0, 500, 0, 0, 0, 128, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH, "ＭＳ Ｐゴシック");
    if (!font) return;
    // The new font is in the control before the old one is deleted, so the control never holds a
    // deleted font.
    SetFont(font);
    if (m_defFont) ::DeleteObject(m_defFont);
    m_defFont = font;
}

int CCtl::GetID() const
{
    return m_id;
}

LPARAM CCtl::GetLPARAM() const
{
    return m_lParam;
}

LRESULT CCtl::DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Without a previous procedure (a plain or unsubclassed object), messages go to the default
    // window procedure.
    if (!m_prevProc) return ::DefWindowProcA(m_hWnd, msg, wParam, lParam);
    return ::CallWindowProcA(m_prevProc, m_hWnd, msg, wParam, lParam);
}

LRESULT CCtl::DefWndPaint()
{
    // Uses the WM_PAINT parameters that CtlDispatch stored just before OnPaint, so it is
    // meaningful only while OnPaint runs.
    return DefWndProc(m_paintMsg, m_paintWParam, m_paintLParam);
}

LRESULT CCtl::OnCreate(CREATESTRUCTA*)
{
    return 0;
}

LRESULT CCtl::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWndProc(msg, wParam, lParam);
}

void CCtl::OnCommand(int, int) {}
void CCtl::OnNotify(int, NMHDR*) {}
int CCtl::OnPaint(CDc&)
{
    return 0;
}
void CCtl::OnSize(int, int, int) {}
void CCtl::OnDestroy() {}

LRESULT CCtl::CtlDispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<CREATESTRUCTA*>(lParam));
    case WM_DESTROY: {
        // The handle and previous procedure are copied because Unsubclass and Detach clear them.
        // OnDestroy runs guarded so the unsubclassing after it still happens. The control's own
        // procedure still receives WM_DESTROY.
        HWND hwnd = m_hWnd;
        WNDPROC prev = m_prevProc;
        GroveGuardedCall("CCtl::OnDestroy", 0, [this] {
            OnDestroy();
            return 0;
        });
        Unsubclass();
        Detach();
        return prev ? ::CallWindowProcA(prev, hwnd, msg, wParam, lParam) : ::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE:
        // wParam is the resize kind; the low and high words of lParam are the new client width and
        // height. Message still sees the message afterwards.
        OnSize(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return Message(msg, wParam, lParam);
    case WM_PAINT: {
        int painted;
        {
            // The DC lives only inside this block, so it is given back before the control paints
            // itself through DefWndProc.
            gdi::WindowDc owner(m_hWnd);
            CDc dc(owner.Get());
            // Asking for the update region with erase makes the background appear first.
            ::GetUpdateRect(m_hWnd, nullptr, TRUE);
            m_paintMsg = msg;
            m_paintWParam = wParam;
            m_paintLParam = lParam;
            painted = OnPaint(dc);
        }
        // BeginPaint never ran, so a handled paint must validate the window itself, or WM_PAINT
        // keeps coming.
        if (painted) {
            ::ValidateRect(m_hWnd, nullptr);
            return 0;
        }
        return DefWndProc(msg, wParam, lParam);
    }
    case WM_NOTIFY:
        OnNotify(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam));
        return Message(msg, wParam, lParam);
    case WM_COMMAND:
        // Kept for GetLPARAM, so OnCommand can read the command's lParam (for a control
        // notification, the sender's handle).
        m_lParam = lParam;
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return Message(msg, wParam, lParam);
    default:
        return Message(msg, wParam, lParam);
    }
}

LRESULT CALLBACK CCtlSubClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CCtl* ctl = reinterpret_cast<CCtl*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Default handling is used when the window's user data names no object, or names an object now
    // subclassing a different window.
    if (!ctl || ctl->m_subclassed != hwnd) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    if (ctl->m_hWnd != hwnd) {
        // Detached but still subclassed: the control handles everything itself.
        WNDPROC prev = ctl->m_prevProc;
        if (msg == WM_DESTROY) ctl->Unsubclass();
        return ::CallWindowProcA(prev, hwnd, msg, wParam, lParam);
    }
    MesUseScope scope(*ctl);
    // Every message of an attached control passes through CtlDispatch inside GroveGuardedCall.
    return GroveGuardedCall("CCtl subclass procedure", static_cast<LRESULT>(0),
                            [&] { return ctl->CtlDispatch(msg, wParam, lParam); });
}
