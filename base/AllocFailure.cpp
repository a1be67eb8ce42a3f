// The out-of-memory policy: warn once, post the quit request, retry within a budget, then end.
#include "base/AllocFailure.h"
#include <windows.h>

CAllocFailureHandler::CAllocFailureHandler(IAllocFailureActions& actions, int retries)
    : m_actions(actions), m_retries(retries), m_state(0), m_warnThread(0), m_used(0)
{}

const char* CAllocFailureHandler::Message()
{
    return "メモリが足りません！";
}

int CAllocFailureHandler::OnFailure(size_t)
{
    const unsigned long self = GetCurrentThreadId();
    if (InterlockedCompareExchange(&m_state, 1, 0) == 0) {
        m_warnThread = self;
        m_actions.Warn(Message());
        m_actions.PostQuit(-1);
        InterlockedExchange(&m_state, 2);
        return 1;
    }
    if (m_state == 1) {
        // the warning itself ran out of memory: failing that allocation beats recursing
        if (m_warnThread == self) return 0;
        m_actions.Wait(RetryWaitMs);
        return 1;
    }
    if (InterlockedIncrement(&m_used) > m_retries) {
        m_actions.Terminate(-1);
        return 0;
    }
    m_actions.Wait(RetryWaitMs);
    return 1;
}
