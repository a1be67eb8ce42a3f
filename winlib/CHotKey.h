// A system-wide hot key registered for a window.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

class GROVEWIN_API CHotKey
{
public:
    CHotKey();
    virtual ~CHotKey();
    // modifiers: MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN. 0 on success, -1 when the key is taken.
    virtual int Init(HWND window, int id, UINT modifiers, UINT virtualKey);
    virtual void Remove();
    // Whether a message is this hot key's WM_HOTKEY.
    virtual int GetHotKey(UINT msg, WPARAM wParam) const;

    CHotKey(const CHotKey&) = delete;
    CHotKey& operator=(const CHotKey&) = delete;

protected:
    HWND m_hWnd;
    int m_id;
};
