// Subclassed child controls: the control keeps its own procedure, the object sees every message first.
#pragma once
#include "winlib/CWnd.h"

class GROVEWIN_API CCtl : public CWnd
{
public:
    CCtl();
    ~CCtl() override;

    virtual void Init(HWND dialog, int id);
    virtual void Create(HWND control, int id);
    // The library's standard font, owned by the control object.
    virtual void SetDefFont();
    virtual int GetID() const;
    virtual LPARAM GetLPARAM() const;
    virtual LRESULT DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The control's own painting of the WM_PAINT being handled.
    virtual LRESULT DefWndPaint();
    virtual LRESULT OnCreate(CREATESTRUCTA* create);
    virtual LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void OnCommand(int id, int code);
    virtual void OnNotify(int id, NMHDR* header);
    // Non-zero when it painted; otherwise the control paints itself.
    virtual int OnPaint(CDc& dc);
    virtual void OnSize(int kind, int width, int height);
    virtual void OnDestroy();

    friend LRESULT CALLBACK CCtlSubClassProc(HWND, UINT, WPARAM, LPARAM);

protected:
    // Puts the control's own procedure back if ours is still installed.
    void Unsubclass();
    LRESULT CtlDispatch(UINT msg, WPARAM wParam, LPARAM lParam);

    WNDPROC m_prevProc;
    int m_id;
    HFONT m_defFont;
    UINT m_paintMsg;
    WPARAM m_paintWParam;
    LPARAM m_paintLParam;
    LPARAM m_lParam;
    // The control our procedure is installed on; kept apart from the handle so that a Detach
    // never leaves the control calling into an object that is gone.
    HWND m_subclassed;
};

GROVEWIN_API LRESULT CALLBACK CCtlSubClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
