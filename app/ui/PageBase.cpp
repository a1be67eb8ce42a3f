#include "app/ui/PageBase.h"

#include <cctype>
#include <vector>

#include "winlib/CDc.h"

CString FxPage::ItemText(int id)
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    const int n = item ? GetWindowTextLengthA(item) : 0;
    std::vector<char> buf(static_cast<size_t>(n) + 2, '\0');
    if (item)
        GetWindowTextA(item, buf.data(), n + 1);
    return CString(buf.data());
}

void FxPage::SetItemText(int id, const char* text) { SetDlgItemTextA(m_hWnd, id, text ? text : ""); }

void FxPage::EnableItem(int id, bool enable)
{
    if (HWND item = ::GetDlgItem(m_hWnd, id))
        EnableWindow(item, enable ? TRUE : FALSE);
}

bool FxPage::IsItemEnabled(int id)
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    return item && IsWindowEnabled(item);
}

void FxPage::EraseWithGradient(HDC hdc, COLORREF top, COLORREF bottom)
{
    RECT r = {};
    ::GetClientRect(m_hWnd, &r);
    CDc dc(hdc);
    dc.Gradation(0, 0, r.right, r.bottom, top, bottom, 0);
}

void FxPage::StripImagePrefix(int id)
{
    SetItemText(id, FxCaptionWithoutImage(ItemText(id)));
}

CString FxCaptionWithoutImage(const char* caption)
{
    if (caption && caption[0] == '%' && std::isdigit(static_cast<unsigned char>(caption[1]))) {
        const char* p = caption + 1;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        return CString(p);
    }
    return CString(caption ? caption : "");
}
