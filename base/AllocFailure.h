// What the process does when an allocation fails: warn once, ask the program to quit, retry for a
// while, and end the process when memory never comes back.
#pragma once
#include <cstddef>
#include "base/GroveBase.h"

// The outside effects of the policy, replaceable so the decisions can be checked headless.
class IAllocFailureActions
{
public:
    virtual ~IAllocFailureActions() = default;
    // Shows the out-of-memory warning (caption and text are the same).
    virtual void Warn(const char* text) = 0;
    // Asks the calling thread's message loop to end with the exit code.
    virtual void PostQuit(int exitCode) = 0;
    // Gives other threads a moment to release memory before the next attempt.
    virtual void Wait(int milliseconds) = 0;
    // Ends the process; does not return in the real program.
    virtual void Terminate(int exitCode) = 0;
};

// The answer to a failed allocation: 1 = try the allocation again, 0 = let it fail.
// The first failure warns and posts the quit request, then retries. While the warning is open,
// other threads keep retrying; an allocation made by the warning itself fails instead of
// re-entering. After the warning the process is on its way out: failures retry with a short
// wait until the retry budget is spent, then the process ends with exit code -1 rather than
// looping forever.
class GROVEBASE_API CAllocFailureHandler
{
public:
    enum : int { DefaultRetries = 100, RetryWaitMs = 50 };

    explicit CAllocFailureHandler(IAllocFailureActions& actions, int retries = DefaultRetries);
    CAllocFailureHandler(const CAllocFailureHandler&) = delete;
    CAllocFailureHandler& operator=(const CAllocFailureHandler&) = delete;

    int OnFailure(size_t size);

    static const char* Message();

private:
    IAllocFailureActions& m_actions;
    int m_retries;
    volatile long m_state;  // 0 no warning yet, 1 warning open, 2 warned
    volatile unsigned long m_warnThread;
    volatile long m_used;
};
