// CExLabel: the pages' heading label. Self-drawn (a dark bar, a shadowed white caption and a
// two-tone underline) with a window region that leaves out everything else.
#pragma once
#include <windows.h>
#include "base/CString.h"
#include "winlib/CStatic.h"

class CADc;

class CExLabel : public CStatic
{
public:
    static constexpr COLORREF kKey = RGB(255, 0, 255);  // the picture's "not part of the label"

    CExLabel();
    ~CExLabel() override;

    // Takes over the parent's static control and its caption.
    void Init(HWND parent, int id) override;
    void SetText(const char* format, ...) override;
    void SetTextDir(const char* text) override;
    CString GetText() const override;

    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int OnPaint(CDc& dc) override;
    void OnSize(int kind, int width, int height) override;

    // Paints the label's picture (key colour where it is not) at the window's size.
    int Render(CADc& picture);

protected:
    void BuildRegion();

    CString m_caption;
    HRGN m_region;  // our copy; the window owns the one it was given
};
