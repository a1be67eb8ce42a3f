// Top-level windows with a window class of their own: single main window, MDI frame, MDI child.
#pragma once
#include "winlib/CWnd.h"

class CMenu;

class GROVEWIN_API CWindow : public CWnd
{
public:
    enum Kind { KindMain = 0, KindMDIFrame = 1, KindMDIChild = 2 };

    CWindow();
    ~CWindow() override;

    // Window and class creation; the handle, or null when the window could not be made.
    virtual HWND CreateMain(const char* className, const char* title, int iconId, int smallIconId, int menuId,
                            RECT* rect, int brush);
    virtual HWND CreateMDIMain(const char* className, const char* title, int iconId, int smallIconId, int menuId,
                               int childIconId, int childSmallIconId, int windowMenuIndex, RECT* rect, int brush,
                               int childBrush);
    virtual HWND CreateMDIChild(const char* title, RECT* rect);
    virtual LRESULT DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void Close();
    virtual void SetMenu(CMenu& menu);
    virtual CMenu* GetMenu() const;
    virtual LPARAM GetLPARAM() const;
    // Default frame painting of the WM_NCPAINT being handled.
    virtual LRESULT DefWndNcPaint();
    virtual LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCreate();
    virtual void OnCommand(int id, int code);
    virtual void OnNotify(int id, NMHDR* header);
    virtual void OnPaint(CDc& dc);
    // Non-zero when the frame was painted here and the default painting must be skipped.
    virtual int OnNcPaint(CDc& dc);
    virtual void OnSize(int kind, int width, int height);
    virtual void OnMove(POINT point);
    virtual void OnClose();
    virtual void OnDestroy();

    void Destroy() override;

    void OnSetInCreate();
    void OnSetInDestroy();
    int GetKind() const { return m_kind; }
    HWND GetMDIClient() const { return m_mdiClient; }

    friend LRESULT CALLBACK CWindowWndFunc(HWND, UINT, WPARAM, LPARAM);

protected:
    LRESULT WndDispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    HWND RegisterAndCreate(const char* className, const char* title, int iconId, int smallIconId, int menuId,
                           RECT* rect, int brush);

    CMenu* m_menu;
    int m_kind;
    HWND m_mdiClient;
    int m_windowMenuIndex;
    UINT m_ncMsg;
    WPARAM m_ncWParam;
    LPARAM m_ncLParam;
    LPARAM m_lParam;
};

// The window procedure of every class registered by CWindow.
GROVEWIN_API LRESULT CALLBACK CWindowWndFunc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
