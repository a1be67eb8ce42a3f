// Shared by the program's benchmarks: a clock, a scratch data folder, the real main window made
// in the benchmark's process, and registry clean-up.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/res/resource.h"
#include "app/settings/AssocPrompter.h"
#include "app/ui/AppLanguage.h"
#include "app/ui/CMainWnd.h"
#include "app/ui/SApp.h"
#include "app/ui/SettingsPath.h"

namespace fxbench {

// Seconds since an arbitrary start, as a double from the performance counter; the frequency is
// read on each call, so only the difference between two calls means anything.
inline double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

// Takes the vector by value, so sorting leaves the caller's samples in order; an even count gives
// the upper middle, e.g. {3, 1, 2, 4} sorts to {1, 2, 3, 4} and gives 3, and an empty vector gives
// 0.
inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Answers yes to every question and prints errors, so association code runs without a dialog
// stopping the benchmark.
class YesPrompter : public AssocPrompter
{
public:
    bool AskYesNo(const CString&) override { return true; }
    void ShowError(const CString& t) override { std::printf("unexpected error: %s\n", static_cast<const char*>(t)); }
    void ShowInfo(const CString&) override {}
};

// Returns "<temp><stem><process id in hex>\" with a trailing backslash, so callers append file
// names directly; CreateDirectoryA's result is not checked, so an existing folder is reused.
inline std::string ScratchFolder(const char* stem)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    char name[64];
    std::snprintf(name, sizeof name, "%s%lx\\", stem, GetCurrentProcessId());
    const std::string folder = std::string(temp) + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Drains the queue without waiting; a WM_QUIT found here is removed and dropped.
inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumping after Show lets the window's creation and first paint messages be handled before the
// caller measures or uses it.
inline std::unique_ptr<CMainWnd> OpenMain()
{
    FxSetEnglish(true);
    auto w = std::make_unique<CMainWnd>();
    w->CreateMain(kFxClassName, kFxTitle, IDI_PROGRAM, IDI_PROGRAM, IDM_CAPTION_JA, nullptr, GRAY_BRUSH);
    w->Show(SW_SHOW);
    Pump();
    return w;
}

// RegDeleteTreeA empties the key of its subkeys and values; RegDeleteKeyA then removes the key
// itself.
inline void DeleteTree(const std::string& key)
{
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
}

// folder must end in a backslash; subfolders are emptied recursively first, since RemoveDirectoryA
// only removes empty folders.
inline void RemoveFolder(const std::string& folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string n = fd.cFileName;
            if (n == "." || n == "..") continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolder(folder + n + "\\");
            else
                DeleteFileA((folder + n).c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace fxbench
