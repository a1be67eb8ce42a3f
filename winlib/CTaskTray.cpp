// CTaskTray: the notification-area icon, its retries, texts and callback events.
#include "winlib/CTaskTray.h"
#include <shellapi.h>
#include <cstdarg>
#include <cstring>
#include "winlib/TextCut.h"
#include "winlib/WinHelpers.h"

namespace {

// The record the shell is given: the full form of 508 bytes (with the balloon icon).
const DWORD kRecordSize = 508;
static_assert(sizeof(NOTIFYICONDATAA) >= kRecordSize, "the tray record has its balloon-icon field");

// With 8 attempts and 1000 ms between them, Add waits at most 7 seconds before giving up; the
// first attempt does not wait.
const int kAttempts = 8;
const DWORD kRetryWait = 1000;
// Requested balloon display time, in milliseconds.
const UINT kInfoTimeout = 10000;

// Stays 0 until RestoreInit registers the message, so TaskMessage ignores shell restarts before
// then.
UINT g_taskbarCreated = 0;

CTaskTray::Shell g_realShell;
// Every tray object in the process reaches the shell through this pointer; SetShell swaps it.
CTaskTray::Shell* g_shell = &g_realShell;

// Copies text into a fixed field of size bytes, cut at a whole character.
void CopyField(char* to, size_t size, const char* text)
{
    // At most size - 1 bytes are copied, ending on a whole character, which leaves room for the
    // terminator. A 128-byte szTip therefore takes at most 127 bytes of text.
    int n = GroveWholeCharBytes(text, static_cast<int>(strlen(text)), static_cast<int>(size) - 1);
    memcpy(to, text, static_cast<size_t>(n));
    to[n] = '\0';
}

NOTIFYICONDATAA Record(HWND host, UINT id)
{
    NOTIFYICONDATAA data;
    // The record is zeroed so the shell sees only the fields each caller sets.
    memset(&data, 0, sizeof data);
    data.cbSize = kRecordSize;
    data.hWnd = host;
    data.uID = id;
    return data;
}

}  // namespace

BOOL CTaskTray::Shell::Notify(DWORD message, void* data)
{
    return ::Shell_NotifyIconA(message, static_cast<NOTIFYICONDATAA*>(data));
}

void CTaskTray::Shell::Wait(DWORD milliseconds)
{
    ::Sleep(milliseconds);
}

void CTaskTray::Shell::Report(HWND owner, const char* text)
{
    ::MessageBoxA(owner, text, "Error", MB_OK | MB_ICONERROR);
}

CTaskTray::Shell* CTaskTray::SetShell(Shell* shell)
{
    // The built-in shell is reported as null, so passing the returned value back to SetShell
    // restores the same state.
    Shell* previous = g_shell == &g_realShell ? nullptr : g_shell;
    g_shell = shell ? shell : &g_realShell;
    return previous;
}

CTaskTray::CTaskTray() : m_host(nullptr), m_id(0), m_icon(nullptr) {}

CTaskTray::~CTaskTray()
{
    // The icon is removed from the tray before the owned icon handle is destroyed.
    if (m_host) Delete();
    if (m_icon) ::DestroyIcon(m_icon);
}

void CTaskTray::OnDblClick(POINT*) {}
void CTaskTray::OnRClick(POINT*) {}
void CTaskTray::OnBalloonClick(POINT*) {}
void CTaskTray::OnBalloonTimeOut(POINT*) {}
void CTaskTray::OnClick(POINT*) {}

int CTaskTray::Add(HWND host, const char* failureFormat)
{
    NOTIFYICONDATAA data = Record(host, m_id);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = CallbackMessage;
    data.hIcon = m_icon;
    CopyField(data.szTip, sizeof data.szTip, m_tip);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) g_shell->Wait(kRetryWait);
        if (g_shell->Notify(NIM_ADD, &data)) {
            m_host = host;
            // m_host is set only on success, and it marks the icon as added for Modify, Info,
            // Delete and TaskMessage. The result of the version request is not checked.
            data.uVersion = NOTIFYICON_VERSION;
            g_shell->Notify(NIM_SETVERSION, &data);
            return 0;
        }
    }
    char text[1024];
    // failureFormat receives the tip as its single %s. The text is then cut to a whole-character
    // prefix, so no split multibyte character reaches the report.
    snprintf(text, sizeof text, failureFormat, static_cast<const char*>(m_tip));
    text[GroveWholeCharPrefix(text, static_cast<int>(strlen(text)))] = '\0';
    g_shell->Report(host, text);
    return -1;
}

int CTaskTray::Init(HWND host, UINT id, int iconId, const CString& tip)
{
    // Any earlier registration is removed first, so initialising again does not leave the old icon
    // in the tray.
    if (m_host) Delete();
    m_id = id;
    // The icon is loaded at the small-icon size from the system metrics; a failed load gives a
    // null icon.
    HICON icon = static_cast<HICON>(::LoadImageA(CGetInstance(), MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                                                 ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    // The previous icon is destroyed unless LoadImage returned that same handle.
    if (m_icon && m_icon != icon) ::DestroyIcon(m_icon);
    m_icon = icon;
    m_tip = tip;
    return Add(host, "タスクトレイアイコン'%s'を登録できませんでした！");
}

void CTaskTray::Modify()
{
    // Before a successful Add, or after Delete, there is no icon to modify.
    if (!m_host) return;
    NOTIFYICONDATAA data = Record(m_host, m_id);
    data.uFlags = NIF_ICON | NIF_TIP;
    data.hIcon = m_icon;
    CopyField(data.szTip, sizeof data.szTip, m_tip);
    g_shell->Notify(NIM_MODIFY, &data);
}

void CTaskTray::Set(HICON icon, const CString& tip)
{
    // A new non-null icon becomes owned by the tray and the one it replaces is destroyed. Null, or
    // the current handle, keeps the icon unchanged.
    if (icon && icon != m_icon) {
        if (m_icon) ::DestroyIcon(m_icon);
        m_icon = icon;
    }
    if (tip.GetLength() > 0) m_tip = tip;
    Modify();
}

void CTaskTray::Set(int iconId, const CString& tip)
{
    HICON icon = nullptr;
    // A negative id passes null on to the other overload, which then keeps the current icon.
    if (iconId >= 0) {
        icon = static_cast<HICON>(::LoadImageA(CGetInstance(), MAKEINTRESOURCEA(iconId), IMAGE_ICON,
                                               ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    }
    Set(icon, tip);
}

void CTaskTray::Info(const CString& title, const CString& text, Icon kind, HICON icon)
{
    if (!m_host || title.GetLength() == 0) return;
    NOTIFYICONDATAA data = Record(m_host, m_id);
    data.uFlags = NIF_INFO;
    CopyField(data.szInfoTitle, sizeof data.szInfoTitle, title);
    CopyField(data.szInfo, sizeof data.szInfo, text);
    data.uTimeout = kInfoTimeout;
    // Each kind maps to its NIIF_ flag; IconNone and any value outside the enum get NIIF_NONE.
    switch (kind) {
    case IconError:
        data.dwInfoFlags = NIIF_ERROR;
        break;
    case IconInfo:
        data.dwInfoFlags = NIIF_INFO;
        break;
    case IconUser:
        data.dwInfoFlags = NIIF_USER;
        data.hBalloonIcon = icon;
        data.hIcon = icon;
        break;
    case IconWarning:
        data.dwInfoFlags = NIIF_WARNING;
        break;
    default:
        data.dwInfoFlags = NIIF_NONE;
        break;
    }
    g_shell->Notify(NIM_MODIFY, &data);
}

void CTaskTray::Delete()
{
    if (!m_host) return;
    NOTIFYICONDATAA data = Record(m_host, m_id);
    g_shell->Notify(NIM_DELETE, &data);
    // Clearing m_host makes later Delete, Modify and Info calls do nothing until Add succeeds
    // again.
    m_host = nullptr;
}

void CTaskTray::RestoreInit()
{
    if (!g_taskbarCreated) g_taskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");
}

int CTaskTray::TaskMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (g_taskbarCreated && msg == g_taskbarCreated) {
        // The shell started again and knows no icons: ours is added anew.
        if (!m_host) return 0;
        HWND host = m_host;
        // m_host is cleared before Add, so it is set again only if re-adding succeeds; after a
        // failure the tray counts as not added.
        m_host = nullptr;
        Add(host, "タスクトレイアイコン'%s'を再登録できませんでした！");
        return 1;
    }
    // The icon's callback carries its id in wParam and the mouse or balloon event in lParam.
    if (msg != CallbackMessage || !m_host || static_cast<UINT>(wParam) != m_id) return 0;
    POINT pt = {};
    ::GetCursorPos(&pt);
    switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONUP:
        ::SetForegroundWindow(m_host);
        OnClick(&pt);
        break;
    case WM_LBUTTONDBLCLK:
        ::SetForegroundWindow(m_host);
        OnDblClick(&pt);
        break;
    case WM_RBUTTONUP:
        ::SetForegroundWindow(m_host);
        OnRClick(&pt);
        break;
    case NIN_BALLOONTIMEOUT:
        OnBalloonTimeOut(&pt);
        // After a balloon ends, the stored icon and tip are sent again through Modify.
        Modify();
        break;
    case NIN_BALLOONUSERCLICK:
        ::SetForegroundWindow(m_host);
        OnBalloonClick(&pt);
        Modify();
        break;
    case NIN_BALLOONHIDE:
        Modify();
        break;
    default:
        break;
    }
    // Any callback for this icon counts as handled, including events that have no case.
    return 1;
}
