// Start-up of the program.
#include "app/ui/SApp.h"

#include "app/res/resource.h"
#include "app/dnd/ShellObjects.h"
#include "app/ui/AppLanguage.h"

const char kFxClassName[] = "Fextor";
const char kFxTitle[] = "Fextor - File Type Associator";

SApp::SApp() = default;
SApp::~SApp() = default;

void SApp::SetTraceLauncher(TraceLauncher* launcher)
{
    m_trace = launcher ? launcher : &m_defaultTrace;
    m_mainWnd.SetTraceLauncher(launcher);
}

int SApp::StartProc()
{
    // ID lists, drag images and icons all use these; a missing one only costs that feature.
    CInitShellObjects();
    if (!m_elevation->IsElevated()) {
        // Whatever becomes of the elevated instance, this one ends here without a window.
        m_elevation->RestartElevated();
        PostQuitMessage(0);
        return 0;
    }
    m_trace->StartInBackground(kTraceInstallCommand);
    FxSetEnglish(FxLanguageIsEnglish(GetUserDefaultUILanguage()));
    CommandLine();
    SetAccelerators(IDR_ACCEL);
    if (!m_mainWnd.CreateMain(kFxClassName, kFxTitle, IDI_PROGRAM, IDI_PROGRAM, IDM_CAPTION_JA, nullptr, GRAY_BRUSH))
        return 1;
    m_mainWnd.Show(SW_SHOW);
    return 0;
}

int SApp::AppCommandProc(const CString&, int)
{
    return 0;
}

void SApp::ExitProc()
{
    CReleaseShellObjects();
}
