// COutDispV: a static control that hosts one STML engine, repaints it every 100 ms (so blink
// values animate), scrolls it, and tells its parent which link was clicked (WM_NOTIFY).
#pragma once
#include <windows.h>
#include "app/ui/CStmlDisp.h"
#include "winlib/CStatic.h"
#include "winlib/CWScroll.h"

class COutDispV : public CStatic
{
public:
    static constexpr int kRepaintTimer = 1;
    static constexpr int kRepaintMs = 100;

    // The notification sent for a link click: the header (the view's window, id 0, code 0) and
    // the link's target.
    struct LinkNotify {
        NMHDR header;
        const char* target;
    };

    COutDispV();
    ~COutDispV() override;

    void Init(HWND parent, int id) override;
    // 0 leaves the view without scroll bars; to be called before Init.
    void SetScrollBars(int on);
    void SetMaxLines(int lines);
    void SetTagChr(char tag);
    void SetWrapToWidth(int on);
    void SetLinkCursor(HCURSOR cursor);
    void SetCol(COLORREF text, COLORREF background);
    void SetGradBgCol(COLORREF top, COLORREF bottom);
    int AddBitmap(HBITMAP bitmap, int owned);
    // Appends to the engine and scrolls to the end; the format form builds at most 1023 characters.
    void AddText(const char* format, ...);
    void AddTextDir(const char* text);
    void SetViewFont(HFONT font, int owned);
    CStmlDisp& Engine() { return m_engine; }

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int OnPaint(CDc& dc) override;
    void OnSize(int kind, int width, int height) override;

    int GetScrollX() { return m_noScroll ? 0 : m_hScroll.GetPos(); }
    int GetScrollY() { return m_noScroll ? 0 : m_vScroll.GetPos(); }

protected:
    void Layout(bool toEnd);
    void Repaint();

    CStmlDisp m_engine;
    CWScroll m_hScroll;
    CWScroll m_vScroll;
    HFONT m_viewFont;
    int m_viewFontOwned;
    int m_wrapToWidth;
    int m_noScroll;
    HCURSOR m_linkCursor;
    int m_originX;
    int m_originY;
};
