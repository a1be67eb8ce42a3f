// Fextor.exe started as the user starts it, with the per-user settings file kept aside and put
// back afterwards, and the trace tool's log sent to a scratch folder.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "app/res/resource.h"
#include "app/settings/SettingsStore.h"
#include "app/settings/tests/assoc_fixture.h"
#include "app/ui/ProgramFolder.h"
#include "app/ui/SApp.h"

class ProcessTest : public assoc_test::AssocTest
{
protected:
    // The real per-user settings file is copied into memory if it exists and then deleted, so the
    // program starts with defaults. RunAndClose relies on that when it expects both "Max" keys to
    // be "0". The log folder variable is set here so the child process inherits it.
    void SetUp() override
    {
        AssocTest::SetUp();
        ini = std::string(GetFextorIniPath());
        had = GetFileAttributesA(ini.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (had) saved = ReadAll(ini);
        DeleteFileA(ini.c_str());
        SetEnvironmentVariableA("TRACEBEACON_LOG_DIR", dataFolder.c_str());
    }
    // A process still running here means RunAndClose stopped early, since it clears process once
    // the child has exited. The settings file is deleted first and then rewritten only if there
    // was one, leaving the user's file as it was.
    void TearDown() override
    {
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
        DeleteFileA(ini.c_str());
        if (had) {
            std::ofstream out(ini, std::ios::binary);
            out << saved;
        }
        SetEnvironmentVariableA("TRACEBEACON_LOG_DIR", nullptr);
        AssocTest::TearDown();
    }

    // Wide text is used so the Japanese labels compare correctly.
    static std::wstring ControlText(HWND page, int id)
    {
        wchar_t buf[256] = L"";
        GetDlgItemTextW(page, id, buf, 256);
        return buf;
    }

    struct Pages {
        HWND ext = nullptr, file = nullptr;
    };
    // EnumChildWindows visits every descendant. A page is recognised by a control it owns, not by
    // its position, and TRUE keeps the enumeration going.
    static BOOL CALLBACK FindPages(HWND child, LPARAM lParam)
    {
        Pages* pages = reinterpret_cast<Pages*>(lParam);
        if (GetDlgItem(child, IDC_SET_DROP_AREA)) pages->ext = child;
        if (GetDlgItem(child, IDC_FILE_DONATE)) pages->file = child;
        return TRUE;
    }

    // Starts the program, checks its window and pages, closes it and checks what it saved.
    void RunAndClose(bool english)
    {
        const std::string exe = std::string(FxProgramFolder()) + "Fextor.exe";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        // The command line repeats the quoted executable as its first argument and adds one the
        // program must ignore. CreateProcessA is given &cmd[0], a writable buffer.
        std::string cmd = "\"" + exe + "\" ignored-argument";
        ASSERT_TRUE(CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &process));
        HWND wnd = nullptr;
        // The loop polls up to 300 x 100 ms for a visible "Fextor" window. Its owning process is
        // checked because FindWindowA could return another instance's window.
        for (int i = 0; i < 300 && !wnd; ++i) {
            Sleep(100);
            HWND found = FindWindowA("Fextor", nullptr);
            DWORD pid = 0;
            if (found) GetWindowThreadProcessId(found, &pid);
            if (pid == process.dwProcessId && IsWindowVisible(found)) wnd = found;
        }
        ASSERT_NE(nullptr, wnd);
        char title[128] = "";
        GetWindowTextA(wnd, title, sizeof title);
        EXPECT_STREQ("Fextor - File Type Associator", title);

        Pages pages;
        EnumChildWindows(wnd, FindPages, reinterpret_cast<LPARAM>(&pages));
        ASSERT_NE(nullptr, pages.ext);
        ASSERT_NE(nullptr, pages.file);
        if (english) {
            EXPECT_EQ(L"Registered extensions", ControlText(pages.ext, IDC_SET_LIST_LABEL));
            EXPECT_EQ(L"Registered executable files", ControlText(pages.file, IDC_FILE_LIST_LABEL));
            EXPECT_EQ(L"%4Execute association", ControlText(pages.ext, IDC_SET_ASSOCIATE));
        } else {
            EXPECT_EQ(L"登録拡張子", ControlText(pages.ext, IDC_SET_LIST_LABEL));
            EXPECT_EQ(L"登録実行ファイル", ControlText(pages.file, IDC_FILE_LIST_LABEL));
            EXPECT_EQ(L"%4関連付け実行", ControlText(pages.ext, IDC_SET_ASSOCIATE));
        }

        RECT r = {};
        GetWindowRect(wnd, &r);
        // The message is posted, not sent, so the test does not block on the child. The test then
        // waits up to 20 seconds for a clean exit with code 0.
        PostMessageA(wnd, WM_CLOSE, 0, 0);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 20000));
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        EXPECT_EQ(0u, code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        // Clearing the handles stops TearDown from terminating or closing them a second time.
        process = {};

        char buf[64] = "";
        // Closing must save the window's last position. Because SetUp deleted the file and nothing
        // was added, both lists save a Max of 0.
        GetPrivateProfileStringA("Window", "X", "<none>", buf, sizeof buf, ini.c_str());
        EXPECT_EQ(std::to_string(r.left), buf);
        GetPrivateProfileStringA("Window", "Y", "<none>", buf, sizeof buf, ini.c_str());
        EXPECT_EQ(std::to_string(r.top), buf);
        GetPrivateProfileStringA("Exts", "Max", "<none>", buf, sizeof buf, ini.c_str());
        EXPECT_STREQ("0", buf);
        GetPrivateProfileStringA("Files", "Max", "<none>", buf, sizeof buf, ini.c_str());
        EXPECT_STREQ("0", buf);

        // The elevated start sent "Install,FXLK" to the trace tool, which accepted it.
        const std::string log = dataFolder + "TraceBeacon.log";
        std::string text;
        // The loop waits up to 60 seconds for the trace tool to log the install message.
        for (int i = 0; i < 600 && text.find("Install,FXLK") == std::string::npos; ++i) {
            Sleep(100);
            text = ReadAll(log);
        }
        EXPECT_NE(std::string::npos, text.find(" accepted Install,FXLK")) << text;
    }

    std::string ini;
    bool had = false;
    std::string saved;
    PROCESS_INFORMATION process = {};
};
