// The application object: process life, the message loop and the program's command line.
#pragma once
#include <windows.h>
#include "winlib/GroveWin.h"
#include "base/CString.h"
#include "base/List.h"

class CWindow;

class GROVEWIN_API CApp
{
public:
    CApp();
    virtual ~CApp();

    // 0 runs the message loop; non-zero ends the program at once.
    virtual int StartProc();
    // Non-zero stops the command-line splitting.
    virtual int AppCommandProc(const CString& arg, int isOption);
    virtual void ExitProc();
    virtual void IdleProc();

    // The program's whole life; returns the exit code.
    int WinMainProc(HINSTANCE instance, HINSTANCE previous, char* commandLine, int show);
    void CommandLine();
    // A negative index gives the last argument; an index out of range an empty string.
    CString GetArg(int index) const;
    int GetArgCnt() const;
    void SetAccelerators(int id);
    void SetIdleProc();
    void RegMainWindow(CWindow* window);
    CWindow* GetMainWindow();
    void RegMDIClientWindow(HWND client);
    HWND GetMDIClientWindow();
    void RegMDIChClass(const CString& name);
    const CString& GetMDIChClass() const;
    void MsgRegDlg(HWND dialog);
    void MsgDelDlg(HWND dialog);
    // Position of a dialog in the modeless list, -1 when it is not there.
    int MsgFindDlg(HWND dialog) const;
    HINSTANCE GetInstance() const;
    void SetInstance(HINSTANCE instance);
    // The program's own module, where window classes are registered.
    HINSTANCE GetOwnInstance() const { return m_ownInstance; }

    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

private:
    int RunLoop();

    HINSTANCE m_instance;
    HINSTANCE m_ownInstance;
    HACCEL m_accel;
    HWND m_mdiClient;
    CString m_mdiChClass;
    CWindow* m_mainWindow;
    char* m_commandLine;
    HWND* m_dlgs;
    int m_dlgCnt;
    int m_idle;
    List<CString> m_args;
};

GROVEWIN_API CApp* CGetApp();
