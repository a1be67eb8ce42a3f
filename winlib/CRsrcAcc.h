// Read-only access to a raw resource of a module.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

class GROVEWIN_API CRsrcAcc
{
public:
    // A null instance means the application's current resource instance.
    explicit CRsrcAcc(HINSTANCE instance = nullptr);
    // 0 when found and loaded, -1 otherwise.
    int FindLoad(int id, const char* type);
    const void* GetPtr() const;
    int GetSize() const;

private:
    HINSTANCE m_instance;
    HRSRC m_found;
    HGLOBAL m_loaded;
};
