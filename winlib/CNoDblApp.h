// Single-instance guard: a named mutex that tells whether another instance already runs.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"
#include "base/CString.h"

class GROVEWIN_API CNoDblApp
{
public:
    CNoDblApp();
    virtual ~CNoDblApp();
    // 1 when another instance holds the name (or the mutex can't be made), 0 when this one is first.
    virtual int Start(const CString& name);

    CNoDblApp(const CNoDblApp&) = delete;
    CNoDblApp& operator=(const CNoDblApp&) = delete;

private:
    HANDLE m_mutex;
};
