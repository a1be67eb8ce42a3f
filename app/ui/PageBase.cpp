#include "app/ui/PageBase.h"

#include <vector>

#include "app/res/resource.h"
#include "winlib/CDc.h"
#include "winlib/WinHelpers.h"

CString FxPage::ItemText(int id)
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    const int n = item ? GetWindowTextLengthA(item) : 0;
    std::vector<char> buf(static_cast<size_t>(n) + 2, '\0');
    if (item) GetWindowTextA(item, buf.data(), n + 1);
    return CString(buf.data());
}

// Unchanged texts are not set again: a new caption repaints the control and whatever shows
// through it, and the pages set every field on each selection change.
void FxPage::SetItemText(int id, const char* text)
{
    if (!text) text = "";
    if (ItemText(id) == text) return;
    SetDlgItemTextA(m_hWnd, id, text);
}

// A skinned button keeps its enabled state itself (its window stays enabled), so the state goes
// through the control's object when it has one.
void FxPage::EnableItem(int id, bool enable)
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) return;
    // Every selection change sets the states again; a skinned button repaints on each call, so
    // only real changes reach it.
    if (CWnd* object = CWnd::SearchList(item)) {
        if ((object->IsEnabled() != 0) != enable) object->Enable(enable ? 1 : 0);
    } else {
        EnableWindow(item, enable ? TRUE : FALSE);
    }
}

bool FxPage::IsItemEnabled(int id)
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item) return false;
    if (CWnd* object = CWnd::SearchList(item)) return object->IsEnabled() != 0;
    return IsWindowEnabled(item) != 0;
}

void FxPage::AttachButton(CCGlimmer& button, int id)
{
    button.Init(m_hWnd, id);
    // The page's own font: the library's standard font names a Japanese face that a
    // non-Japanese system may lack.
    if (HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0))) button.SetFont(font);
    HIMAGELIST strip = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 12, 0);
    if (HBITMAP bitmap = CLoadBitmap(IDB_BUTTONS)) {
        ImageList_AddMasked(strip, bitmap, 0xFF00FF);
        DeleteObject(bitmap);
    }
    button.SetImage(strip, 1);
}

void FxPage::AttachTip(CATip& tip, int id, const char* text)
{
    if (HWND control = ::GetDlgItem(m_hWnd, id)) {
        tip.Init(control, 1, 50);
        tip.SetTextDir(text);
    }
}

void FxPage::EraseWithGradient(HDC hdc, COLORREF top, COLORREF bottom)
{
    RECT r = {};
    ::GetClientRect(m_hWnd, &r);
    CDc dc(hdc);
    dc.Gradation(0, 0, r.right, r.bottom, top, bottom, 0);
}
