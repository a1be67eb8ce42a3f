// Push button wrapper; the bitmap or icon handed to it is owned by the object.
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CBtn : public CCtl
{
public:
    CBtn();
    ~CBtn() override;
    using CCtl::Create;
    // A "BUTTON" with WS_CHILD | WS_VISIBLE | WS_TABSTOP (BS_DEFPUSHBUTTON when isDefault) plus
    // style, in the standard font.
    virtual void Create(HWND parent, int id, int isDefault, RECT* rect, DWORD style);
    virtual void SetImage(HBITMAP bmp);
    virtual void SetImage(HICON icon);
    // Whether a WM_COMMAND identifier is this button's.
    virtual int GetClick(int id) const;

private:
    void ReleaseImages();
    HBITMAP m_bmp;
    HICON m_icon;
};
