// Self-drawn colour controls of the colour dialog: a swatch (CColCtl), a two-colour gradient bar
// (CGraColCtl), the hue field (CFullGraColCtl) and a brightness bar (CColWbGrCtl). Each wraps a
// static control (SS_NOTIFY, so it sees the mouse); a press or drag tells the parent with
// WM_COMMAND, code CColCtlChange, which GetChange recognises.
#pragma once
#include "winlib/CCtl.h"

const int CColCtlChange = 0x0F01;

class GROVEWIN_API CColCtl : public CCtl
{
public:
    CColCtl();
    using CCtl::Create;
    // A new static control at rect.
    virtual void Create(HWND parent, int id, RECT* rect);
    // The colour with alpha in the high byte; alpha is shown over a checkerboard when withAlpha.
    virtual void SetColor(COLORREF colour, int withAlpha = 0);
    virtual COLORREF GetColor() const;
    // Non-zero when a WM_COMMAND (id, code) is this control's change; value gets the picked value.
    virtual int GetChange(int id, int code, int* value) const;
    int OnPaint(CDc& dc) override;
    LRESULT Message(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    // The value under a client point; the base swatch has none (-1, nothing is sent).
    virtual int ValueAt(int x, int y, int width, int height) const;
    void Notify(int value);

    COLORREF m_colour;
    int m_withAlpha;
    int m_value;
};

// Columns (or rows) from one colour to another; the value is the position 0-255.
class GROVEWIN_API CGraColCtl : public CColCtl
{
public:
    CGraColCtl();
    virtual void SetColors(COLORREF from, COLORREF to, int horizontal = 1);
    // The marker position 0-255.
    virtual void SetPos(int position);
    virtual int GetPos() const;
    int OnPaint(CDc& dc) override;

protected:
    int ValueAt(int x, int y, int width, int height) const override;
    COLORREF m_from;
    COLORREF m_to;
    int m_horizontal;
};

// The hue field: hues left to right, full colour at the top fading to white at the bottom; the
// value is the colour picked (RGB).
class GROVEWIN_API CFullGraColCtl : public CColCtl
{
public:
    CFullGraColCtl();
    ~CFullGraColCtl() override;
    int OnPaint(CDc& dc) override;

protected:
    int ValueAt(int x, int y, int width, int height) const override;
    HBITMAP m_field;
    int m_fieldW;
    int m_fieldH;
};

// The current colour from brightness 0 (left) to 255 (right); the value is the brightness.
class GROVEWIN_API CColWbGrCtl : public CGraColCtl
{
public:
    int OnPaint(CDc& dc) override;
};
