// The library-wide lock behind Enter/Leave and its default critical section.
#include "winlib/CExclusive.h"

namespace {

// Built when the library is loaded, before any client can call Enter.
CCriticalSection g_defaultLock;
IExclusiveOperation* g_lock = &g_defaultLock;

}  // namespace

CCriticalSection::CCriticalSection()
{
    ::InitializeCriticalSection(&m_cs);
}
CCriticalSection::~CCriticalSection()
{
    ::DeleteCriticalSection(&m_cs);
}
void CCriticalSection::Enter()
{
    ::EnterCriticalSection(&m_cs);
}
void CCriticalSection::Leave()
{
    ::LeaveCriticalSection(&m_cs);
}

void Enter()
{
    g_lock->Enter();
}
void Leave()
{
    g_lock->Leave();
}

void CRegiserDefExclusiveOperation(IExclusiveOperation* operation)
{
    g_lock = operation ? operation : &g_defaultLock;
}
