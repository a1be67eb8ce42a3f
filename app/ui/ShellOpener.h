// ShellOpener: the seam behind opening a web address with the shell, so a dialog's link can be
// tested without starting a browser.
#pragma once
#include <windows.h>

class ShellOpener
{
public:
    virtual ~ShellOpener() = default;
    // Opens the target with the shell verb "open".
    virtual void Open(HWND owner, const char* target) = 0;
};

// The real one: ShellExecuteEx with "open" and show state 5 (SW_SHOW).
class ShellExecuteOpener : public ShellOpener
{
public:
    void Open(HWND owner, const char* target) override;
};
