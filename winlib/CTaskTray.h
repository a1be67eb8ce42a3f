// The notification-area ("task tray") icon of a host window: registration with retries, tip and
// balloon texts, and the click and balloon events of its callback message 0x5F4.
#pragma once
#include <windows.h>
#include "base/CString.h"
#include "winlib/GroveWin.h"

class GROVEWIN_API CTaskTray
{
public:
    // The callback message the icon sends its host.
    enum { CallbackMessage = WM_USER + 500 };
    // Balloon icons of Info.
    enum Icon { IconError = 0, IconInfo = 1, IconNone = 2, IconUser = 3, IconWarning = 4 };

    // What the tray reaches the shell with, and how it waits and reports; replaced by tests.
    class Shell
    {
    public:
        virtual ~Shell() {}
        virtual BOOL Notify(DWORD message, void* data);     // Shell_NotifyIconA
        virtual void Wait(DWORD milliseconds);              // Sleep
        virtual void Report(HWND owner, const char* text);  // the error box
    };
    // Installs a shell for the whole process (null: the real one); returns the previous one.
    static Shell* SetShell(Shell* shell);

    CTaskTray();
    virtual ~CTaskTray();
    virtual void OnDblClick(POINT* point);
    virtual void OnRClick(POINT* point);
    virtual void OnBalloonClick(POINT* point);
    virtual void OnBalloonTimeOut(POINT* point);
    // A balloon; an empty title changes nothing. IconUser shows icon (not owned).
    virtual void Info(const CString& title, const CString& text, Icon kind, HICON icon);
    virtual void OnClick(POINT* point);

    // Loads icon iconId of the current resource instance and adds it with the tip (its first
    // 128 characters); retries up to 8 times a second apart. 0 when the icon is there, -1 if not.
    int Init(HWND host, UINT id, int iconId, const CString& tip);
    // A negative iconId or a null icon keeps the icon; an empty tip keeps the tip.
    void Set(int iconId, const CString& tip);
    void Set(HICON icon, const CString& tip);
    void Delete();
    // The host passes every message here; 1 when it was the tray's.
    int TaskMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // Registers "TaskbarCreated" (once per process), so the icon returns after a shell restart.
    static void RestoreInit();

    HWND GetHost() const { return m_host; }
    HICON GetIcon() const { return m_icon; }
    const CString& GetTip() const { return m_tip; }

    CTaskTray(const CTaskTray&) = delete;
    CTaskTray& operator=(const CTaskTray&) = delete;

private:
    int Add(HWND host, const char* failureFormat);
    void Modify();

    HWND m_host;
    UINT m_id;
    HICON m_icon;
    CString m_tip;
};
