// Self-drawn icon button: an icon for the normal and one for the checked (or pressed) state,
// a hit size, and a check state that a toggle button keeps between clicks. A click sends the
// parent WM_COMMAND (id, BN_CLICKED).
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CIconBtn : public CCtl
{
public:
    CIconBtn();
    ~CIconBtn() override;
    using CCtl::Create;
    virtual void Create(HWND parent, int id, RECT* rect, int toggle);
    // Both icons are owned; the previous ones are destroyed.
    virtual void SetIcon(HICON checked, HICON normal);
    // The part of the control (from its top-left corner) that takes clicks; 0 means all of it.
    virtual void SetHitSize(int width, int height);
    virtual void SetCheck(int checked);
    virtual int GetCheck() const;
    virtual int GetClick(int id) const;
    int OnPaint(CDc& dc) override;
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int Hit(LPARAM lParam) const;
    void Release();
    HICON m_checkedIcon;
    HICON m_normalIcon;
    int m_toggle;
    int m_checked;
    int m_pressed;
    int m_hitW;
    int m_hitH;
};
