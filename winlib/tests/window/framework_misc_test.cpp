// Tests of the framework's services: single instance across processes, resources, the library
// lock, clipboard text and the library's own facts.
#include <gtest/gtest.h>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include "winlib/CExclusive.h"
#include "winlib/CNoDblApp.h"
#include "winlib/CRsrcAcc.h"
#include "winlib/WinHelpers.h"
#include "winlib/tests/window/framework_test_res.h"
#include "winlib/tests/window/framework_test_util.h"

namespace {

// The test program doubles as the second process of the single-instance tests: started with
// one of these switches it does that one thing and ends before the tests run.
const char kCheckSwitch[] = "--fw-mutex-check=";
// The child's exit codes 10 and 11 differ from 99, used when a child is terminated, and from -1,
// which Wait returns on failure.
const char kHoldSwitch[] = "--fw-mutex-hold=";
const int kExitFirst = 10;
const int kExitAlreadyRunning = 11;

// SwitchValue finds the switch anywhere in the line; its value runs to a blank, a quote or the
// end, so "x --fw-mutex-check=abc y" gives "abc". An absent switch and an empty value both give an
// empty string, which the caller treats as no switch.
std::string SwitchValue(const char* commandLine, const char* name)
{
    const char* p = std::strstr(commandLine, name);
    if (!p) return std::string();
    p += std::strlen(name);
    const char* end = p;
    while (*end && *end != ' ' && *end != '"') ++end;
    return std::string(p, end);
}

// The global object is built during static initialization, before the test runner starts, so a
// child started with a switch exits before any test runs.
struct SecondProcessRole {
    SecondProcessRole()
    {
        const char* line = ::GetCommandLineA();
        std::string check = SwitchValue(line, kCheckSwitch);
        if (!check.empty()) {
            // Start returns nonzero when the name is already taken, which the child reports as 11;
            // otherwise it reports 10.
            CNoDblApp guard;
            ::ExitProcess(guard.Start(check.c_str()) ? kExitAlreadyRunning : kExitFirst);
        }
        std::string hold = SwitchValue(line, kHoldSwitch);
        if (!hold.empty()) {
            CNoDblApp guard;
            // The guard stays alive until "go" is signaled, so the name stays taken while the test
            // checks it.
            int result = guard.Start(hold.c_str());
            // Tell the test the name is taken, then wait until it has looked.
            HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, (hold + "_ready").c_str());
            // Both events are opened by name from the ones the test created; if either is missing,
            // the holder skips that step instead of blocking, and it waits at most 20 s for "go".
            HANDLE go = ::OpenEventA(SYNCHRONIZE, FALSE, (hold + "_go").c_str());
            if (ready) ::SetEvent(ready);
            if (go) ::WaitForSingleObject(go, 20000);
            ::ExitProcess(result ? kExitAlreadyRunning : kExitFirst);
        }
    }
} g_secondProcessRole;

// Owns a started copy of this test program.
class ChildProcess
{
public:
    ChildProcess(const char* name, const std::string& value)
    {
        char exe[MAX_PATH];
        ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
        // The command line is the quoted path of this program, a blank, then the switch with its
        // value joined directly after it, as SwitchValue expects.
        std::string line = std::string("\"") + exe + "\" " + name + value;
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        m_started = ::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_pi) != 0;
    }
    ~ChildProcess()
    {
        if (m_started) {
            // A child still running when the owner goes away is ended with code 99 so that it
            // cannot outlive the test.
            if (::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(m_pi.hProcess, 99);
            ::CloseHandle(m_pi.hThread);
            ::CloseHandle(m_pi.hProcess);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    bool Started() const { return m_started; }
    // The exit code, or -1 when the process did not end within 20 s.
    int Wait()
    {
        // -1 also covers a process that never started.
        if (!m_started || ::WaitForSingleObject(m_pi.hProcess, 20000) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(m_pi.hProcess, &code);
        return static_cast<int>(code);
    }

private:
    bool m_started = false;
    PROCESS_INFORMATION m_pi = {};
};

// Owns an event handle.
class Event
{
public:
    // The event is manual-reset and starts unsignaled, so one SetEvent releases every wait on it.
    explicit Event(const std::string& name) : m_handle(::CreateEventA(nullptr, TRUE, FALSE, name.c_str())) {}
    ~Event()
    {
        if (m_handle) ::CloseHandle(m_handle);
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

TEST(SingleInstance, SecondProcessSeesTheFirst)
{
    std::string name = fwtest::UniqueName("FwNoDbl");
    CNoDblApp first;
    ASSERT_EQ(0, first.Start(name.c_str()));
    // The child runs the check with the name this process already holds, so it must exit with 11.
    ChildProcess second(kCheckSwitch, name);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(kExitAlreadyRunning, second.Wait());
}

// The holder child takes the name and signals "ready"; a check child then sees the name taken
// (11). After "go", the holder exits with 10 because it was first, and a new check child finds the
// name free again and also exits with 10.
TEST(SingleInstance, NameIsFreeAgainWhenTheFirstProcessEnds)
{
    std::string name = fwtest::UniqueName("FwNoDblHold");
    Event ready(name + "_ready"), go(name + "_go");
    ChildProcess holder(kHoldSwitch, name);
    ASSERT_TRUE(holder.Started());
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(ready.Get(), 20000));
    {
        ChildProcess check(kCheckSwitch, name);
        EXPECT_EQ(kExitAlreadyRunning, check.Wait());
    }
    ::SetEvent(go.Get());
    EXPECT_EQ(kExitFirst, holder.Wait());
    ChildProcess again(kCheckSwitch, name);
    EXPECT_EQ(kExitFirst, again.Wait());
}

// Within one process, a second guard started with the same name also sees it taken and returns 1.
TEST(SingleInstance, SameProcessSecondStartReportsRunning)
{
    std::string name = fwtest::UniqueName("FwNoDblSame");
    CNoDblApp first, second;
    EXPECT_EQ(0, first.Start(name.c_str()));
    EXPECT_EQ(1, second.Start(name.c_str()));
}

struct ResourceCase {
    int id;
    int found;
    int size;
};

TEST(ResourceAccess, FindsLoadsAndReportsMissingResources)
{
    // The data resource holds the 14 characters "grove-resource" plus a terminating null, 15
    // bytes. A missing id gives -1 for both the lookup and the size, and a null pointer.
    const ResourceCase cases[] = {{IDR_FW_DATA, 0, 15}, {9999, -1, -1}};
    for (const ResourceCase& c : cases) {
        CRsrcAcc res;
        EXPECT_EQ(c.found, res.FindLoad(c.id, MAKEINTRESOURCEA(10))) << c.id;  // RT_RCDATA
        EXPECT_EQ(c.size, res.GetSize()) << c.id;
        if (c.found == 0) {
            ASSERT_NE(nullptr, res.GetPtr());
            EXPECT_EQ(0, std::memcmp(res.GetPtr(), "grove-resource", 15));
        } else {
            EXPECT_EQ(nullptr, res.GetPtr());
        }
    }
}

// CountingLock only counts calls, so the test can see which lock Enter and Leave reached.
class CountingLock : public IExclusiveOperation
{
public:
    void Enter() override { ++enters; }
    void Leave() override { ++leaves; }
    int enters = 0, leaves = 0;
};

TEST(LibraryLock, EnterAndLeaveGoToTheRegisteredLockAndNullRestoresTheDefault)
{
    CountingLock lock;
    // Once the lock is registered, the library's Enter and Leave reach it. The Leave after the
    // checks balances the second Enter before null restores the default lock; later calls then
    // leave the counts at 2 and 2.
    CRegiserDefExclusiveOperation(&lock);
    Enter();
    Leave();
    Enter();
    EXPECT_EQ(2, lock.enters);
    EXPECT_EQ(1, lock.leaves);
    Leave();
    CRegiserDefExclusiveOperation(nullptr);
    Enter();
    Leave();
    EXPECT_EQ(2, lock.enters);
    EXPECT_EQ(2, lock.leaves);
}

// The worker sets the flag with InterlockedExchange, and volatile makes the polling loop reread it
// on each pass.
volatile LONG g_workerPassed = 0;

void LockedWorker(void*)
{
    Enter();
    ::InterlockedExchange(&g_workerPassed, 1);
    Leave();
}

TEST(LibraryLock, DefaultLockKeepsAnotherThreadOut)
{
    g_workerPassed = 0;
    // The main thread holds the default lock, so the worker must block in Enter during the 100 ms
    // sleep. After Leave, the test polls up to 200 times 10 ms, 2 s in all, for the worker to
    // pass.
    Enter();
    ASSERT_NE(0u, CBeginThread(LockedWorker, 0, nullptr));
    ::Sleep(100);
    EXPECT_EQ(0, g_workerPassed);
    Leave();
    for (int i = 0; i < 200 && !g_workerPassed; ++i) ::Sleep(10);
    EXPECT_EQ(1, g_workerPassed);
}

TEST(Clipboard, TextRoundTripsAndAnEmptyClipboardHasNone)
{
    // The clipboard is the desktop's: whatever text was on it goes back when the test ends.
    struct ClipboardTextScope {
        CString saved;
        // GetText returning 0 means text was present; the destructor puts that text back, or else
        // empties the clipboard.
        bool had = CClipboard_GetText(nullptr, saved) == 0;
        ~ClipboardTextScope()
        {
            if (had) {
                CClipboard_SetText(nullptr, saved);
            } else if (::OpenClipboard(nullptr)) {
                ::EmptyClipboard();
                ::CloseClipboard();
            }
        }
    } clipboardScope;
    // The text mixes double-byte characters with "%d" to show both survive the round trip
    // unchanged, with nothing formatted.
    CString text("abc 日本語 %d");
    ASSERT_EQ(0, CClipboard_SetText(nullptr, text));
    // The target starts as "old" so the comparison shows that GetText overwrote it.
    CString back("old");
    ASSERT_EQ(0, CClipboard_GetText(nullptr, back));
    EXPECT_STREQ(static_cast<const char*>(text), back);

    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    // With the clipboard emptied, GetText reports -1 because there is no text.
    EXPECT_EQ(-1, CClipboard_GetText(nullptr, back));
}

TEST(LibraryFacts, VersionModuleCursorAndToolTipRecord)
{
    EXPECT_EQ(2517, CGetDLLVersion());
    EXPECT_EQ(::GetModuleHandleA("grovewin.dll"), CGetDLLInstance());
    EXPECT_EQ(1, CGetPlatformNT());
    CLoadFingerCursor();
    HICON cursor = CGetFingerCursor();
    EXPECT_NE(nullptr, cursor);
    // Loading the finger cursor again keeps the handle from the first load.
    CLoadFingerCursor();
    EXPECT_EQ(cursor, CGetFingerCursor());
    int size = CGetToolTipSize();
    EXPECT_TRUE(size == 44 || size == 48) << size;
}

TEST(LibraryFacts, LoadingTheLibrarySetsTheJapaneseLocale)
{
    // Text conversions of every module in the process rely on code page 932.
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(nullptr, locale);
    // The test only checks that the name of the current LC_CTYPE locale contains "932".
    EXPECT_NE(nullptr, std::strstr(locale, "932")) << locale;
}

TEST(VersionInfo, FileVersionAndStringsFoundThroughTheFallbackSearch)
{
    // CGetFileVersion fills the printf-style pattern with the file version's numbers in order, so
    // a pattern with two fields gives only the first two, "v1-2".
    EXPECT_STREQ("1.2.3.4", CGetFileVersion("%d.%d.%d.%d"));
    EXPECT_STREQ("v1-2", CGetFileVersion("v%d-%d"));
    char exe[MAX_PATH];
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    struct Case {
        const char* file;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {exe, "FileDescription", "Framework test program"},
        {exe, "NoSuchKey", ""},
        {"no-such-file.exe", "FileDescription", ""},
    };
    // CGetVersionInfo returns an empty string both for a key the file lacks and for a file that
    // does not exist.
    for (const Case& c : cases) {
        EXPECT_STREQ(c.expected, CGetVersionInfo(CString(c.file), CString(c.key))) << c.file << " " << c.key;
    }
}

}  // namespace
