// CATip: the tracking tip window, the host subclassing and the table of subclassed hosts.
#include "winlib/CATip.h"
#include <cstdarg>
#include "base/SHCollectV.h"
#include "winlib/TextCut.h"
#include "winlib/WinHelpers.h"

namespace {

// Hosts to their tips; made on first use with room for 8, used only from the window thread.
SHCollectV<HWND, CATip>* g_hosts = nullptr;

SHCollectV<HWND, CATip>& Hosts()
{
    if (!g_hosts) g_hosts = new SHCollectV<HWND, CATip>(8);
    return *g_hosts;
}

// The host's previous procedure is also kept on the window, so a host whose tip went while a
// later subclass sat on top still reaches its own procedure.
const char kPrevProcProp[] = "GroveATipPrevProc";

const UINT kDelay = 0xFFFF;

}  // namespace

CATip::CATip() : m_mouse(*this), m_info(), m_host(nullptr), m_hostProc(nullptr) {}

CATip::~CATip()
{
    ReleaseHost();
}

int CATip::GetHostCount()
{
    return g_hosts ? g_hosts->GetCount() : 0;
}

void CATip::ReleaseHost()
{
    HWND host = m_host;
    m_host = nullptr;
    if (!host) return;
    if (g_hosts) g_hosts->Remove(host);
    if (m_hostProc && ::IsWindow(host)) {
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC)) == CATipHostProc) {
            ::SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_hostProc));
            ::RemovePropA(host, kPrevProcProp);
        }
    }
    m_hostProc = nullptr;
}

int CATip::Init(HWND host, int subclass, DWORD hoverTime)
{
    ReleaseHost();
    if (m_hWnd) {
        HWND old = m_hWnd;
        Unsubclass();
        Detach();
        ::DestroyWindow(old);
    }
    HWND tip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, host, nullptr, CGetInstance(), nullptr);
    if (!tip) return -1;
    CCtl::Create(tip, 0);
    m_info = TTTOOLINFOA();
    m_info.cbSize = static_cast<UINT>(CGetToolTipSize());
    m_info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    m_info.hwnd = host;
    m_info.uId = 0;
    m_info.lpszText = const_cast<char*>(static_cast<const char*>(m_shown));
    ::SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&m_info));
    ::SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 1024);
    ::SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, kDelay);
    ::SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, kDelay);
    ::SendMessageA(tip, TTM_SETDELAYTIME, TTDT_RESHOW, kDelay);
    m_mouse.Init(host, hoverTime);
    if (subclass && host) {
        // One host has room for one tip: another tip that subclassed it lets go first, or each would
        // call the shared host procedure as its previous one without end.
        if (CATip* other = g_hosts ? g_hosts->Find(host) : nullptr) other->ReleaseHost();
        m_hostProc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(host, GWLP_WNDPROC));
        ::SetPropA(host, kPrevProcProp, reinterpret_cast<HANDLE>(m_hostProc));
        ::SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CATipHostProc));
        m_host = host;
        Hosts().Add(host, this);
    }
    return 0;
}

void CATip::SetText(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    GroveFormatWhole(buffer, sizeof buffer, format, args);
    va_end(args);
    m_text = buffer;
}

void CATip::SetTextDir(const char* text)
{
    m_text = text ? text : "";
}

CString CATip::GetText() const
{
    return m_text;
}

void CATip::ATip(UINT msg, WPARAM wParam, LPARAM lParam)
{
    m_mouse.MouseMessage(msg, wParam, lParam);
}

void CATip::TipPosition(POINT* point) const
{
    ::GetCursorPos(point);
    // Just right of the hot spot and below the cursor's picture.
    point->x += 1;
    point->y += ::GetSystemMetrics(SM_CYCURSOR) - 11;
}

void CATip::ShowTip(const char* text, POINT* point)
{
    if (!m_hWnd) return;
    POINT at = {};
    if (point)
        at = *point;
    else
        TipPosition(&at);
    m_shown = text ? text : "";
    m_info.lpszText = const_cast<char*>(static_cast<const char*>(m_shown));
    ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&m_info));
    ::SendMessageA(m_hWnd, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    ::SendMessageA(m_hWnd, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&m_info));
}

void CATip::HideTip()
{
    if (m_hWnd) ::SendMessageA(m_hWnd, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&m_info));
}

void CATip::Tracker::OnHover(void*, POINT*)
{
    m_tip.ShowTip(m_tip.m_text, nullptr);
}

void CATip::Tracker::OnLeave(void*)
{
    m_tip.HideTip();
}

LRESULT CALLBACK CATipHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CATip* tip = g_hosts ? g_hosts->Find(hwnd) : nullptr;
    WNDPROC prev = tip ? tip->m_hostProc : reinterpret_cast<WNDPROC>(::GetPropA(hwnd, kPrevProcProp));
    if (tip) {
        if (msg == WM_MOUSEMOVE || msg == WM_MOUSEHOVER || msg == WM_MOUSELEAVE) tip->ATip(msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            // The host goes first: give it back its procedure and leave the table.
            tip->ReleaseHost();
        }
    }
    if (msg == WM_NCDESTROY) ::RemovePropA(hwnd, kPrevProcProp);
    if (!prev) return ::DefWindowProcA(hwnd, msg, wParam, lParam);
    return ::CallWindowProcA(prev, hwnd, msg, wParam, lParam);
}
