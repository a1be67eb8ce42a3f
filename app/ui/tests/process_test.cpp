// Fextor.exe as a process, and the start-up's restart path through its seam.
#include "app/ui/tests/process_fixture.h"

namespace {

TEST_F(ProcessTest, EnglishProgramShowsEnglishPagesAndSavesOnClose)
{
    RunAndClose(true);
}

// It answers the elevation question from a field and counts restart requests instead of starting
// anything.
class FakeElevation : public Elevation
{
public:
    bool IsElevated() override { return elevated; }
    void RestartElevated() override { ++restarts; }
    bool elevated = false;
    int restarts = 0;
};

class NoTrace : public TraceLauncher
{
protected:
    // Run is overridden so no trace tool is ever started, and the number of runs is counted.
    void Run(const CString&, const char*) override { ++runs; }

public:
    int runs = 0;
};

TEST(StartUp, UnelevatedStartRestartsWithRunasAndQuits)
{
    FakeElevation elevation;
    NoTrace trace;
    SApp app;
    app.SetElevation(&elevation);
    app.SetTraceLauncher(&trace);
    char commandLine[] = "ignored /args";
    // When not elevated, WinMainProc asks for exactly one restart and returns 0. It creates no
    // main window and runs no trace tool.
    EXPECT_EQ(0, app.WinMainProc(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOW));
    EXPECT_EQ(1, elevation.restarts);
    EXPECT_FALSE(app.MainWnd().IsWindow());
    // No window of this process (other programs may show theirs meanwhile).
    struct Own {
        // EnumWindows lists the top-level windows of every process, so a window only counts when
        // both its process and its class match.
        static BOOL CALLBACK Find(HWND w, LPARAM found)
        {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            char cls[32] = "";
            GetClassNameA(w, cls, sizeof cls);
            if (pid == GetCurrentProcessId() && std::string(cls) == kFxClassName)
                *reinterpret_cast<bool*>(found) = true;
            return TRUE;
        }
    };
    bool found = false;
    EnumWindows(Own::Find, reinterpret_cast<LPARAM>(&found));
    EXPECT_FALSE(found);
    EXPECT_EQ(0, trace.runs);
}

}  // namespace
