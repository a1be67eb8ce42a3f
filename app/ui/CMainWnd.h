// The main window: a fixed-size frame drawn by the program around the two pages, the caption
// icon's menu, the remembered position, and the receiver of the crash report.
#pragma once
#include "app/ui/CFileEDlg.h"
#include "app/ui/CSetDlg.h"
#include "app/ui/TraceLauncher.h"
#include "winlib/CWindow.h"
#include "winlib/GdiOwner.h"

class CMainWnd : public CWindow
{
public:
    CMainWnd();
    ~CMainWnd() override;

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCreate() override;
    void OnCommand(int id, int code) override;
    void OnNotify(int id, NMHDR* header) override;
    void OnPaint(CDc& dc) override;
    int OnNcPaint(CDc& dc) override;
    void OnSize(int kind, int width, int height) override;
    void OnClose() override;
    void OnDestroy() override;

    CFileEDlg& FilePage() { return m_filePage; }
    CSetDlg& ExtPage() { return m_extPage; }
    int FixedWidth() const { return m_fixedWidth; }
    int FixedHeight() const { return m_fixedHeight; }
    // Where the crash report goes; the program's trace tool unless a test sets another.
    void SetTraceLauncher(TraceLauncher* launcher) { m_trace = launcher; }
    // The caption menu (101 or 102) at a screen point; returns once it is closed.
    void ShowCaptionMenu(POINT screen);
    void ShowAbout(HWND parent);

private:
    LRESULT OnNcHitTest(LPARAM lParam);
    LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);

    CFileEDlg m_filePage;
    CSetDlg m_extPage;
    int m_active = 0;
    int m_fixedWidth = 0;
    int m_fixedHeight = 0;
    gdi::Font m_font;
    TraceLauncher m_defaultTrace;
    TraceLauncher* m_trace = nullptr;
};
