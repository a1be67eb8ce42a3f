// CColorDlg: every control shows the one colour held in m_col; a change from any control goes
// through Apply, which updates the others and tells the owner.
#include "winlib/CColorDlg.h"
#include "winlib/CColorMath.h"
#include "winlib/CDc.h"
#include "winlib/CWebColor.h"
#include "winlib/WinHelpers.h"
#include "winlib/resource.h"

namespace {

const int kRows = 4;
// The index of alpha in the row arrays and in m_col.
const int kAlpha = 3;
const int kTrackIds[kRows] = {IDC_COL_RTRACK, IDC_COL_GTRACK, IDC_COL_BTRACK, IDC_COL_ATRACK};
const int kEditIds[kRows] = {IDC_COL_REDIT, IDC_COL_GEDIT, IDC_COL_BEDIT, IDC_COL_AEDIT};
const int kSpinIds[kRows] = {IDC_COL_RSPIN, IDC_COL_GSPIN, IDC_COL_BSPIN, IDC_COL_ASPIN};
const int kBarIds[kRows] = {IDC_COL_RBAR, IDC_COL_GBAR, IDC_COL_BBAR, IDC_COL_ABAR};
const int kLabelIds[kRows] = {IDC_COL_RLABEL, IDC_COL_GLABEL, IDC_COL_BLABEL, IDC_COL_ALABEL};
// The alpha bar runs from the checkerboard's grey to the colour itself.
const COLORREF kTransparentShown = RGB(192, 192, 192);

// Packs the channels in COLORREF order, red low and alpha high. For example, {255, 0, 0, 128}
// gives 0x800000FF. Channels must be 0-255 or they spill into their neighbours.
COLORREF Pack(const int* c)
{
    return static_cast<COLORREF>(c[0] | (c[1] << 8) | (c[2] << 16)) | (static_cast<COLORREF>(c[3]) << 24);
}

int Clamp255(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

}  // namespace

// Opaque black: m_col and m_start start out as the same colour.
CColorDlg::CColorDlg() : m_withAlpha(0), m_col{0, 0, 0, 255}, m_start(0xFF000000), m_updating(0)
{
    // Without an owner, the template is still taken from the library's own module.
    CDlg::Init(IDD_COLOR, nullptr, CGetDLLInstance());
}

CColorDlg::CColorDlg(HWND owner, const CString& title, int withAlpha) : CColorDlg()
{
    Init(owner, title, withAlpha);
}

CColorDlg::~CColorDlg() {}

void CColorDlg::Init(HWND owner, const CString& title, int withAlpha)
{
    CDlg::Init(IDD_COLOR, owner, CGetDLLInstance());
    m_title = title;
    m_withAlpha = withAlpha;
}

void CColorDlg::SetColor(COLORREF colour)
{
    // The starting colour is kept apart from the edited one so that IdCancel can restore it.
    m_start = colour;
    m_col[0] = colour & 0xFF;
    m_col[1] = (colour >> 8) & 0xFF;
    m_col[2] = (colour >> 16) & 0xFF;
    m_col[3] = (colour >> 24) & 0xFF;
}

void CColorDlg::SetColor(int r, int g, int b, int a)
{
    int c[kRows] = {Clamp255(r), Clamp255(g), Clamp255(b), Clamp255(a)};
    SetColor(Pack(c));
}

COLORREF CColorDlg::GetColor() const
{
    return Pack(m_col);
}
int CColorDlg::GetColR() const
{
    return m_col[0];
}
int CColorDlg::GetColG() const
{
    return m_col[1];
}
int CColorDlg::GetColB() const
{
    return m_col[2];
}
int CColorDlg::GetColA() const
{
    return m_col[3];
}

BOOL CColorDlg::OnInitDialog()
{
    // An empty title leaves the template's caption in place.
    if (m_title.GetLength()) SetTextDir(m_title);
    for (int i = 0; i < kRows; ++i) {
        m_track[i].Init(m_hWnd, kTrackIds[i]);
        m_track[i].SetRange(0, 255);
        m_edit[i].Init(m_hWnd, kEditIds[i], kSpinIds[i]);
        m_edit[i].SetRange(0, 255);
        m_bar[i].Init(m_hWnd, kBarIds[i]);
    }
    m_preview.Init(m_hWnd, IDC_COL_PREVIEW);
    m_bright.Init(m_hWnd, IDC_COL_BRIGHT);
    m_bright.SetRange(0, 255);
    m_brightBar.Init(m_hWnd, IDC_COL_BRIGHTBAR);
    m_hue.Init(m_hWnd, IDC_COL_HUE);
    m_web.Init(m_hWnd, IDC_COL_WEB);
    ::SendMessageA(m_web, EM_LIMITTEXT, 9, 0);
    if (!m_withAlpha) {
        // Without alpha the row is not offered; the colour keeps the alpha it was given.
        m_track[kAlpha].Show(0);
        m_edit[kAlpha].Show(0);
        m_bar[kAlpha].Show(0);
        ::ShowWindow(::GetDlgItem(m_hWnd, kLabelIds[kAlpha]), SW_HIDE);
    }
    // A null source refreshes every control.
    ShowColour(nullptr);
    return TRUE;
}

void CColorDlg::ShowColour(HWND source)
{
    // While set, the notifications that these updates raise are ignored by OnCommand, Message and
    // Apply, so filling the controls never feeds back into a new colour.
    m_updating = 1;
    COLORREF colour = GetColor();
    for (int i = 0; i < kRows; ++i) {
        // The control the change came from is not rewritten, so text or a drag in progress there
        // is left alone.
        if (source != m_track[i]) m_track[i].SetPos(m_col[i]);
        if (source != m_edit[i]) m_edit[i].SetPos(m_col[i]);
        // Each channel's bar runs from 0 to 255 in that channel, with the others fixed. For red
        // with colour (10, 20, 30), the bar goes from (0, 20, 30) to (255, 20, 30).
        int low[kRows] = {m_col[0], m_col[1], m_col[2], 255}, high[kRows] = {m_col[0], m_col[1], m_col[2], 255};
        low[i] = 0;
        high[i] = 255;
        if (i == kAlpha)
            m_bar[i].SetColors(kTransparentShown, colour & 0xFFFFFF);
        else
            m_bar[i].SetColors(Pack(low) & 0xFFFFFF, Pack(high) & 0xFFFFFF);
        m_bar[i].SetPos(m_col[i]);
    }
    m_preview.SetColor(colour, m_withAlpha);
    int brightness = CGetColorBrightness(colour);
    // Brightness is the channel average, and the bar is redrawn in the new colour each time.
    if (source != m_bright) m_bright.SetPos(brightness);
    m_brightBar.SetColor(colour);
    m_brightBar.SetPos(brightness);
    if (source != m_web) m_web.SetTextDir(CGetWebColor(colour, m_withAlpha != 0));
    m_updating = 0;
}

void CColorDlg::SendColour(COLORREF colour)
{
    // lParam carries the full colour, alpha included.
    if (m_parent) ::SendMessageA(m_parent, CColorDlgChanged, 0, static_cast<LPARAM>(colour));
}

void CColorDlg::Apply(COLORREF colour, HWND source)
{
    // Changes raised while ShowColour fills the controls are dropped here.
    if (m_updating) return;
    m_col[0] = colour & 0xFF;
    m_col[1] = (colour >> 8) & 0xFF;
    m_col[2] = (colour >> 16) & 0xFF;
    m_col[3] = (colour >> 24) & 0xFF;
    ShowColour(source);
    SendColour(colour);
}

void CColorDlg::SetComponent(int index, int value, HWND source)
{
    int c[kRows] = {m_col[0], m_col[1], m_col[2], m_col[3]};
    // Only the one channel is replaced, clamped to 0-255; the other three keep their values.
    c[index] = Clamp255(value);
    Apply(Pack(c), source);
}

void CColorDlg::OnCommand(int id, int code)
{
    if (m_updating) return;
    int value = 0;
    for (int i = 0; i < kRows; ++i) {
        // The first control that matches handles the command; edits are checked before colour bars
        // on each row.
        if (m_edit[i].GetChange(id, code, &value)) return SetComponent(i, value, m_edit[i]);
        if (m_bar[i].GetChange(id, code, &value)) return SetComponent(i, value, m_bar[i]);
    }
    // Hue and web picks carry no alpha of their own, so the current alpha is kept.
    COLORREF alpha = static_cast<COLORREF>(m_col[kAlpha]) << 24;
    if (m_hue.GetChange(id, code, &value)) return Apply((static_cast<COLORREF>(value) & 0xFFFFFF) | alpha, m_hue);
    // CSetColorBrightness keeps the alpha byte of the colour it is given.
    if (m_brightBar.GetChange(id, code, &value)) return Apply(CSetColorBrightness(GetColor(), value), m_brightBar);
    if (id == IDC_COL_WEB && code == EN_CHANGE) {
        CString text = m_web.GetText();
        COLORREF colour = CGetColorFromWebColor(text, m_withAlpha != 0);
        // Half-typed text is no colour yet; "#01010101" is the one real colour with the same value.
        if (colour == CNoColor && text.StrICmp("#01010101") != 0) return;
        // Without the alpha row, any alpha in the typed text is replaced by the current one.
        if (!m_withAlpha) colour = (colour & 0xFFFFFF) | alpha;
        Apply(colour, m_web);
    }
}

BOOL CColorDlg::Message(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Track bars report through scroll messages, not WM_COMMAND, so they are matched here.
    if (!m_updating && (msg == WM_HSCROLL || msg == WM_VSCROLL)) {
        int value = 0;
        for (int i = 0; i < kRows; ++i) {
            if (m_track[i].GetChange(msg, wParam, lParam, &value)) {
                SetComponent(i, value, m_track[i]);
                return TRUE;
            }
        }
        if (m_bright.GetChange(msg, wParam, lParam, &value)) {
            Apply(CSetColorBrightness(GetColor(), value), m_bright);
            return TRUE;
        }
    }
    return CDlg::Message(msg, wParam, lParam);
}

void CColorDlg::IdOk()
{
    EndDialog(1);
}

void CColorDlg::IdCancel()
{
    // The owner is sent the starting colour again, so anything it changed while the dialog was
    // open goes back.
    SetColor(m_start);
    SendColour(m_start);
    EndDialog(0);
}
