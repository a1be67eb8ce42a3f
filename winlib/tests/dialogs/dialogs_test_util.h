// Drivers for system dialogs in tests: a helper thread finds the dialog the test thread shows,
// reads and sets its controls and presses its buttons, so no test waits for a person.
#pragma once
#include <windows.h>
#include <string>
#include <thread>
#include <functional>

namespace dlgtest {

struct FindState {
    const char* caption;
    HWND exclude;
    HWND found;
};

inline BOOL CALLBACK FindDialogProc(HWND hwnd, LPARAM lParam)
{
    FindState* state = reinterpret_cast<FindState*>(lParam);
    char cls[32] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    if (hwnd == state->exclude || std::string(cls) != "#32770" || !::IsWindowVisible(hwnd)) return TRUE;
    if (state->caption) {
        char text[256] = {};
        ::GetWindowTextA(hwnd, text, sizeof text);
        if (std::string(text) != state->caption) return TRUE;
    }
    state->found = hwnd;
    return FALSE;
}

// A visible dialog of thread (with that caption when one is given), or null after timeoutMs.
inline HWND WaitDialog(DWORD thread, const char* caption, int timeoutMs, HWND exclude = nullptr)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        FindState state = {caption, exclude, nullptr};
        ::EnumThreadWindows(thread, FindDialogProc, reinterpret_cast<LPARAM>(&state));
        if (state.found) return state.found;
        ::Sleep(50);
    }
    return nullptr;
}

// Waits until hwnd is gone; false after timeoutMs.
inline bool WaitGone(HWND hwnd, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (!::IsWindow(hwnd)) return true;
        ::Sleep(50);
    }
    return !::IsWindow(hwnd);
}

inline std::string WindowText(HWND hwnd)
{
    char text[4096] = {};
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

inline void Press(HWND dialog, int id)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// Closes every dialog the thread still shows, so a failed step never leaves the test hanging.
inline void CloseAll(DWORD thread)
{
    for (int i = 0; i < 10; ++i) {
        HWND left = WaitDialog(thread, nullptr, 0);
        if (!left) return;
        ::PostMessageA(left, WM_COMMAND, IDCANCEL, 0);
        ::PostMessageA(left, WM_CLOSE, 0, 0);
        WaitGone(left, 1000);
    }
}

// Runs a step on a helper thread while the test thread sits in a modal loop; joined on exit.
class Driver
{
public:
    explicit Driver(std::function<void(DWORD)> step)
        : m_thread([step, thread = ::GetCurrentThreadId()] {
              step(thread);
              CloseAll(thread);
          })
    {}
    ~Driver() { m_thread.join(); }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

private:
    std::thread m_thread;
};

// A scratch folder of its own, removed with everything in it.
class TempFolder
{
public:
    explicit TempFolder(const char* stem, const char* under = nullptr)
    {
        char base[MAX_PATH] = {};
        if (under)
            lstrcpynA(base, under, sizeof base);
        else
            ::GetTempPathA(sizeof base, base);
        char name[MAX_PATH];
        snprintf(name, sizeof name, "%s%s_%lu_%lu", base, stem, ::GetCurrentProcessId(), ::GetTickCount());
        m_path = name;
        ::CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~TempFolder() { Remove(m_path); }
    const std::string& Path() const { return m_path; }
    std::string File(const char* name, const char* content) const
    {
        std::string path = m_path + "\\" + name;
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (h != INVALID_HANDLE_VALUE) {
            ::WriteFile(h, content, static_cast<DWORD>(strlen(content)), &written, nullptr);
            ::CloseHandle(h);
        }
        return path;
    }

private:
    static void Remove(const std::string& folder)
    {
        WIN32_FIND_DATAA found;
        HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = found.cFileName;
                if (name == "." || name == "..") continue;
                std::string path = folder + "\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(path);
                else
                    ::DeleteFileA(path.c_str());
            } while (::FindNextFileA(h, &found));
            ::FindClose(h);
        }
        ::RemoveDirectoryA(folder.c_str());
    }
    std::string m_path;
};

}  // namespace dlgtest
