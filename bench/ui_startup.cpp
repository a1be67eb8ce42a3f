// From process start to the main window's first paint, over 10 starts of Fextor.exe; beside it
// the cost of the trace tool's "Install" encoding, which the window would wait for if it ran on
// the user-interface thread.
#include "bench/ui_bench.h"

#include <fstream>
#include <iterator>

#include "app/settings/SettingsStore.h"
#include "app/ui/ProgramFolder.h"
#include "app/ui/TraceLauncher.h"

using namespace fxbench;

namespace {

// Encodes exactly as the program does, without starting anything.
class EncodeOnly : public TraceLauncher
{
protected:
    void Run(const CString&, const char*) override {}
};

struct Found {
    DWORD pid;
    HWND wnd;
};

BOOL CALLBACK FindMain(HWND wnd, LPARAM lParam)
{
    Found* f = reinterpret_cast<Found*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    char cls[32] = "";
    GetClassNameA(wnd, cls, sizeof cls);
    if (pid == f->pid && std::string(cls) == "Fextor") {
        f->wnd = wnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// The reference program: this benchmark started with "--empty" shows one plain window.
int EmptyWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "Fextor";
    RegisterClassA(&wc);
    HWND w =
        CreateWindowA("Fextor", "empty", WS_OVERLAPPEDWINDOW, 0, 0, 630, 824, nullptr, nullptr, wc.hInstance, nullptr);
    ShowWindow(w, SW_SHOW);
    MSG msg;
    while (IsWindow(w) && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_CLOSE || (msg.hwnd == w && msg.message == WM_CLOSE)) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

// Median time from CreateProcess to the first paint of the program's "Fextor" window.
double StartToPaint(const std::string& exe, const std::string& args, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        std::string cmd = "\"" + exe + "\"" + args;
        const double t0 = Now();
        if (!CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
        Found f = {pi.dwProcessId, nullptr};
        double painted = -1;
        while (Now() - t0 < 20) {
            if (!f.wnd) EnumWindows(FindMain, reinterpret_cast<LPARAM>(&f));
            // Painted: visible, and nothing of it waits for WM_PAINT any more.
            if (f.wnd && IsWindowVisible(f.wnd) && !GetUpdateRect(f.wnd, nullptr, FALSE)) {
                painted = Now() - t0;
                break;
            }
            Sleep(1);
        }
        times.push_back(painted);
        if (f.wnd) PostMessageA(f.wnd, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    return Median(times);
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--empty") return EmptyWindow();

    const std::string scratch = ScratchFolder("fxbench-startup-");
    SetEnvironmentVariableA("TRACEBEACON_LOG_DIR", scratch.c_str());
    const std::string ini(GetFextorIniPath());
    std::string saved;
    const bool had = GetFileAttributesA(ini.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (had) {
        std::ifstream in(ini, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    const std::string exe = std::string(FxProgramFolder()) + "Fextor.exe";
    std::vector<double> times;
    for (int run = 0; run < 10; ++run) times.push_back(StartToPaint(exe, "", 1));
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    const double empty = StartToPaint(self, " --empty", 5);

    // The share of the window and its pages: made in this process, where the libraries are
    // already loaded.
    std::vector<double> made;
    for (int i = 0; i < 3; ++i) {
        FxSetDataFolder(scratch.c_str());
        const double t = Now();
        auto w = OpenMain();
        UpdateWindow(*w);
        made.push_back(Now() - t);
        w->Close();
        w.reset();
        Pump();
        FxSetDataFolder(CString());
    }

    EncodeOnly encode;
    std::vector<double> encodes;
    for (int i = 0; i < 3; ++i) {
        const double t = Now();
        encode.Start(kTraceInstallCommand);
        encodes.push_back(Now() - t);
    }

    std::printf("Fextor.exe, process start to the main window's first paint (10 starts)\n");
    std::printf("  median %.1f ms, best %.1f ms, worst %.1f ms   (goal < 300 ms)\n", Median(times) * 1000,
                *std::min_element(times.begin(), times.end()) * 1000,
                *std::max_element(times.begin(), times.end()) * 1000);
    std::printf("  of which the window and both pages, made in-process: %.1f ms (median of 3)\n", Median(made) * 1000);
    std::printf("  reference: an empty Win32 window program, same measure: %.1f ms (median of 5)\n", empty * 1000);
    std::printf("  reference: the \"Install\" encoding (64 MiB scrypt) on the UI thread would add %.1f ms\n",
                Median(encodes) * 1000);

    DeleteFileA(ini.c_str());
    if (had) {
        std::ofstream out(ini, std::ios::binary);
        out << saved;
    }
    RemoveFolder(scratch);
    return 0;
}
