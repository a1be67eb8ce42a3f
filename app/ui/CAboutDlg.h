// CAboutDlg: the About box (dialog 117), a borderless pop-up whose markup view shows the
// picture, name, version, maker and two links: the maker's site and OK.
#pragma once
#include <memory>
#include "app/ui/COutDispV.h"
#include "app/ui/ShellOpener.h"
#include "winlib/CDlg.h"

class CAboutDlg : public CDlg
{
public:
    // japanese: the program's language flag. The opener is the caller's (the shell when null).
    CAboutDlg(HWND parent, int japanese, ShellOpener* opener = nullptr, HINSTANCE instance = nullptr);
    ~CAboutDlg() override;

    BOOL OnInitDialog() override;
    void OnNotify(int id, NMHDR* header) override;
    void OnDestroy() override;
    // What a link does: a web address opens with the shell, "IDOK" ends the box with 1, anything
    // else nothing.
    void OnLink(const char* target);
    COutDispV* View() { return m_view.get(); }

private:
    int m_japanese;
    ShellOpener* m_opener;
    ShellExecuteOpener m_shell;
    std::unique_ptr<COutDispV> m_view;
};
