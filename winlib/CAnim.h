// Animation control: an AVI clip from a resource or a file.
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CAnim : public CCtl
{
public:
    using CCtl::Create;
    virtual void Create(HWND parent, int id, RECT* rect, DWORD style);
    // An "AVI" resource of the current resource instance; non-zero on success.
    virtual int SetAnim(int resourceId);
    virtual int SetAnim(const char* file);
    // repeat -1 plays until Stop; from/to are frame numbers (to -1: the last frame).
    virtual int Play(int from, int to, int repeat);
    virtual void Stop();
};
