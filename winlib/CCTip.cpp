// CCTip: tool-tip messages as plain calls.
#include "winlib/CCTip.h"
#include "winlib/WinHelpers.h"

CCTip::CCTip() : m_owner(nullptr), m_tracking(0) {}

void CCTip::Create(HWND owner, int id, DWORD style)
{
    // Stored before anything else because FillInfo puts the owner into every tool record. With
    // TTF_IDISHWND, the tool is then keyed by the target window handle in uId.
    m_owner = owner;
    HWND tip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | style,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                 CGetInstance(), nullptr);
    CCtl::Create(tip, id);
}

void CCTip::FillInfo(TTTOOLINFOA& info, HWND target, UINT flags) const
{
    // Zeroing the whole record leaves text and rectangle null unless a caller sets them. cbSize
    // comes from CGetToolTipSize rather than sizeof.
    info = TTTOOLINFOA();
    info.cbSize = static_cast<UINT>(CGetToolTipSize());
    info.uFlags = flags;
    info.hwnd = m_owner;
    info.uId = reinterpret_cast<UINT_PTR>(target);
}

int CCTip::AttachTip(HWND target, const char* text)
{
    TTTOOLINFOA info;
    // TTF_SUBCLASS lets the tip control watch the target's mouse messages itself. The result is 1
    // when TTM_ADDTOOLA succeeded.
    FillInfo(info, target, TTF_IDISHWND | TTF_SUBCLASS);
    info.lpszText = const_cast<char*>(text ? text : "");
    return ::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)) ? 1 : 0;
}

void CCTip::DetachTip(HWND target)
{
    TTTOOLINFOA info;
    // The owner and target are enough to match the tool that AttachTip added.
    FillInfo(info, target, TTF_IDISHWND);
    ::SendMessageA(m_hWnd, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

void CCTip::ShowTip(const char* text, POINT* point)
{
    // The tracking tool's id is the owner window itself.
    TTTOOLINFOA info;
    FillInfo(info, m_owner, TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE);
    // The text is kept in a member, so the pointer handed over below stays valid after the
    // caller's string is gone.
    m_trackText = text ? text : "";
    info.lpszText = const_cast<char*>(static_cast<const char*>(m_trackText));
    // Only the first call registers the tracking tool. Later calls just replace its text, so a
    // single tool ever exists.
    if (!m_tracking) {
        ::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        m_tracking = 1;
    } else {
        ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    }
    POINT at;
    // TTF_ABSOLUTE makes this a screen position, which is what GetCursorPos also gives.
    if (point)
        at = *point;
    else
        ::GetCursorPos(&at);
    ::SendMessageA(m_hWnd, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    ::SendMessageA(m_hWnd, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
}

void CCTip::HideTip()
{
    // HideTip before any ShowTip does nothing. After hiding, m_tracking stays 1, so the next
    // ShowTip updates the existing tool instead of adding another.
    if (!m_tracking) return;
    TTTOOLINFOA info;
    FillInfo(info, m_owner, TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE);
    ::SendMessageA(m_hWnd, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
}

void CCTip::SetMaxWidth(int width)
{
    ::SendMessageA(m_hWnd, TTM_SETMAXTIPWIDTH, 0, width);
}
