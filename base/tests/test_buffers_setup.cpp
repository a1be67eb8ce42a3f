// Process set-up (locale, allocation mode and handler, nesting) and the out-of-memory policy.
#include <gtest/gtest.h>
#include <windows.h>
#include <clocale>
#include <functional>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include "base/AllocFailure.h"
#include "base/ProcessSetup.h"

namespace {

// Function pointer type for a C runtime new handler: it receives the requested size and returns an
// int.
typedef int(__cdecl* NewHandler)(size_t);

// Looks up msvcrt.dll's query export at run time and calls it to read the handler currently
// installed. It returns null when neither export name resolves, so a null result can mean "no
// handler" or "no export".
NewHandler QueryNewHandler()
{
    HMODULE crt = GetModuleHandleA("msvcrt.dll");
    FARPROC p = GetProcAddress(crt, "_query_new_handler");
    // When the plain export name is missing, the second export name is tried before giving up.
    if (!p) p = GetProcAddress(crt, "?_query_new_handler@@YAP6AHI@ZXZ");
    if (!p) return nullptr;
    return reinterpret_cast<NewHandler(__cdecl*)()>(reinterpret_cast<void*>(p))();
}

// Same lookup for the new mode; -1 stands for "neither export found" and can never be confused
// with a mode the runtime returns.
int QueryNewMode()
{
    HMODULE crt = GetModuleHandleA("msvcrt.dll");
    FARPROC p = GetProcAddress(crt, "_query_new_mode");
    if (!p) p = GetProcAddress(crt, "?_query_new_mode@@YAHXZ");
    if (!p) return -1;
    return reinterpret_cast<int(__cdecl*)()>(reinterpret_cast<void*>(p))();
}

// Records what the policy asked for, in order.
class RecordingActions : public IAllocFailureActions
{
public:
    // Logs the text with a "warn:" prefix and then runs duringWarn, so a test can act while the
    // warning is still in progress.
    void Warn(const char* text) override
    {
        log.push_back(std::string("warn:") + text);
        if (duringWarn) duringWarn();
    }
    void PostQuit(int code) override { log.push_back("quit:" + std::to_string(code)); }
    // The wait length is dropped; only how many waits happened is checked.
    void Wait(int) override { log.push_back("wait"); }
    void Terminate(int code) override { log.push_back("end:" + std::to_string(code)); }

    std::vector<std::string> log;
    // Empty by default, in which case Warn only logs.
    std::function<void()> duringWarn;
};

// First log entry expected from any warning: Warn's prefix plus the text the handler passes.
const std::string Warning = std::string("warn:") + "メモリが足りません！";

}  // namespace

TEST(ProcessSetup, SelectsTheJapaneseCodePageAndRoutesAllocationFailures)
{
    // Captured before set-up so the final teardown can be checked to restore exactly this handler.
    NewHandler before = QueryNewHandler();
    GroveProcessSetup();
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(locale, nullptr);
    EXPECT_NE(std::string(locale).find("932"), std::string::npos) << locale;
    EXPECT_EQ(MB_CUR_MAX, 2);
    NewHandler ours = QueryNewHandler();
    EXPECT_NE(ours, nullptr);
    EXPECT_NE(ours, before);
    // New mode 1 makes malloc failures call the new handler too, not only operator new.
    EXPECT_EQ(QueryNewMode(), 1);

    // nested set-up keeps ours; only the last teardown restores
    GroveProcessSetup();
    // With two set-ups active, the first teardown only lowers the nesting; the handler stays until
    // the matching outer teardown.
    GroveProcessTeardown();
    EXPECT_EQ(QueryNewHandler(), ours);
    GroveProcessTeardown();
    EXPECT_EQ(QueryNewHandler(), before);

    // a stray teardown does not swallow the next set-up
    GroveProcessTeardown();
    // The teardown just before ran with nothing set up; this set-up must still install the
    // handler, so that stray call must not push the nesting below zero.
    GroveProcessSetup();
    EXPECT_EQ(QueryNewHandler(), ours);
    GroveProcessTeardown();
    EXPECT_EQ(QueryNewHandler(), before);
}

TEST(AllocFailure, WarnsOnceQuitsThenEndsWhenMemoryNeverReturns)
{
    RecordingActions actions;
    // Return 1 asks for a retry and 0 gives up. With a budget of 3, the first failure warns and
    // posts quit, the next three each wait and retry, and the fifth call ends the process.
    CAllocFailureHandler handler(actions, 3);
    EXPECT_EQ(handler.OnFailure(100), 1);
    EXPECT_EQ(actions.log, (std::vector<std::string>{Warning, "quit:-1"}));

    actions.log.clear();
    EXPECT_EQ(handler.OnFailure(100), 1);
    EXPECT_EQ(handler.OnFailure(100), 1);
    EXPECT_EQ(handler.OnFailure(100), 1);
    EXPECT_EQ(handler.OnFailure(100), 0);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"wait", "wait", "wait", "end:-1"}));
}

TEST(AllocFailure, AllocationsDuringTheWarning)
{
    RecordingActions actions;
    CAllocFailureHandler handler(actions, 3);
    // -1 marks a call that never ran.
    int sameThread = -1, otherThread = -1;
    actions.duringWarn = [&] {
        // the warning's own allocation fails rather than recursing into a second warning
        sameThread = handler.OnFailure(8);
        // another thread keeps retrying while the user reads the warning, without using the budget
        std::thread t([&] { otherThread = handler.OnFailure(8); });
        t.join();
    };
    EXPECT_EQ(handler.OnFailure(100), 1);
    // The re-entrant failure on the warning thread gives up at once and logs nothing. The other
    // thread logs one wait and retries.
    EXPECT_EQ(sameThread, 0);
    EXPECT_EQ(otherThread, 1);
    EXPECT_EQ(actions.log, (std::vector<std::string>{Warning, "wait", "quit:-1"}));

    actions.log.clear();
    // All three retries remain after the first warning, so the other thread's wait during that
    // warning was not charged to the budget.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(handler.OnFailure(1), 1);
    EXPECT_EQ(handler.OnFailure(1), 0);
    EXPECT_EQ(actions.log.back(), "end:-1");
}
