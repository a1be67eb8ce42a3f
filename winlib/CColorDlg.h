// The library's own colour dialog (template 107 of this module): red, green, blue and alpha as
// track bars, number fields and colour bars, a preview, a brightness bar, a hue field and a
// web-colour field. Every change is sent to the owner as CColorDlgChanged (0x81F4) with the
// colour in lParam; cancel sends the starting colour again and ends with 0, OK ends with 1.
#pragma once
#include "winlib/CDlg.h"
#include "winlib/CColCtl.h"
#include "winlib/CSpin.h"
#include "winlib/CTrack.h"
#include "base/CString.h"

const UINT CColorDlgChanged = WM_APP + 500;

class GROVEWIN_API CColorDlg : public CDlg
{
public:
    CColorDlg();
    CColorDlg(HWND owner, CString const& title, int withAlpha);
    ~CColorDlg() override;

    using CDlg::Init;
    // An empty title keeps the template's caption.
    void Init(HWND owner, CString const& title, int withAlpha);
    // The starting colour: red in the low byte, alpha in the high byte.
    void SetColor(COLORREF colour);
    void SetColor(int r, int g, int b, int a);
    COLORREF GetColor() const;
    int GetColR() const;
    int GetColG() const;
    int GetColB() const;
    int GetColA() const;

    BOOL OnInitDialog() override;
    void OnCommand(int id, int code) override;
    BOOL Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void IdOk() override;
    void IdCancel() override;

private:
    // Takes a new colour from the control source (null: none), shows it everywhere else and
    // tells the owner.
    void Apply(COLORREF colour, HWND source);
    void ShowColour(HWND source);
    void SendColour(COLORREF colour);
    void SetComponent(int index, int value, HWND source);

    CString m_title;
    int m_withAlpha;
    int m_col[4];
    COLORREF m_start;
    int m_updating;
    CTrack m_track[4];
    CSpinEdit m_edit[4];
    CGraColCtl m_bar[4];
    CColCtl m_preview;
    CTrack m_bright;
    CColWbGrCtl m_brightBar;
    CFullGraColCtl m_hue;
    CCtl m_web;
};
