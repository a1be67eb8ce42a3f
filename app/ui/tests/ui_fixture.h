// Shared by the window tests: a scratch data folder, message boxes answered by a hook, the real
// main window made in the test process, and the messages a user's clicks and typing send.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "app/res/resource.h"
#include "app/settings/tests/assoc_fixture.h"
#include "app/ui/AppLanguage.h"
#include "app/ui/CMainWnd.h"
#include "app/ui/SApp.h"
#include "app/ui/SettingsPath.h"

namespace ui_test {

// Answers every message box of this thread as it appears: Yes/No boxes from a script (No when
// the script is empty), OK boxes with OK. Records each box's text.
class MessageBoxHook
{
public:
    MessageBoxHook()
    {
        s_active = this;
        m_hook = SetWindowsHookExA(WH_CBT, Proc, nullptr, GetCurrentThreadId());
    }
    ~MessageBoxHook()
    {
        if (m_hook) UnhookWindowsHookEx(m_hook);
        s_active = nullptr;
    }
    MessageBoxHook(const MessageBoxHook&) = delete;
    MessageBoxHook& operator=(const MessageBoxHook&) = delete;

    struct Box {
        bool question;
        std::string text;
    };
    std::deque<bool> answers;
    std::vector<Box> shown;

    int Questions() const
    {
        int n = 0;
        for (const Box& b : shown) n += b.question;
        return n;
    }

private:
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_ACTIVATE && s_active) {
            HWND box = reinterpret_cast<HWND>(wParam);
            char cls[32] = "";
            GetClassNameA(box, cls, sizeof cls);
            char text[2048] = "";
            if (std::string(cls) == "#32770" && GetDlgItemTextA(box, 0xFFFF, text, sizeof text) >= 0 &&
                GetDlgItem(box, 0xFFFF)) {
                const bool question = GetDlgItem(box, IDYES) != nullptr;
                s_active->shown.push_back({question, text});
                int answer = IDOK;
                if (question) {
                    const bool yes = !s_active->answers.empty() && s_active->answers.front();
                    if (!s_active->answers.empty()) s_active->answers.pop_front();
                    answer = yes ? IDYES : IDNO;
                }
                PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static MessageBoxHook* s_active;
    HHOOK m_hook = nullptr;
};

inline MessageBoxHook* MessageBoxHook::s_active = nullptr;

// Runs the messages waiting for this thread.
inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class UiTest : public assoc_test::AssocTest
{
protected:
    void SetUp() override
    {
        AssocTest::SetUp();
        FxSetDataFolder(CString(dataFolder.c_str()));
        FxSetEnglish(true);
    }
    void TearDown() override
    {
        CloseMain();
        FxSetDataFolder(CString());
        FxSetEnglish(true);
        AssocTest::TearDown();
    }

    // The program's main window, as SApp makes it, in the language given.
    CMainWnd& OpenMain(bool english = true)
    {
        FxSetEnglish(english);
        main = std::make_unique<CMainWnd>();
        HWND hwnd =
            main->CreateMain(kFxClassName, kFxTitle, IDI_PROGRAM, IDI_PROGRAM, IDM_CAPTION_JA, nullptr, GRAY_BRUSH);
        EXPECT_NE(nullptr, hwnd);
        main->Show(SW_SHOW);
        UpdateWindow(hwnd);
        Pump();
        return *main;
    }
    void CloseMain()
    {
        if (main && main->IsWindow()) main->Close();
        main.reset();
        // The main window posts the quit message; the test's own loops must not see it.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        Pump();
    }

    static void Click(CDlg& page, int id)
    {
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }
    static void Type(CDlg& page, int id, const std::string& text) { SetDlgItemTextA(page, id, text.c_str()); }
    static std::string Text(CDlg& page, int id)
    {
        char buf[1024] = "";
        GetDlgItemTextA(page, id, buf, sizeof buf);
        return buf;
    }
    // Through the control's object: a skinned button keeps its enabled state itself.
    static bool Enabled(CDlg& page, int id)
    {
        HWND item = GetDlgItem(page, id);
        if (CWnd* object = CWnd::SearchList(item)) return object->IsEnabled() != 0;
        return IsWindowEnabled(item) != 0;
    }
    static void CheckRadio(CDlg& page, int id)
    {
        for (int r = IDC_SET_NEW_NONE; r <= IDC_SET_NEW_COMMAND; ++r)
            CheckDlgButton(page, r, r == id ? BST_CHECKED : BST_UNCHECKED);
        Click(page, id);
    }

    std::unique_ptr<CMainWnd> main;
    MessageBoxHook boxes;
};

}  // namespace ui_test
