// Status bar: parts, simple mode and texts.
#pragma once
#include "winlib/CCtl.h"

class GROVEWIN_API CStat : public CCtl
{
public:
    using CCtl::Create;
    // A status bar at the bottom of parent (with a size grip when style has SBARS_SIZEGRIP).
    virtual void Create(HWND parent, int id, DWORD style);
    // count parts; rights[i] is the right edge of part i (-1: to the end).
    virtual void SetParts(int count, int* rights);
    virtual int GetParts() const;
    // The formatted text of a part (1024-byte buffer); part 255 is the simple-mode text.
    virtual void SetText(int part, const char* format, ...);
    virtual void SetSimple(int simple);
    virtual int GetHeight() const;
    // Lets the bar follow its parent's new size (call from the parent's WM_SIZE).
    virtual void Resize();
};
