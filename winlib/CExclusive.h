// The library-wide lock that client code takes with Enter/Leave around work shared with threads.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"

class GROVEWIN_API IExclusiveOperation
{
public:
    virtual void Enter() = 0;
    virtual void Leave() = 0;

protected:
    ~IExclusiveOperation() = default;
};

class GROVEWIN_API CCriticalSection : public IExclusiveOperation
{
public:
    CCriticalSection();
    virtual ~CCriticalSection();
    void Enter() override;
    void Leave() override;

    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

private:
    CRITICAL_SECTION m_cs;
};

GROVEWIN_API void Enter();
GROVEWIN_API void Leave();
// Replaces the lock Enter/Leave use (the caller keeps ownership); null puts the library's own back.
GROVEWIN_API void CRegiserDefExclusiveOperation(IExclusiveOperation* operation);
