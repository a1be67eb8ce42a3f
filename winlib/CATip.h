// Automatic tool tip: a tracking tip that shows its text when the mouse rests on a host window
// and hides when it leaves. The host's mouse messages reach it either by subclassing the host
// (a library-wide table maps hosts to their tips) or through ATip.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "base/CString.h"
#include "winlib/CCtl.h"
#include "winlib/CMouseEvent.h"

class GROVEWIN_API CATip : public CCtl
{
public:
    CATip();
    ~CATip() override;

    using CCtl::Init;
    // Creates the tip window owned by host; with subclass non-zero the host is subclassed so the
    // tip sees its mouse messages itself. 0 on success, -1 when the tip could not be made.
    virtual int Init(HWND host, int subclass, DWORD hoverTime);
    // The text shown on hover (formatted into 1024 bytes, cut at a whole character).
    void SetText(const char* format, ...) override;
    void SetTextDir(const char* text) override;
    CString GetText() const override;
    // For a host that is not subclassed: pass its mouse messages here.
    virtual void ATip(UINT msg, WPARAM wParam, LPARAM lParam);
    // Shows text at point (screen coordinates), or at the cursor when point is null.
    virtual void ShowTip(const char* text, POINT* point);
    virtual void HideTip();

    HWND GetHost() const { return m_host; }
    // How many subclassed hosts the library-wide table holds.
    static int GetHostCount();

    friend LRESULT CALLBACK CATipHostProc(HWND, UINT, WPARAM, LPARAM);

private:
    class Tracker : public CMouseEvent
    {
    public:
        explicit Tracker(CATip& tip) : m_tip(tip) {}
        void OnHover(void* value, POINT* point) override;
        void OnLeave(void* value) override;

    private:
        CATip& m_tip;
    };

    void ReleaseHost();
    void TipPosition(POINT* point) const;

    Tracker m_mouse;
    TTTOOLINFOA m_info;
    HWND m_host;
    WNDPROC m_hostProc;
    CString m_text;
    CString m_shown;
};

GROVEWIN_API LRESULT CALLBACK CATipHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
