// Static text and picture control; the icon or bitmap handed to it is owned by the object.
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CStatic : public CCtl
{
public:
    CStatic();
    ~CStatic() override;
    using CCtl::Create;
    // A "STATIC" with WS_CHILD | WS_VISIBLE | SS_NOTIFY plus style, in the standard font.
    virtual void Create(HWND parent, int id, RECT* rect, DWORD style);
    // For SS_ICON / SS_BITMAP controls; the previous owned picture is destroyed.
    virtual void SetIcon(HICON icon);
    virtual void SetBmp(HBITMAP bmp);

private:
    void ReleasePictures();
    HICON m_icon;
    HBITMAP m_bmp;
};
