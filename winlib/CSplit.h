// A splitter: lays out pane windows one after another in an area of a host window, with a
// 4-pixel bar after each pane but the last that the user drags to move the boundary.
#pragma once
#include <windows.h>
#include "base/List.h"
#include "winlib/GroveWin.h"

class GROVEWIN_API CSplit
{
public:
    // One pane: its window and the coordinate where it ends (its bar included), from the area's
    // origin. The last pane's end is not used: it takes the rest.
    struct Node {
        HWND wnd;
        int end;
    };

    CSplit();
    virtual ~CSplit();
    // stacked non-zero: panes from top to bottom; 0: side by side.
    virtual void Init(HWND host, int stacked);
    virtual void AddWnd(HWND pane, int end);
    // The ends of all panes but the last.
    virtual void SetWndSize(int* ends);
    virtual void GetWndSize(int* ends);
    // The host's mouse and cursor messages; 1 when it used one.
    virtual int Split(UINT msg, WPARAM wParam, LPARAM lParam);
    // Lays out in the area; nothing without a host or for the WM_SIZE kinds 1 and 2.
    virtual void SplitSize(int kind, int x, int y, int width, int height);
    virtual void SplitSize(int kind, int width, int height);

    int GetCount() const { return m_panes.GetCount(); }
    int IsDragging() const { return m_dragging; }
    // The drag line's place while dragging.
    int GetDragPos() const { return m_line; }

    CSplit(const CSplit&) = delete;
    CSplit& operator=(const CSplit&) = delete;

protected:
    void Layout();
    int Along(LPARAM lParam) const;
    int Extent() const;
    void DrawLine(int end);
    void CancelDrag();

    HWND m_host;
    int m_stacked;
    List<Node> m_panes;
    int m_dragging;
    int m_grab;
    int m_index;
    int m_line;
    int m_x;
    int m_y;
    int m_width;
    int m_height;
};
