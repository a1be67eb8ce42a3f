// CWScroll, CWFLScroll and CSetScrollRanges: positions, ranges and scroll messages of a
// window's own scroll bars.
#include "winlib/CWScroll.h"
#include "winlib/ScrollStep.h"
#include <windows.h>
#include <commctrl.h>
#include "winlib/CWnd.h"

namespace {

// The flat scroll bar functions are looked up at run time: the import library of the tool chain
// does not name them. Missing ones fall back to the standard scroll bar calls.
struct FlatSB {
    typedef BOOL(WINAPI* InitProc)(HWND);
    typedef int(WINAPI* SetInfoProc)(HWND, int, LPSCROLLINFO, BOOL);
    typedef BOOL(WINAPI* GetInfoProc)(HWND, int, LPSCROLLINFO);
    typedef int(WINAPI* SetPosProc)(HWND, int, int, BOOL);
    typedef BOOL(WINAPI* ShowProc)(HWND, int, BOOL);
    typedef BOOL(WINAPI* EnableProc)(HWND, int, UINT);
    // Null when the export is not found; each caller tests the pointer it needs before calling it,
    // and takes the standard scroll bar call when it is null.
    InitProc init;
    SetInfoProc setInfo;
    GetInfoProc getInfo;
    SetPosProc setPos;
    ShowProc show;
    EnableProc enable;

    FlatSB()
    {
        // GetModuleHandleA neither loads the library nor adds a reference, so if comctl32 is not
        // already loaded in the process every pointer stays null.
        HMODULE module = ::GetModuleHandleA("comctl32.dll");
        init = reinterpret_cast<InitProc>(Find(module, "InitializeFlatSB"));
        setInfo = reinterpret_cast<SetInfoProc>(Find(module, "FlatSB_SetScrollInfo"));
        getInfo = reinterpret_cast<GetInfoProc>(Find(module, "FlatSB_GetScrollInfo"));
        setPos = reinterpret_cast<SetPosProc>(Find(module, "FlatSB_SetScrollPos"));
        show = reinterpret_cast<ShowProc>(Find(module, "FlatSB_ShowScrollBar"));
        enable = reinterpret_cast<EnableProc>(Find(module, "FlatSB_EnableScrollBar"));
    }
    static void* Find(HMODULE module, const char* name)
    {
        return module ? reinterpret_cast<void*>(::GetProcAddress(module, name)) : nullptr;
    }
};

const FlatSB& Flat()
{
    // Built on the first call from any scroll object, so the lookups run once per process; C++11
    // makes this initialisation thread-safe.
    static FlatSB table;
    return table;
}

}  // namespace

// m_hWnd stays null until Init, and most methods return at once until then; m_flat is 0 here and
// only CWFLScroll sets it.
CWScroll::CWScroll() : m_hWnd(nullptr), m_min(0), m_max(0), m_page(0), m_pos(0), m_bar(SB_HORZ), m_shown(0), m_flat(0)
{}

CWScroll::~CWScroll() {}

// Init and SetRang keep m_max >= m_min, so the result lies in min ... max; with min 0 and max 40,
// 55 gives 40 and -3 gives 0.
int CWScroll::Clamp(int pos) const
{
    if (pos > m_max) pos = m_max;
    if (pos < m_min) pos = m_min;
    return pos;
}

void CWScroll::Apply(int redraw)
{
    if (!m_hWnd) return;
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = m_min;
    // Windows' largest position is nMax - nPage + 1. With min 0, max 340 and page 160, nMax is 499
    // and the largest position is 499 - 160 + 1 = 340 = m_max. With no page, nMax is m_max.
    info.nMax = m_max + (m_page > 0 ? m_page - 1 : 0);
    // A negative page is sent as 0.
    info.nPage = static_cast<UINT>(m_page > 0 ? m_page : 0);
    info.nPos = m_pos;
    if (m_flat && Flat().setInfo)
        Flat().setInfo(m_hWnd, m_bar, &info, redraw);
    else
        ::SetScrollInfo(m_hWnd, m_bar, &info, redraw);
}

int CWScroll::TrackPos() const
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    BOOL ok = m_flat && Flat().getInfo ? Flat().getInfo(m_hWnd, m_bar, &info) : ::GetScrollInfo(m_hWnd, m_bar, &info);
    // nTrackPos is the thumb position during a drag; if the query fails, the stored position is
    // used.
    return ok ? info.nTrackPos : m_pos;
}

void CWScroll::ShowBar(int shown)
{
    if (m_flat && Flat().show)
        Flat().show(m_hWnd, m_bar, shown ? TRUE : FALSE);
    else
        ::ShowScrollBar(m_hWnd, m_bar, shown ? TRUE : FALSE);
}

void CWScroll::Init(HWND window, int vertical, int min, int max, int page, int pos)
{
    m_hWnd = window;
    // The window and bar are stored before Apply, so the first SCROLLINFO goes to the right bar.
    m_bar = vertical ? SB_VERT : SB_HORZ;
    m_min = min;
    // A max below min collapses the range to one position: min 10 and max 5 give max 10.
    m_max = max < min ? min : max;
    m_page = page;
    m_pos = Clamp(pos);
    Apply(TRUE);
}

void CWScroll::SetRang(int min, int max, int page)
{
    m_min = min;
    m_max = max < min ? min : max;
    m_page = page;
    // The current position is kept inside the new range: position 300 with a new max of 200
    // becomes 200, and Apply sends it together with the range.
    m_pos = Clamp(m_pos);
    Apply(TRUE);
}

void CWScroll::SetPos(int pos)
{
    pos = Clamp(pos);
    // An unchanged position leaves the bar alone.
    if (pos == m_pos) return;
    // The position is stored even before Init, but GetPos reports 0 until a window is set.
    m_pos = pos;
    if (!m_hWnd) return;
    if (m_flat && Flat().setPos)
        Flat().setPos(m_hWnd, m_bar, m_pos, TRUE);
    else
        ::SetScrollPos(m_hWnd, m_bar, m_pos, TRUE);
}

int CWScroll::GetPos() const
{
    return m_hWnd ? m_pos : 0;
}

void CWScroll::Show(int shown)
{
    if (!m_hWnd) return;
    // Hiding first makes a bar that is already shown draw itself again.
    if (shown && !m_flat) ShowBar(0);
    ShowBar(shown);
    // m_shown records only calls made through this method; IsShow does not ask the window.
    m_shown = shown ? 1 : 0;
}

int CWScroll::IsShow() const
{
    return m_shown;
}

void CWScroll::Enable(int enabled)
{
    if (!m_hWnd) return;
    UINT arrows = enabled ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
    if (m_flat && Flat().enable)
        Flat().enable(m_hWnd, m_bar, arrows);
    else
        ::EnableScrollBar(m_hWnd, m_bar, arrows);
}

int CWScroll::GetChange(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // For a scroll-bar control, lParam carries the control's handle. A zero lParam means the
    // message is about the window's own bar.
    if (!m_hWnd || lParam != 0) return 0;
    if (!((msg == WM_HSCROLL && m_bar == SB_HORZ) || (msg == WM_VSCROLL && m_bar == SB_VERT))) return 0;
    int pos = m_pos;
    // pos starts at the current position. A zero answer from the step function reports no change
    // and leaves the bar untouched.
    if (!GroveScrollStep(
            LOWORD(wParam), m_pos, m_page, [this] { return TrackPos(); }, &pos))
        return 0;
    // The step's result is clamped again, and a result equal to the current position returns 0
    // without a redraw.
    pos = Clamp(pos);
    if (pos == m_pos) return 0;
    SetPos(pos);
    return 1;
}

CWFLScroll::CWFLScroll()
{
    // The base constructor has just set m_flat to 0.
    m_flat = 1;
}

void CWFLScroll::Init(HWND window, int vertical, int min, int max, int page, int pos)
{
    // The flat bars are initialised on the window before the base Init applies range and position
    // through the flat calls.
    if (window && Flat().init) Flat().init(window);
    CWScroll::Init(window, vertical, min, max, page, pos);
}

namespace {
// One flag serves every window, so while any call runs, a call for a different window also returns
// 0.
bool g_sizingScrollRanges = false;
}

int CSetScrollRanges(CWnd* window, CWScroll& horizontal, CWScroll& vertical, int contentWidth, int contentHeight, int)
{
    if (g_sizingScrollRanges || !window) return 0;
    g_sizingScrollRanges = true;
    int result = 0;
    // A bar that appears takes room from the other direction, so a second pass settles both.
    for (int pass = 0; pass < 2; ++pass) {
        // Only the second pass's bits are returned.
        result = 0;
        int width = 0, height = 0;
        // The client size is read again before each direction, because showing or hiding the other
        // bar changes it.
        window->GetClientRect(nullptr, nullptr, &width, &height);
        if (width < contentWidth) {
            // With page 160, Apply sets nMax to content - client + 159, so the largest position
            // shows the content's far edge.
            horizontal.SetRang(0, contentWidth - width, 160);
            if (!horizontal.IsShow()) horizontal.Show(1);
        } else {
            horizontal.SetPos(0);
            // On the first pass the bar is hidden even when IsShow says it is hidden, because
            // m_shown may not match the real bar. On the second pass, only a bar this object
            // showed is hidden.
            if (horizontal.IsShow() || pass == 0) horizontal.Show(0);
            result |= 1;
        }
        window->GetClientRect(nullptr, nullptr, &width, &height);
        if (height < contentHeight) {
            vertical.SetRang(0, contentHeight - height, 160);
            if (!vertical.IsShow()) vertical.Show(1);
        } else {
            vertical.SetPos(0);
            if (vertical.IsShow() || pass == 0) vertical.Show(0);
            result |= 2;
        }
    }
    // The flag is cleared on the only way out, so later calls run again.
    g_sizingScrollRanges = false;
    return result;
}
