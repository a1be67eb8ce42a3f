// The application object: elevation, the trace tool's start call, the language, and the main
// window, which it holds by value.
#pragma once
#include "app/ui/CMainWnd.h"
#include "app/ui/Elevation.h"
#include "app/ui/TraceLauncher.h"
#include "winlib/CApp.h"

class SApp : public CApp
{
public:
    SApp();
    ~SApp() override;

    int StartProc() override;
    int AppCommandProc(const CString& arg, int isOption) override;
    void ExitProc() override;

    CMainWnd& MainWnd() { return m_mainWnd; }
    // Seams for tests: where the elevation is asked and the trace tool started.
    void SetElevation(Elevation* elevation) { m_elevation = elevation; }
    void SetTraceLauncher(TraceLauncher* launcher);

private:
    CMainWnd m_mainWnd;
    Elevation m_defaultElevation;
    Elevation* m_elevation = &m_defaultElevation;
    TraceLauncher m_defaultTrace;
    TraceLauncher* m_trace = &m_defaultTrace;
};

extern const char kFxClassName[];
extern const char kFxTitle[];
