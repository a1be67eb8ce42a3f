// CCGlimmer: the skinned push button of the program's pages. A bitmap body whose window region
// cuts the corners away, white caption with an optional "%N" icon, a pressed and a default look,
// its own enabled state, and a blue glow that fades in while the mouse is over it.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "base/CString.h"
#include "exbutton/Glimmer.h"
#include "winlib/CBtn.h"
#include "winlib/CMouseEvent.h"

class CADc;

class GLIMMER_API CCGlimmer : public CBtn
{
public:
    static constexpr int kGlowMax = 24;   // a full fade takes 24 ticks
    static constexpr int kGlowTimer = 0;  // timer identifier
    static constexpr int kGlowTickMs = 10;
    static constexpr int kEndWidth = 24;  // width of each end piece
    static constexpr COLORREF kOutside = RGB(255, 0, 255);

    CCGlimmer();
    ~CCGlimmer() override;

    void SetText(const char* format, ...) override;
    void SetTextDir(const char* text) override;
    CString GetText() const override;
    void Enable(int enable) override;
    int IsEnabled() override;
    void Init(HWND dialog, int id) override;
    LRESULT DefWndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int OnPaint(CDc& dc) override;
    void OnSize(int kind, int width, int height) override;
    void Create(HWND parent, int id, int isDefault, RECT* rect, DWORD style) override;
    using CBtn::SetImage;
    using CCtl::Create;
    // Icons for "%N" captions; with owned non-zero the button destroys the list with itself.
    virtual void SetImage(HIMAGELIST list, int owned);

    // Paints the picture OnPaint shows into a 32-bit context of the client size.
    int Render(CADc& picture);
    // The caption split into its icon number (-1 for none) and the text shown.
    static int SplitCaption(const char* caption, CString& shown);

    int GetGlow() const { return m_glow; }
    int IsHover() const { return m_hover; }
    int IsPressed() const { return m_pressed; }
    int IsDefaultButton() const { return m_isDefault; }
    int IsGlowTimerOn() const { return m_timerOn; }
    // The colour the glow layer is filled with at the current level.
    COLORREF GlowColour() const;

protected:
    void CreateWindowRgn();
    void PaintSkin(CDc& dc, int set, int width, int height, bool forRegion) const;
    void StartGlowTimer();
    void Redraw();

    CString m_caption;
    HIMAGELIST m_images;
    int m_imagesOwned;
    int m_isDefault;
    int m_glow;
    int m_paintedGlow;
    int m_hover;
    int m_pressed;
    int m_captured;
    int m_enabled;
    HBITMAP m_skin[12];
    HRGN m_region;  // our copy of the window's shape (the window owns the one it was given)
    CMouseEvent m_mouse;
    int m_timerOn;
};
