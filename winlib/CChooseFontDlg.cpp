// CChooseFontDlg: the record points at the object's own LOGFONTA, set just before the dialog runs.
#include "winlib/CChooseFontDlg.h"
#include <cstring>
#include "winlib/LogFontConv.h"

CChooseFontDlg::CChooseFontDlg(HWND owner, int effects) : m_cf(), m_font()
{
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        m_font = metrics.lfMenuFont;
    } else {
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_font, &m_font);
    }
    m_cf.lStructSize = sizeof m_cf;
    m_cf.hwndOwner = owner;
    m_cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | ((effects & 1) ? CF_EFFECTS : 0);
    m_cf.nFontType = SCREEN_FONTTYPE;
}

CChooseFontDlg::~CChooseFontDlg() {}

void CChooseFontDlg::SetInitFont(const SWFont* font)
{
    if (font) GroveLogFontFromSWFont(*font, &m_font);
}

void CChooseFontDlg::SetInitColor(COLORREF colour)
{
    m_cf.rgbColors = colour;
}

int CChooseFontDlg::DoModal()
{
    // The dialog writes its record while the user browses: a copy keeps the font on cancel.
    LOGFONTA edited = m_font;
    CHOOSEFONTA record = m_cf;
    record.lpLogFont = &edited;
    int result = ::ChooseFontA(&record);
    if (result) {
        m_font = edited;
        m_cf.rgbColors = record.rgbColors;
    }
    return result;
}

void CChooseFontDlg::GetFont(SWFont* font) const
{
    if (font) GroveSWFontFromLogFont(m_font, font);
}

COLORREF CChooseFontDlg::GetColor() const
{
    return m_cf.rgbColors;
}
