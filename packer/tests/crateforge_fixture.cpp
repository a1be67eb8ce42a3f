// Process and file-tree helpers of the Crateforge tests.
#include "crateforge_fixture.h"
#include <cstdio>
#include "packer/PackFiles.h"
#include "packer/WorkFolder.h"

namespace cftest {

namespace {

// Upper bound on one run of the tool, 100 seconds; RunTool and WaitTool terminate a process that
// outlasts it, and its code then reads 0x7FFFFFFF.
constexpr DWORD kRunTimeoutMs = 100000;

// Builds the CreateProcessW command line: the program beside the test binary, then each argument
// wrapped in double quotes with nothing inside it escaped.
std::wstring Quoted(const std::vector<std::wstring>& args)
{
    std::wstring line = L"\"" + ProgramFolder() + L"\\Crateforge.exe\"";
    for (const auto& a : args) line += L" \"" + a + L"\"";
    return line;
}

// State that FindDialog shares through EnumWindows' LPARAM: the process to look for, and whether
// its dialog has been seen.
struct DialogSearch {
    DWORD pid;
    bool found = false;
};

// Skips windows of other processes and ends the enumeration (returns FALSE) at the first window
// with the dialog's caption that holds controls 1026 and 1027, the IDC_PROGRESS_BAR and
// IDC_PROGRESS_TEXT values of resource.h.
BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<DialogSearch*>(lParam);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->pid) return TRUE;
    // A 16-unit buffer is enough for the two-character caption; a longer caption is cut short and
    // still fails the comparison.
    wchar_t caption[16] = {0};
    ::GetWindowTextW(hwnd, caption, 16);
    if (std::wstring(caption) == L"\u9032\u6357" && ::GetDlgItem(hwnd, 1026) && ::GetDlgItem(hwnd, 1027)) {
        search->found = true;
        return FALSE;
    }
    return TRUE;
}

// Folders are recorded as "<dir>" before their contents are walked, and files are recorded with
// their whole bytes, each keyed by its path relative to root; a folder that cannot be listed adds
// nothing.
void Walk(const std::wstring& root, const std::wstring& rel, Tree& tree)
{
    WIN32_FIND_DATAW data;
    std::wstring folder = rel.empty() ? root : root + L"\\" + rel;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring path = rel.empty() ? name : rel + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            tree[path] = "<dir>";
            Walk(root, path, tree);
        } else {
            tree[path] = ReadBytes(root + L"\\" + path);
        }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

}  // namespace

// Returns null when the process cannot be created. Otherwise the thread handle is closed at once
// and the caller owns the process handle, which WaitTool closes.
HANDLE StartTool(const std::vector<std::wstring>& args, DWORD* pid)
{
    std::wstring line = Quoted(args);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into its command-line buffer, so it gets the string's own storage.
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return nullptr;
    ::CloseHandle(pi.hThread);
    if (pid) *pid = pi.dwProcessId;
    return pi.hProcess;
}

int WaitTool(HANDLE process)
{
    // Stays 0x7FFFFFFF, the starting value of RunResult::code, if the exit code cannot be read.
    DWORD code = 0x7FFFFFFF;
    if (::WaitForSingleObject(process, kRunTimeoutMs) != WAIT_OBJECT_0) ::TerminateProcess(process, 0x7FFFFFFF);
    ::GetExitCodeProcess(process, &code);
    ::CloseHandle(process);
    return static_cast<int>(code);
}

// With watchDialog it polls every 20 ms and enumerates windows until the dialog is found; without
// it there is one wait of the full limit. On timeout the process is terminated and timedOut is
// set, and WaitTool still collects the code.
RunResult RunTool(const std::vector<std::wstring>& args, bool watchDialog)
{
    RunResult result;
    HANDLE process = StartTool(args, &result.pid);
    if (!process) return result;
    DWORD waited = 0;
    DialogSearch search{result.pid};
    while (::WaitForSingleObject(process, watchDialog ? 20 : kRunTimeoutMs) == WAIT_TIMEOUT) {
        // Counts nominal poll time only, so time spent in EnumWindows adds to the real limit.
        waited += 20;
        if (!watchDialog || waited > kRunTimeoutMs) {
            result.timedOut = true;
            ::TerminateProcess(process, 0x7FFFFFFF);
            break;
        }
        if (!search.found) ::EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
    }
    result.sawDialog = search.found;
    result.code = WaitTool(process);
    return result;
}

// The folder of the running test program, with no trailing backslash.
std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L'\\'));
}

std::wstring FixtureFolder()
{
    return ProgramFolder() + L"\\crateforge_fixtures";
}

// A failing ASSERT_ in this void helper ends only the helper, not the calling test.
void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot create a test file";
    DWORD written = 0;
    // For empty content WriteFile is skipped and written stays 0, which matches a size of 0.
    BOOL ok = bytes.empty() || ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
    ASSERT_TRUE(ok && written == bytes.size());
}

std::string ReadBytes(const std::wstring& path)
{
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A sentinel instead of content, so Snapshot still lists a file it could not open, such as one
    // held without sharing.
    if (h == INVALID_HANDLE_VALUE) return "<unreadable>";
    LARGE_INTEGER size;
    ::GetFileSizeEx(h, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    if (!bytes.empty()) ::ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
    ::CloseHandle(h);
    // Trims to what ReadFile delivered, so a short read gives fewer bytes instead of trailing
    // zeros.
    bytes.resize(got);
    return bytes;
}

// Failure is ignored, including for a folder that already exists; Build relies on this when
// several entries share a parent.
void MakeFolder(const std::wstring& path)
{
    ::CreateDirectoryW(path.c_str(), nullptr);
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const std::wstring& path)
{
    DWORD a = ::GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

Tree Snapshot(const std::wstring& root)
{
    Tree tree;
    Walk(root, L"", tree);
    return tree;
}

// Keeps snapshot entries whose path has no backslash, in std::map key order, e.g. {"dst", "j.set",
// "src"}.
std::vector<std::wstring> Names(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    for (const auto& item : Snapshot(folder)) {
        if (item.first.find(L'\\') == std::wstring::npos) names.push_back(item.first);
    }
    return names;
}

// Matches the "run<pid>-" prefix of WorkFolder's per-run folders, so pid 4242 matches "run4242-…".
// A missing root yields no names and therefore false.
bool WorkLeftBy(DWORD pid)
{
    wchar_t prefix[32];
    std::swprintf(prefix, 32, L"run%lu-", pid);
    for (const auto& name : Names(WorkFolder::DefaultRoot())) {
        if (name.compare(0, std::wcslen(prefix), prefix) == 0) return true;
    }
    return false;
}

// The static counter makes each case's folder unique within the process, and the process id keeps
// parallel test processes apart. A leftover folder with the same name is removed first.
void CrateforgeTest::SetUp()
{
    static int counter = 0;
    wchar_t name[64];
    std::swprintf(name, 64, L"\\cftest-%lu-%d", ::GetCurrentProcessId(), ++counter);
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    m_root = packfs::Normalise(temp) + name;
    packfs::RemoveTree(m_root);
    ASSERT_TRUE(::CreateDirectoryW(m_root.c_str(), nullptr));
}

void CrateforgeTest::TearDown()
{
    if (!m_root.empty()) packfs::RemoveTree(m_root);
}

// For "a\\b\\c.txt" it makes root\\a and root\\a\\b, then writes the file; parents are made for
// every entry, so map order never matters.
void CrateforgeTest::Build(const std::wstring& root, const Tree& tree)
{
    MakeFolder(root);
    for (const auto& item : tree) {
        std::wstring path = root + L"\\" + item.first;
        for (size_t at = item.first.find(L'\\'); at != std::wstring::npos; at = item.first.find(L'\\', at + 1)) {
            MakeFolder(root + L"\\" + item.first.substr(0, at));
        }
        if (item.second == "<dir>")
            MakeFolder(path);
        else
            WriteBytes(path, item.second);
    }
}

}  // namespace cftest
