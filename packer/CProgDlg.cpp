// CProgDlg: binds the pack and unpack engines' progress reports to dialog 131.
#include "packer/CProgDlg.h"
#include <commctrl.h>
#include "packer/resource.h"

namespace {

// Posted by the worker with its result in wParam.
constexpr UINT kWorkDone = WM_APP + 1;
// Each update is a message to another thread; the text line follows at this pace at most.
constexpr DWORD kTextIntervalMs = 50;
const wchar_t kCaption[] = L"\u9032\u6357";

// The dialog and its controls are 8-bit windows: text sent to them passes through the system code
// page, which turns names outside it into question marks. The default procedure's wide form
// stores the text as it is.
void SetTextW(HWND hwnd, const wchar_t* text)
{
    ::DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    ::InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

CProgDlg::CProgDlg(Work work) : CDlg(IDD_PROGRESS, nullptr, ::GetModuleHandleA(nullptr)), m_work(std::move(work)) {}

CProgDlg::~CProgDlg()
{
    if (m_worker.joinable()) m_worker.join();
}

int CProgDlg::Run()
{
    INT_PTR result = DoModal();
    if (m_worker.joinable()) {
        m_worker.join();
        return static_cast<int>(result);
    }
    CSilentProgress silent;
    return m_work(silent);
}

BOOL CProgDlg::OnInitDialog()
{
    SetTextW(m_hWnd, kCaption);
    RECT box;
    ::GetWindowRect(m_hWnd, &box);
    int width = box.right - box.left, height = box.bottom - box.top;
    ::SetWindowPos(m_hWnd, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::SendDlgItemMessageA(m_hWnd, IDC_PROGRESS_BAR, PBM_SETRANGE32, 0, 100);
    HWND self = m_hWnd;
    m_worker = std::thread([this, self] {
        int result = m_work(*this);
        ::PostMessageA(self, kWorkDone, static_cast<WPARAM>(result), 0);
    });
    return TRUE;
}

BOOL CProgDlg::Message(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != kWorkDone) return FALSE;
    EndDialog(static_cast<int>(wParam));
    return TRUE;
}

// The work always runs to its end: neither OK, Cancel nor Escape closes the dialog.
void CProgDlg::IdOk() {}
void CProgDlg::IdCancel() {}

void CProgDlg::SetMessage(const std::wstring& text)
{
    DWORD now = ::GetTickCount();
    if (m_textShown && now - m_lastText < kTextIntervalMs) return;
    m_textShown = true;
    m_lastText = now;
    SetTextW(::GetDlgItem(m_hWnd, IDC_PROGRESS_TEXT), text.c_str());
}

void CProgDlg::SetPercent(int percent)
{
    if (percent == m_percent) return;
    m_percent = percent;
    // Posted: the worker does not wait for the dialog's thread to take it.
    ::PostMessageA(::GetDlgItem(m_hWnd, IDC_PROGRESS_BAR), PBM_SETPOS, static_cast<WPARAM>(percent), 0);
}
