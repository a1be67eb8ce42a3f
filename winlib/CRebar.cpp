// CRebar: rebar bands as plain calls.
#include "winlib/CRebar.h"
#include <commctrl.h>
#include "winlib/CTool.h"
#include "winlib/ControlCreate.h"

void CRebar::Create(HWND parent, int id, DWORD style)
{
    // These styles are always applied, and the caller's style is ORed onto them; RBS_VARHEIGHT
    // lets each row take the height of its own bands.
    DWORD base =
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_VARHEIGHT | RBS_BANDBORDERS | CCS_NODIVIDER;
    CCtl::Create(GroveCreateChild(WS_EX_TOOLWINDOW, REBARCLASSNAMEA, base | style, parent, id, nullptr), id);
}

int CRebar::AddBand(UINT bandId, HWND child, const char* text, int width, int minHeight, int newLine)
{
    REBARBANDINFOA band = {};
    band.cbSize = sizeof band;
    // RBBIM_TEXT is set only when there is text, so a null text gives a band without a label.
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | (text ? RBBIM_TEXT : 0);
    // RBBS_BREAK makes the band start a new row.
    band.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS | (newLine ? RBBS_BREAK : 0);
    band.lpText = const_cast<char*>(text);
    band.hwndChild = child;
    // A minimum width of 0 lets the band shrink fully; only its height has a floor.
    band.cxMinChild = 0;
    band.cyMinChild = minHeight;
    band.cx = width;
    band.wID = bandId;
    // Index -1 appends the band at the end; RB_INSERTBANDA answers nonzero on success.
    return ::SendMessageA(m_hWnd, RB_INSERTBANDA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)) ? 1 : 0;
}

int CRebar::AddToolBand(UINT bandId, CTool& tool, int width, int newLine)
{
    // The rebar must be the tool bar's parent before it can hold it as a band child.
    if (tool.IsValid()) ::SetParent(tool, m_hWnd);
    // The tool bar's current height becomes the band's minimum height.
    return AddBand(bandId, tool, nullptr, width, tool.GetHeight(), newLine);
}

int CRebar::GetBandCount() const
{
    return static_cast<int>(::SendMessageA(m_hWnd, RB_GETBANDCOUNT, 0, 0));
}

int CRebar::GetBandPos(BPos* positions, int count) const
{
    int n = GetBandCount();
    int filled = 0;
    // Stops after count records; a null positions array gives 0.
    for (int i = 0; i < n && filled < count && positions; ++i) {
        REBARBANDINFOA band = {};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_ID | RBBIM_SIZE | RBBIM_STYLE;
        // A band whose information can't be read is skipped, so the records then no longer match
        // band indexes.
        if (!::SendMessageA(m_hWnd, RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&band))) continue;
        positions[filled].id = band.wID;
        positions[filled].width = static_cast<int>(band.cx);
        positions[filled].newLine = (band.fStyle & RBBS_BREAK) ? 1 : 0;
        ++filled;
    }
    return filled;
}

void CRebar::SetBandPos(const BPos* positions, int count)
{
    // The record's array index is the band's target slot. Bands A, B, C with records C, A, B: C
    // moves from 2 to 0 giving C, A, B, after which A and B are already at 1 and 2.
    for (int target = 0; positions && target < count; ++target) {
        int from = static_cast<int>(::SendMessageA(m_hWnd, RB_IDTOINDEX, positions[target].id, 0));
        // An identifier no band has is skipped, and its slot is left to whatever band is there.
        if (from < 0) continue;
        if (from != target) ::SendMessageA(m_hWnd, RB_MOVEBAND, from, target);
        REBARBANDINFOA band = {};
        band.cbSize = sizeof band;
        // The current style is read first so that only the break bit changes and the other style
        // bits stay.
        band.fMask = RBBIM_STYLE;
        ::SendMessageA(m_hWnd, RB_GETBANDINFOA, target, reinterpret_cast<LPARAM>(&band));
        band.fMask = RBBIM_STYLE | RBBIM_SIZE;
        band.fStyle = positions[target].newLine ? (band.fStyle | RBBS_BREAK) : (band.fStyle & ~RBBS_BREAK);
        band.cx = static_cast<UINT>(positions[target].width);
        ::SendMessageA(m_hWnd, RB_SETBANDINFOA, target, reinterpret_cast<LPARAM>(&band));
    }
}

int CRebar::GetHeight() const
{
    // RB_GETBARHEIGHT gives the height of all rows together.
    return static_cast<int>(::SendMessageA(m_hWnd, RB_GETBARHEIGHT, 0, 0));
}
