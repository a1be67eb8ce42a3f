// Fextor.exe as a process, and the start-up's restart path through its seam.
#include "app/ui/tests/process_fixture.h"

namespace {

TEST_F(ProcessTest, EnglishProgramShowsEnglishPagesAndSavesOnClose)
{
    RunAndClose(true);
}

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
    EXPECT_EQ(0, app.WinMainProc(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOW));
    EXPECT_EQ(1, elevation.restarts);
    EXPECT_FALSE(app.MainWnd().IsWindow());
    EXPECT_EQ(nullptr, FindWindowA(kFxClassName, nullptr));
    EXPECT_EQ(0, trace.runs);
}

}  // namespace
