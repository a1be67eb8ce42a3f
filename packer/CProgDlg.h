// The progress dialog: a text line above a bar, centred on the screen, with no way to close it.
// It starts the work on a second thread once it exists and ends itself with the work's result.
#pragma once
#include <functional>
#include <thread>
#include "packer/CPackProgress.h"
#include "winlib/CDlg.h"

class CProgDlg : public CDlg, public CPackProgress
{
public:
    using Work = std::function<int(CPackProgress&)>;

    explicit CProgDlg(Work work);
    ~CProgDlg() override;

    // Shows the dialog until the work ends; returns the work's result. Without a dialog (none can
    // be created) the work runs on the calling thread.
    int Run();

    // Called from the worker thread: the controls are updated through their window messages.
    void SetMessage(const std::wstring& text) override;
    void SetPercent(int percent) override;

    BOOL OnInitDialog() override;
    BOOL Message(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void IdOk() override;
    void IdCancel() override;

private:
    Work m_work;
    std::thread m_worker;
    int m_percent = -1;
    DWORD m_lastText = 0;
    bool m_textShown = false;
};
